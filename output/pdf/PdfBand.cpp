/*
 * Lays its blocks out as one slice on a narrower width and paints them over a filled rectangle.
 * Being a single slice, a band is never split between pages.
 */
#include "output/pdf/PdfBand.h"

#include <utility>

namespace mw {

PdfBand::PdfBand(PdfBlocks blocks, QColor background, qreal padding)
    : blocks_(std::move(blocks)), background_(std::move(background)), padding_(padding) {}

std::vector<PdfSlice> PdfBand::slices(const PdfCanvas& canvas, qreal width) const {
    const qreal pad = padding_;
    // At least 1 point is kept for the content when the padding uses up the width.
    const PdfSlice inner = stackSlice(blocks_, canvas, qMax<qreal>(width - 2 * pad, 1));
    PdfSlice slice;
    slice.height = inner.height + 2 * pad;
    // Copied into the closure, so painting does not depend on the band still existing.
    const QColor background = background_;
    const qreal height = slice.height;
    slice.paint = [inner, background, pad, height](const PdfCanvas& c, qreal x, qreal y, qreal w) {
        c.fill(QRectF(x, y, w, height), background);
        if (inner.paint)
            inner.paint(c, x + pad, y + pad, w - 2 * pad);
    };
    return {slice};
}

}  // namespace mw
