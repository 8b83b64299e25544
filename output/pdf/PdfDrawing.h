#pragma once
// A drawing of a fixed size (a QR code, a barcode) placed across the width by its
// alignment; draw gets the painter and the drawing's rectangle on the page.
#include "output/pdf/PdfBlock.h"

#include <QPainter>
#include <QSizeF>

namespace mw {

class PdfDrawing : public PdfBlock {
  public:
    using Draw = std::function<void(QPainter&, const QRectF&)>;
    PdfDrawing(QSizeF size, Draw draw, PdfAlign align = PdfAlign::Leading);
    std::vector<PdfSlice> slices(const PdfCanvas& canvas, qreal width) const override;

  private:
    QSizeF size_;
    Draw draw_;
    PdfAlign align_;
};

}  // namespace mw
