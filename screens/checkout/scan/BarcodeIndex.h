#pragma once
// The scan's index of a catalogue, built with it off the window's thread: the lower-cased
// barcode and SKU of each product's first variant, by a hash of the text, so that a scan looks
// at the few products whose code may be the text instead of converting every code. It only
// narrows: the lookup still compares each candidate as a walk would, so the answers are the
// walk's.
#include "app/records/CatalogProduct.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace mw {

class BarcodeIndex {
  public:
    BarcodeIndex() = default;
    // products must not grow or shrink afterwards (a move keeps its place).
    static BarcodeIndex of(const std::vector<CatalogProduct>& products);

    // Whether it was built for this very list.
    bool serves(const std::vector<CatalogProduct>& products) const {
        return products.data() == products_ && products.size() == size_;
    }
    // The places, ascending and once each, of the products whose lower-cased first barcode or
    // SKU may equal lowered (itself lower-cased).
    std::vector<std::size_t> candidates(const QString& lowered) const;

  private:
    // Hash of a lower-cased code, place of its product; sorted.
    std::vector<std::pair<std::size_t, std::uint32_t>> entries_;
    const CatalogProduct* products_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace mw
