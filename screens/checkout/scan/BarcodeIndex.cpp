/*
 * Builds a sorted list of code hashes with product places, then answers a lookup by binary search
 * in it. The catalogue is remembered by address and size, not copied, so a place means something
 * only for that same list.
 */
#include "screens/checkout/scan/BarcodeIndex.h"

#include <QHash>

#include <algorithm>

namespace mw {

namespace {

std::size_t hashOf(const QString& lowered) {
    // The fixed seed makes building and looking up agree on a text's hash. Different texts may
    // share one.
    return qHash(lowered, 0);
}

}  // namespace

BarcodeIndex BarcodeIndex::of(const std::vector<CatalogProduct>& products) {
    BarcodeIndex index;
    index.products_ = products.data();
    index.size_ = products.size();
    index.entries_.reserve(products.size() * 2);
    for (std::size_t i = 0; i < products.size(); ++i) {
        const CatalogProduct& p = products[i];
        if (p.variants.empty())
            continue;
        const CatalogVariant& v = p.variants.front();
        for (const std::optional<std::string>* code : {&v.barcode, &v.sku}) {
            if (*code)
                index.entries_.emplace_back(hashOf(QString::fromStdString(**code).toLower()),
                                            static_cast<std::uint32_t>(i));
        }
    }
    // Sorts by hash, then place. This allows the binary search and puts equal entries side by
    // side.
    std::sort(index.entries_.begin(), index.entries_.end());
    return index;
}

std::vector<std::size_t> BarcodeIndex::candidates(const QString& lowered) const {
    const std::size_t hash = hashOf(lowered);
    // Compares hashes only; the 0 is a filler.
    auto [from, to] =
        std::equal_range(entries_.begin(), entries_.end(), std::pair<std::size_t, std::uint32_t>(hash, 0),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> places;
    for (auto it = from; it != to; ++it) {
        // A product at place 4 whose barcode and SKU are the same text has two equal entries, but
        // 4 is returned once.
        if (places.empty() || places.back() != it->second)
            places.push_back(it->second);
    }
    return places;
}

}  // namespace mw
