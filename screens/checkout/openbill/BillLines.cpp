/*
 * Converts between cart lines and the JSON lines of a bill, in both directions. Saving goes
 * through billSaveBody, which calls billLineOf for each cart line; loading goes through
 * cartLineOfBill, which tolerates missing or mistyped fields instead of rejecting the line. A key
 * written by one direction has to be read under the same name by the other.
 */
#include "screens/checkout/openbill/BillLines.h"

#include "app/records/RecordJson.h"
#include "core/values/Numbers.h"

#include <cmath>

namespace mw {

namespace {

std::int64_t billIdOf(const Json& line, const char* key) {
    const double value = replyNumberAt(line, key);
    // Below 2^53 a double holds every whole number exactly and the cast fits; a fraction is cut
    // off, so 7.9 gives 7. Anything larger, and NaN, becomes 0, which callers treat as no id.
    return std::abs(value) < 9.007199254740992e15 ? static_cast<std::int64_t>(value) : 0;
}

std::int64_t productOfVariant(std::int64_t variantId, const std::vector<CatalogProduct>& catalog) {
    for (const CatalogProduct& product : catalog) {
        for (const CatalogVariant& variant : product.variants) {
            if (variant.id == variantId)
                return product.id;
        }
    }
    return 0;
}

}  // namespace

Json billLineOf(const CartLine& line) {
    Json out = Json::object();
    out["product_variant_id"] = line.variantId;
    out["name"] = line.name;
    out["quantity"] = line.quantity;
    out["unit_price"] = line.unitPrice;
    if (line.note && !line.note->empty())
        out["note"] = *line.note;
    out["sent"] = line.sent;
    if (!line.modifiers.empty())
        out["modifiers"] = Json(line.modifiers);
    out["product_id"] = line.productId;
    return out;
}

CartLine cartLineOfBill(const Json& billLine, const std::vector<CatalogProduct>& catalog) {
    CartLine line;
    // A line that is no object comes back as a default CartLine, not as an error.
    if (!billLine.is_object())
        return line;
    line.variantId = billIdOf(billLine, "product_variant_id");
    line.productId = billIdOf(billLine, "product_id");
    if (line.productId == 0 && line.variantId != 0)
        line.productId = productOfVariant(line.variantId, catalog);
    line.name = RecordJson::looseText(billLine, "name");
    line.unitPrice = replyNumberAt(billLine, "unit_price");
    line.quantity = replyNumberAt(billLine, "quantity");
    if (auto m = billLine.find("modifiers"); m != billLine.end() && m->is_array()) {
        for (const Json& option : *m) {
            if (option.is_object())
                line.modifiers.push_back(option);
        }
    }
    if (auto n = billLine.find("note"); n != billLine.end() && !n->is_null()) {
        // A note of another type is kept as its JSON text, so 5 reads as "5". An empty one stays
        // unset, and billLineOf then writes no note key.
        const std::string note = n->is_string() ? n->get<std::string>() : n->dump();
        if (!note.empty())
            line.note = note;
    }
    auto s = billLine.find("sent");
    line.sent = s != billLine.end() && s->is_boolean() && s->get<bool>();
    return line;
}

Json billSaveBody(const Json& openTab, const std::vector<CartLine>& cart) {
    Json body = Json::object();
    // All five keys are always written: one the bill lacks goes out as null, as do all of them
    // when openTab is no object.
    for (const char* key : {"table_id", "label", "order_type", "covers", "note"})
        body[key] = openTab.is_object() ? openTab.value(key, Json()) : Json();
    Json lines = Json::array();
    for (const CartLine& line : cart)
        lines.push_back(billLineOf(line));
    body["lines"] = std::move(lines);
    return body;
}

}  // namespace mw
