#include "screens/checkout/scan/BarcodeLookup.h"

#include "i18n/Translation.h"
#include "screens/checkout/scan/ScaleBarcode.h"

namespace mw {

namespace {

QString lowered(const std::optional<std::string>& s) {
    return s ? QString::fromStdString(*s).toLower() : QString();
}

}  // namespace

BarcodeMatch matchBarcode(const QString& text, const std::vector<CatalogProduct>& products) {
    BarcodeMatch match;
    const QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return match;

    std::vector<const CatalogProduct*> exact;
    for (const CatalogProduct& p : products) {
        if (p.variants.empty())
            continue;
        const CatalogVariant& v = p.variants.front();
        if ((v.barcode && lowered(v.barcode) == t) || (v.sku && lowered(v.sku) == t))
            exact.push_back(&p);
    }

    if (exact.empty()) {
        if (const auto scale = parseScaleBarcode(t)) {
            for (const CatalogProduct& p : products) {
                if (p.variants.empty() || !p.variants.front().barcode)
                    continue;
                const QString barcode = QString::fromStdString(*p.variants.front().barcode);
                if (scale->itemCodes.contains(barcode)) {
                    match.kind = BarcodeMatch::Kind::Add;
                    match.product = &p;
                    match.quantity = scale->quantity();
                    return match;
                }
            }
        }
    }

    std::vector<const CatalogProduct*> candidates = exact;
    if (candidates.empty()) {
        for (const CatalogProduct& p : products) {
            if (QString::fromStdString(p.name).toLower().contains(t))
                candidates.push_back(&p);
        }
    }
    if (candidates.size() == 1) {
        match.kind = BarcodeMatch::Kind::Add;
        match.product = candidates.front();
    } else if (candidates.empty()) {
        match.kind = BarcodeMatch::Kind::NotFound;
        match.message = mw::tr("No product found for \"{code}\".", {{"code", t.toStdString()}});
    } else {
        match.kind = BarcodeMatch::Kind::Several;
    }
    return match;
}

}  // namespace mw
