/*
 * Turns the reply's JSON into orders, each with its supplier's name and its lines taken from the
 * nested objects. Rows are built in local variables, so an exception part way hands the caller
 * nothing half read.
 */
#include "screens/backoffice/purchasing/PurchaseOrderRow.h"

#include "app/records/RecordJson.h"
#include "core/values/Numbers.h"

#include <stdexcept>

namespace mw {

PurchaseOrderRow PurchaseOrderRow::fromJson(const Json& map) {
    RecordJson::requireMap(map, "purchase order");
    PurchaseOrderRow order;
    order.id = RecordJson::requireInt(map, "id");
    order.number = RecordJson::requireText(map, "po_number");
    order.status = RecordJson::requireText(map, "status");
    order.subtotal = replyNumberAt(map, "subtotal");
    // Set first and replaced only by a name that is really a string.
    order.supplierName = "Unknown supplier";
    const auto supplier = map.find("supplier");
    if (supplier != map.end() && supplier->is_object()) {
        const auto name = supplier->find("name");
        if (name != supplier->end() && name->is_string())
            order.supplierName = name->get<std::string>();
    }
    // Missing or non-array lines leave the order with none, without an error.
    const auto lines = map.find("lines");
    if (lines != map.end() && lines->is_array()) {
        order.lines.reserve(lines->size());
        for (const Json& line : *lines)
            order.lines.push_back(PurchaseOrderLineRow::fromJson(line));
    }
    return order;
}

std::vector<PurchaseOrderRow> PurchaseOrderRow::listFromJson(const Json& list) {
    // Null or an object is refused here, so a malformed reply is not mistaken for an empty list.
    if (!list.is_array())
        throw std::invalid_argument("the list is not a list");
    std::vector<PurchaseOrderRow> out;
    out.reserve(list.size());
    for (const Json& item : list)
        out.push_back(fromJson(item));
    return out;
}

}  // namespace mw
