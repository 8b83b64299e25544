#pragma once
// One page of a label sheet: a grid of equal cells filling the width and the given height,
// the labels in reading order (left to right, rows from the top); a short last row stays at
// the left and the rest of the page stays empty.
#include "output/labels/LabelItem.h"
#include "output/pdf/PdfBlock.h"

#include <vector>

namespace mw {

class LabelSheetPage : public PdfBlock {
  public:
    LabelSheetPage(std::vector<LabelItem> labels, int columns, int rows, qreal height);
    std::vector<PdfSlice> slices(const PdfCanvas& canvas, qreal width) const override;

  private:
    std::vector<LabelItem> labels_;
    int columns_;
    int rows_;
    qreal height_;
};

// Draws one label in its cell: name, barcode with its code under it, price, inside a thin border.
void labelCell(const PdfCanvas& canvas, const LabelItem& item, const QRectF& cell);

}  // namespace mw
