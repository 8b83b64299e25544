/*
 * Reads catalogue products from JSON, passing each variant on to CatalogVariant, and tells whether
 * stock is low. Both list readers end in fromJson for each element; the one for a range lets a
 * caller read a long list in parts.
 */
#include "app/records/CatalogProduct.h"

#include "app/records/RecordJson.h"

#include <stdexcept>

namespace mw {

CatalogProduct CatalogProduct::fromJson(const Json& map) {
    RecordJson::requireMap(map, "product");
    CatalogProduct p;
    p.id = RecordJson::requireInt(map, "id");
    p.name = RecordJson::requireText(map, "name");
    p.categoryId = RecordJson::optionalInt(map, "category_id");
    // A category that is not a map is ignored, leaving the name unset.
    if (auto c = map.find("category"); c != map.end() && c->is_object())
        p.categoryName = RecordJson::optionalText(*c, "name");
    if (auto list = map.find("variants"); list != map.end() && !list->is_null()) {
        if (!list->is_array())
            throw std::invalid_argument("\"variants\" must be a list");
        for (const Json& v : *list)
            p.variants.push_back(CatalogVariant::fromJson(v));
    }
    p.stockOnHand = RecordJson::optionalDecimal(map, "stock_on_hand");
    p.reorderLevel = RecordJson::optionalDecimal(map, "reorder_level");
    return p;
}

std::vector<CatalogProduct> CatalogProduct::listFromJson(const Json& list) {
    if (!list.is_array())
        throw std::invalid_argument("the product list is not a list");
    return listFromJson(list, 0, list.size());
}

std::vector<CatalogProduct> CatalogProduct::listFromJson(const Json& list, std::size_t begin,
                                                         std::size_t end) {
    // An empty range, with begin equal to end, is valid and gives an empty list.
    if (!list.is_array() || begin > end || end > list.size())
        throw std::invalid_argument("the product list is not a list");
    // Takes the underlying array by reference, so no elements are copied.
    const auto& items = list.get_ref<const Json::array_t&>();
    std::vector<CatalogProduct> products;
    products.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i)
        products.push_back(fromJson(items[i]));
    return products;
}

// With a reorder level of 5, a stock of 5 is low and 6 is not. An unknown stock or reorder level
// also gives false.
bool CatalogProduct::isLowStock() const {
    if (!stockOnHand || *stockOnHand <= 0)
        return false;
    return reorderLevel && *stockOnHand <= *reorderLevel;
}

}  // namespace mw
