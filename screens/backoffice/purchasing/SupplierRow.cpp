/*
 * Reads suppliers from JSON, strictly for the id and name but leniently for the contact texts,
 * where a missing or null one becomes empty.
 */
#include "screens/backoffice/purchasing/SupplierRow.h"

#include "app/records/RecordJson.h"

#include <stdexcept>

namespace mw {

SupplierRow SupplierRow::fromJson(const Json& map) {
    RecordJson::requireMap(map, "supplier");
    SupplierRow row;
    row.id = RecordJson::requireInt(map, "id");
    row.name = RecordJson::requireText(map, "name");
    // Suppliers are often saved with no e-mail, phone or address: the column is then null.
    row.email = RecordJson::optionalText(map, "email").value_or(std::string());
    row.phone = RecordJson::optionalText(map, "phone").value_or(std::string());
    row.address = RecordJson::optionalText(map, "address").value_or(std::string());
    return row;
}

std::vector<SupplierRow> SupplierRow::listFromJson(const Json& list) {
    if (!list.is_array())
        throw std::invalid_argument("the list is not a list");
    std::vector<SupplierRow> out;
    out.reserve(list.size());
    // An exception from one item leaves the method, so a single bad supplier fails the whole list
    // instead of quietly disappearing from it.
    for (const Json& item : list)
        out.push_back(fromJson(item));
    return out;
}

}  // namespace mw
