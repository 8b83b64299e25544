#pragma once
// Empty space of a fixed height; it disappears where a page begins.
#include "output/pdf/PdfBlock.h"

namespace mw {

class PdfGap : public PdfBlock {
  public:
    explicit PdfGap(qreal height) : height_(height) {}
    std::vector<PdfSlice> slices(const PdfCanvas&, qreal) const override {
        PdfSlice slice;
        slice.height = height_;
        slice.gap = true;
        return {slice};
    }

  private:
    qreal height_;
};

}  // namespace mw
