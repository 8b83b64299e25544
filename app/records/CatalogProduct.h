#pragma once
// A product of the catalogue as "/products" lists it, with its variants.
#include "app/records/CatalogVariant.h"
#include "core/values/Json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mw {

struct CatalogProduct {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::int64_t> categoryId;
    std::optional<std::string> categoryName;
    std::vector<CatalogVariant> variants;
    std::optional<double> stockOnHand;
    std::optional<double> reorderLevel;

    // Throws std::invalid_argument when a required key is missing or of the wrong type.
    static CatalogProduct fromJson(const Json& map);
    // Each element through fromJson; one bad element fails the whole list.
    static std::vector<CatalogProduct> listFromJson(const Json& list);
    // The elements from begin up to end (both within the list) of a list, the same way.
    static std::vector<CatalogProduct> listFromJson(const Json& list, std::size_t begin, std::size_t end);

    // In stock (above 0) and at or under the reorder level; out of stock is not "low".
    bool isLowStock() const;
};

}  // namespace mw
