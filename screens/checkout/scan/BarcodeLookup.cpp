/*
 * Resolves a scanned or typed text to one product, several or none. Three attempts run from strict
 * to loose: an exact first barcode or SKU, a scale barcode, then part of a name. Each later
 * attempt runs only if the earlier ones found nothing. The index speeds up the first two; without
 * it they walk the whole catalogue to the same result.
 */
#include "screens/checkout/scan/BarcodeLookup.h"

#include "i18n/Translation.h"
#include "screens/checkout/scan/ScaleBarcode.h"

namespace mw {

namespace {

QString lowered(const std::optional<std::string>& s) {
    return s ? QString::fromStdString(*s).toLower() : QString();
}

// The first test keeps a missing code from matching, since lowered() turns it into an empty text.
bool codeIs(const std::optional<std::string>& code, const QString& t) {
    return code && lowered(code) == t;
}

// The products whose first barcode or SKU is t (lower-cased), in catalogue order.
std::vector<const CatalogProduct*> exactCodes(const QString& t, const std::vector<CatalogProduct>& products,
                                              const BarcodeIndex* index) {
    std::vector<const CatalogProduct*> exact;
    // Both ways below share this test, which settles what the index only suggests. A product
    // matching by barcode and SKU alike is added once.
    auto consider = [&](const CatalogProduct& p) {
        if (p.variants.empty())
            return;
        const CatalogVariant& v = p.variants.front();
        if (codeIs(v.barcode, t) || codeIs(v.sku, t))
            exact.push_back(&p);
    };
    if (index) {
        for (const std::size_t place : index->candidates(t))
            consider(products[place]);
    } else {
        for (const CatalogProduct& p : products)
            consider(p);
    }
    return exact;
}

// The first product in catalogue order whose first barcode is one of the scale's item codes.
const CatalogProduct* scaleItem(const ScaleBarcode& scale, const std::vector<CatalogProduct>& products,
                                const BarcodeIndex* index) {
    // Unlike exactCodes(), this compares the barcode as stored, without lower-casing it.
    auto carries = [&](const CatalogProduct& p) {
        return !p.variants.empty() && p.variants.front().barcode &&
               scale.itemCodes.contains(QString::fromStdString(*p.variants.front().barcode));
    };
    if (!index) {
        for (const CatalogProduct& p : products) {
            if (carries(p))
                return &p;
        }
        return nullptr;
    }
    // A barcode equal to a code is equal lower-cased too, so the index finds it.
    std::optional<std::size_t> first;
    // The codes' own order must not decide, so the lowest place over all of them wins: if the
    // first code leads to place 9 and the second to place 4, the product at 4 is returned, as in
    // the walk.
    for (const QString& code : scale.itemCodes) {
        for (const std::size_t place : index->candidates(code.toLower())) {
            if ((!first || place < *first) && carries(products[place]))
                first = place;
        }
    }
    return first ? &products[*first] : nullptr;
}

}  // namespace

// match.product points into products, so the list must stay in place while the match is used.
// Blank text returns the match as constructed.
BarcodeMatch matchBarcode(const QString& text, const std::vector<CatalogProduct>& products,
                          const BarcodeIndex* index) {
    BarcodeMatch match;
    const QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return match;
    // Places from an index of another list could name the wrong product or lie past the end, so
    // such an index is ignored and the walk is used.
    if (index && !index->serves(products))
        index = nullptr;

    std::vector<const CatalogProduct*> exact = exactCodes(t, products, index);

    if (exact.empty()) {
        // A scale barcode whose item is not in the catalogue does not end the search; the text
        // goes on to the name search.
        if (const auto scale = parseScaleBarcode(t)) {
            if (const CatalogProduct* p = scaleItem(*scale, products, index)) {
                match.kind = BarcodeMatch::Kind::Add;
                match.product = p;
                match.quantity = scale->quantity();
                return match;
            }
        }
    }

    // Two products sharing an exact code stay two candidates and give Several; names are not
    // consulted then.
    std::vector<const CatalogProduct*> candidates = exact;
    if (candidates.empty()) {
        for (const CatalogProduct& p : products) {
            // With "Cola" and "Cold brew" in the catalogue, "col" gives Several and "cola" adds
            // the first.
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
