/*
 * Fits an image into its box and yields one slice as tall as the scaled picture, or no slice when
 * there is nothing to show.
 */
#include "output/pdf/PdfPicture.h"

#include <utility>

namespace mw {

PdfPicture::PdfPicture(QImage image, QSizeF box, PdfAlign align)
    : image_(std::move(image)), box_(box), align_(align) {}

QSizeF PdfPicture::fitted(const QSize& picture, const QSizeF& box) {
    // A null image or a box without height ends up here as a zero size, which also keeps the
    // division below from dividing by zero.
    if (picture.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return {0, 0};
    // The tighter side decides: 400 x 200 in a 100 x 100 box gives min(0.25, 0.5), so 100 x 50.
    const qreal scale = qMin(box.width() / picture.width(), box.height() / picture.height());
    return {picture.width() * scale, picture.height() * scale};
}

std::vector<PdfSlice> PdfPicture::slices(const PdfCanvas& canvas, qreal width) const {
    const QSizeF box(box_.width() > 0 ? qMin(box_.width(), width) : width, box_.height());
    const QSizeF size = fitted(image_.size(), box);
    if (size.isEmpty())
        return {};
    qreal offset = 0;
    if (align_ == PdfAlign::Center)
        offset = (width - size.width()) / 2;
    else if (canvas.atEnd(align_))
        offset = width - size.width();
    PdfSlice slice;
    slice.height = size.height();
    slice.paint = [image = image_, size, offset](const PdfCanvas& c, qreal x, qreal y, qreal) {
        c.drawImage(QRectF(QPointF(x + offset, y), size), image);
    };
    return {slice};
}

}  // namespace mw
