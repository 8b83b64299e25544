#pragma once
// One variant of a catalogue product as "/products" lists it.
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

struct CatalogVariant {
    std::int64_t id = 0;
    std::optional<std::string> barcode;
    std::optional<std::string> sku;
    double salePrice = 0;
    double costPrice = 0;
    std::optional<std::int64_t> uomId;

    // Throws std::invalid_argument when "id" or "sale_price" is missing or unreadable.
    static CatalogVariant fromJson(const Json& map);
};

}  // namespace mw
