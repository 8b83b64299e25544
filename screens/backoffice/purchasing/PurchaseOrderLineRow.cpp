#include "screens/backoffice/purchasing/PurchaseOrderLineRow.h"

#include "app/records/RecordJson.h"

namespace mw {

double numberOrText(const Json& map, const char* key, double fallback) {
    const auto it = map.find(key);
    if (it == map.end())
        return fallback;
    return RecordJson::decimalOf(*it).value_or(fallback);
}

PurchaseOrderLineRow PurchaseOrderLineRow::fromJson(const Json& map) {
    RecordJson::requireMap(map, "line");
    PurchaseOrderLineRow line;
    line.id = RecordJson::requireInt(map, "id");
    (void)RecordJson::requireInt(map, "product_variant_id");
    line.productName = "Unknown";
    const Json variant = map.value("product_variant", Json());
    if (variant.is_object()) {
        const Json product = variant.value("product", Json());
        if (product.is_object() && product.value("name", Json()).is_string())
            line.productName = product["name"].get<std::string>();
    }
    line.quantityOrdered = numberOrText(map, "quantity_ordered");
    line.quantityReceived = numberOrText(map, "quantity_received");
    return line;
}

}  // namespace mw
