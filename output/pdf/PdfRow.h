#pragma once
// Blocks side by side, their tops aligned, laid out whole: items with a fixed width get it,
// the others share what is left by their flex. The first item stands at the leading edge.
// An item without blocks is empty space (a flexible one pushes the others to the ends).
#include "output/pdf/PdfBlock.h"

namespace mw {

struct PdfRowItem {
    PdfBlocks blocks;
    qreal fixedWidth = 0;  // 0: a share of the rest
    qreal flex = 1;
};

class PdfRow : public PdfBlock {
  public:
    explicit PdfRow(std::vector<PdfRowItem> items, qreal spacing = 0);
    std::vector<PdfSlice> slices(const PdfCanvas& canvas, qreal width) const override;

  private:
    std::vector<PdfRowItem> items_;
    qreal spacing_;
};

}  // namespace mw
