/*
 * Has zint encode the data, then copies the foreground rectangles into Qt types, so the result
 * outlives the zint symbol. encodeQrCode() goes through encodeBarcode(), and paint() later scales
 * the stored rectangles without encoding again.
 */
#include "output/barcodes/BarcodeSymbol.h"

#include <QPainter>

#include <memory>

#include <zint.h>

namespace mw {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

void BarcodeSymbol::paint(QPainter& painter, const QRectF& box, const QColor& color) const {
    // Also keeps the divisions below from dividing by zero; a default QSizeF is -1 by -1, so an
    // unfilled symbol draws nothing.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // Each axis has its own scale: a 50 by 50 symbol in a 200 by 100 box is stretched 4 and 2
    // times, so square modules need a box of the symbol's proportions.
    const qreal sx = box.width() / size.width();
    const qreal sy = box.height() / size.height();
    painter.save();
    // An outline would widen the bars and narrow the gaps between them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const QRectF& bar : bars)
        painter.drawRect(
            QRectF(box.x() + bar.x() * sx, box.y() + bar.y() * sy, bar.width() * sx, bar.height() * sy));
    painter.restore();
}

std::optional<BarcodeSymbol> encodeBarcode(int symbology, const QByteArray& data, int option1) {
    if (data.isEmpty())
        return std::nullopt;
    // The deleter frees the symbol on every return below.
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return std::nullopt;
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    if (option1 >= 0)
        symbol->option_1 = option1;
    const int encoded =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                        static_cast<int>(data.size()));
    // Codes below ZINT_ERROR are warnings, and the symbol is still usable.
    if (encoded >= ZINT_ERROR)
        return std::nullopt;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return std::nullopt;
    BarcodeSymbol out;
    out.size = QSizeF(symbol->vector->width, symbol->vector->height);
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        // -1 is the foreground; the other values are colours zint only uses for a few
        // symbologies we never ask for (white among them), so only the foreground is kept.
        if (r->colour == -1)
            out.bars.emplace_back(r->x, r->y, r->width, r->height);
    }
    if (out.bars.empty())
        return std::nullopt;
    return out;
}

std::optional<BarcodeSymbol> encodeQrCode(const QString& text) {
    // Level L is zint's option 1 = 1.
    return encodeBarcode(BARCODE_QRCODE, text.toUtf8(), 1);
}

}  // namespace mw
