#include "output/labels/LabelBarcode.h"

#include <algorithm>

#include <zint.h>

namespace mw {

namespace {

// Code 128 wants ten modules of white on each side; libzint's EAN-13 brings its own.
constexpr qreal kCode128QuietModules = 10;

bool isEan13Text(const QString& code) {
    return code.size() == 13 &&
           std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<LabelBarcode> encode(LabelBarcode::Kind kind, const QString& code) {
    const bool ean = kind == LabelBarcode::Kind::Ean13;
    std::optional<BarcodeSymbol> symbol = encodeBarcode(ean ? BARCODE_EANX : BARCODE_CODE128, code.toUtf8());
    if (!symbol)
        return std::nullopt;
    // Both symbologies have bars one module wide, so the narrowest bar is the module.
    qreal module = 0;
    for (const QRectF& bar : symbol->bars)
        if (bar.width() > 0 && (module == 0 || bar.width() < module))
            module = bar.width();
    if (module <= 0)
        return std::nullopt;
    LabelBarcode out;
    out.kind = kind;
    out.quietModules = ean ? 0 : kCode128QuietModules;
    out.modules = symbol->size.width() / module + 2 * out.quietModules;
    out.symbol = std::move(*symbol);
    return out;
}

}  // namespace

std::optional<LabelBarcode> labelBarcode(const QString& code) {
    if (isEan13Text(code))
        if (auto ean = encode(LabelBarcode::Kind::Ean13, code))
            return ean;
    return encode(LabelBarcode::Kind::Code128, code);
}

}  // namespace mw
