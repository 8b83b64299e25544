#pragma once
// Blocks on a coloured band across the width, with space inside on every side; laid out whole.
#include "output/pdf/PdfBlock.h"

namespace mw {

class PdfBand : public PdfBlock {
  public:
    PdfBand(PdfBlocks blocks, QColor background, qreal padding);
    std::vector<PdfSlice> slices(const PdfCanvas& canvas, qreal width) const override;

  private:
    PdfBlocks blocks_;
    QColor background_;
    qreal padding_;
};

}  // namespace mw
