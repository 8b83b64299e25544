/*
 * Writes a cart line to a JSON map and reads it back under the same keys. An empty note is left
 * out when writing, so it returns as no note at all.
 */
#include "app/records/CartLine.h"

#include "app/records/RecordJson.h"

#include <stdexcept>

namespace mw {

Json CartLine::toJson() const {
    Json j = Json::object();
    j["variantId"] = variantId;
    j["productId"] = productId;
    j["name"] = name;
    j["unitPrice"] = unitPrice;
    j["quantity"] = quantity;
    j["discountAmount"] = discountAmount;
    if (!modifiers.empty())
        j["modifiers"] = Json(modifiers);
    if (note && !note->empty())
        j["note"] = *note;
    if (sent)
        j["sent"] = true;
    if (!serials.empty())
        j["serials"] = Json(serials);
    return j;
}

CartLine CartLine::fromJson(const Json& map) {
    RecordJson::requireMap(map, "cart line");
    CartLine line;
    line.variantId = RecordJson::requireInt(map, "variantId");
    line.productId = RecordJson::requireInt(map, "productId");
    line.name = RecordJson::requireText(map, "name");
    line.unitPrice = RecordJson::requireNumber(map, "unitPrice");
    line.quantity = RecordJson::requireNumber(map, "quantity");
    line.discountAmount = RecordJson::requireNumber(map, "discountAmount");
    // A missing or null list leaves the vector empty, while another type is refused.
    if (auto m = map.find("modifiers"); m != map.end() && !m->is_null()) {
        if (!m->is_array())
            throw std::invalid_argument("\"modifiers\" must be a list");
        for (const Json& option : *m)
            line.modifiers.push_back(RecordJson::requireMap(option, "modifiers"));
    }
    line.note = RecordJson::optionalText(map, "note");
    // Reads leniently: 1 or "true" counts as not sent. The type test comes first because
    // get<bool>() throws on other types.
    if (auto s = map.find("sent"); s != map.end())
        line.sent = s->is_boolean() && s->get<bool>();
    if (auto list = map.find("serials"); list != map.end() && !list->is_null()) {
        if (!list->is_array())
            throw std::invalid_argument("\"serials\" must be a list");
        // A serial that is not a string is kept as its JSON text, so the number 12345 becomes
        // "12345" and is written back as a string.
        for (const Json& item : *list)
            line.serials.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    }
    return line;
}

}  // namespace mw
