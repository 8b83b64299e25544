/*
 * Lays the text out once for the given width and hands each resulting line over as its own slice,
 * which is what lets a page end between two lines.
 */
#include "output/pdf/PdfParagraph.h"

#include <utility>

namespace mw {

PdfParagraph::PdfParagraph(QString text, PdfTextStyle style, PdfAlign align, int maxLines)
    : text_(std::move(text)), style_(std::move(style)), align_(align), maxLines_(maxLines) {}

std::vector<PdfSlice> PdfParagraph::slices(const PdfCanvas& canvas, qreal width) const {
    const PdfText text = canvas.layoutText(text_, style_, width, align_, maxLines_);
    std::vector<PdfSlice> out;
    for (int i = 0; i < text.lineCount(); ++i) {
        PdfSlice slice;
        slice.height = text.lineHeight(i);
        // The layout is captured by value because the local one is gone by the time the slice is
        // painted.
        slice.paint = [text, i](const PdfCanvas& c, qreal x, qreal y, qreal) {
            c.drawTextLine(text, i, x, y);
        };
        out.push_back(std::move(slice));
    }
    return out;
}

}  // namespace mw
