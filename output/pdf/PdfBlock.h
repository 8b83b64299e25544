#pragma once
// One block of a PDF page flow. Laid out for a width, a block gives slices: pieces stacked
// top to bottom that a page break may fall between but never through (a line of a
// paragraph, a row of a table). Blocks placed side by side or on a band are laid out whole.
#include "output/pdf/PdfCanvas.h"

#include <functional>
#include <memory>
#include <vector>

namespace mw {

struct PdfSlice {
    qreal height = 0;
    // Draws the slice with its top-left corner at logical (x, y), in the given width.
    std::function<void(const PdfCanvas&, qreal x, qreal y, qreal width)> paint;
    // Space only: dropped where it would open a page.
    bool gap = false;
    // Moves to the next page together with the slice after it (a table's header row).
    bool keepWithNext = false;
    // Drawn first whenever this slice opens a page (the header row of its table).
    std::shared_ptr<const PdfSlice> header;
};

class PdfBlock {
  public:
    virtual ~PdfBlock() = default;
    virtual std::vector<PdfSlice> slices(const PdfCanvas& canvas, qreal width) const = 0;

    // All slices as one, for blocks laid out side by side or inside another block.
    PdfSlice whole(const PdfCanvas& canvas, qreal width) const;
};

using PdfBlockPtr = std::shared_ptr<const PdfBlock>;
using PdfBlocks = std::vector<PdfBlockPtr>;

// A list of blocks laid out whole, one under the other.
PdfSlice stackSlice(const PdfBlocks& blocks, const PdfCanvas& canvas, qreal width);

}  // namespace mw
