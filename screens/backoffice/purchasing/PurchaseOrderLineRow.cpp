/*
 * Reads one order line out of the reply, strict about its ids and lenient about the product name.
 * PurchaseOrderRow::fromJson calls it for each element of an order's lines, so an exception here
 * also ends the reading of that order.
 */
#include "screens/backoffice/purchasing/PurchaseOrderLineRow.h"

#include "app/records/RecordJson.h"
#include "core/values/Numbers.h"

namespace mw {

PurchaseOrderLineRow PurchaseOrderLineRow::fromJson(const Json& map) {
    RecordJson::requireMap(map, "line");
    PurchaseOrderLineRow line;
    line.id = RecordJson::requireInt(map, "id");
    (void)RecordJson::requireInt(map, "product_variant_id");
    line.productName = "Unknown";
    // Looked up in place: a list of tens of thousands of lines is read without copying them.
    const auto variant = map.find("product_variant");
    // Each level must exist and be an object before the next is searched; a null variant or
    // product leaves "Unknown" standing.
    if (variant != map.end() && variant->is_object()) {
        const auto product = variant->find("product");
        if (product != variant->end() && product->is_object()) {
            const auto name = product->find("name");
            if (name != product->end() && name->is_string())
                line.productName = name->get<std::string>();
        }
    }
    line.quantityOrdered = replyNumberAt(map, "quantity_ordered");
    line.quantityReceived = replyNumberAt(map, "quantity_received");
    return line;
}

}  // namespace mw
