#pragma once
// A horizontal line across the width, centred in a band of the given height.
#include "output/pdf/PdfBlock.h"

namespace mw {

class PdfRule : public PdfBlock {
  public:
    PdfRule(qreal bandHeight, qreal lineWidth, QColor color)
        : bandHeight_(bandHeight), lineWidth_(lineWidth), color_(std::move(color)) {}
    std::vector<PdfSlice> slices(const PdfCanvas&, qreal) const override {
        PdfSlice slice;
        slice.height = bandHeight_;
        slice.paint = [band = bandHeight_, line = lineWidth_, color = color_](const PdfCanvas& c, qreal x,
                                                                              qreal y, qreal w) {
            c.horizontalLine(x, y + band / 2, w, line, color);
        };
        return {slice};
    }

  private:
    qreal bandHeight_;
    qreal lineWidth_;
    QColor color_;
};

}  // namespace mw
