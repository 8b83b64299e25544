/*
 * Turns a drawing of known size into a single slice, so a page break cannot fall inside it. The
 * horizontal offset is settled at layout time, and the paint closure carries its own copies of the
 * size and the draw function.
 */
#include "output/pdf/PdfDrawing.h"

#include <utility>

namespace mw {

PdfDrawing::PdfDrawing(QSizeF size, Draw draw, PdfAlign align)
    : size_(size), draw_(std::move(draw)), align_(align) {}

std::vector<PdfSlice> PdfDrawing::slices(const PdfCanvas& canvas, qreal width) const {
    qreal offset = 0;
    if (align_ == PdfAlign::Center)
        offset = (width - size_.width()) / 2;
    else if (canvas.atEnd(align_))
        offset = width - size_.width();
    PdfSlice slice;
    slice.height = size_.height();
    slice.paint = [size = size_, draw = draw_, offset](const PdfCanvas& c, qreal x, qreal y, qreal) {
        if (!c.painter() || !draw)
            return;
        // Saving and restoring keeps a pen, brush or transform set by draw from leaking into
        // whatever is painted next.
        c.painter()->save();
        draw(*c.painter(), c.toPage(QRectF(QPointF(x + offset, y), size)));
        c.painter()->restore();
    };
    return {slice};
}

}  // namespace mw
