#pragma once
// A picture scaled to fit inside a box without distortion (never enlarged beyond the box),
// placed across the width by its alignment. A box width of 0 means the width it is given.
#include "output/pdf/PdfBlock.h"

#include <QImage>
#include <QSizeF>

namespace mw {

class PdfPicture : public PdfBlock {
  public:
    PdfPicture(QImage image, QSizeF box, PdfAlign align = PdfAlign::Leading);
    std::vector<PdfSlice> slices(const PdfCanvas& canvas, qreal width) const override;
    // The picture's size inside a box of that size.
    static QSizeF fitted(const QSize& picture, const QSizeF& box);

  private:
    QImage image_;
    QSizeF box_;
    PdfAlign align_;
};

}  // namespace mw
