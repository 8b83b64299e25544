/*
 * Turns the cart into what the backend is asked and turns its answer into the figures shown.
 * previewBody() builds the request from cartLineToApi(), while cartSignature() puts the same
 * inputs into a text that can be compared later to tell whether an answer still fits. saleTotals()
 * then reads the stored answer without calculating anything.
 */
#include "screens/checkout/preview/SaleTotals.h"

#include "core/values/Numbers.h"
#include "screens/checkout/cart/CartRules.h"

#include <QString>

namespace mw {

namespace {

// One form for every number of the signature: shortest text that reads back the same value.
std::string numberText(double x) {
    // 17 significant digits keep any two different doubles apart, so the smallest change of
    // quantity or discount changes the signature. 0.5 stays "0.5", while 0.1 becomes
    // "0.10000000000000001".
    return QString::number(x, 'g', 17).toStdString();
}

}  // namespace

Json cartLineToApi(const CartLine& line) {
    Json map = Json::object();
    map["product_variant_id"] = line.variantId;
    map["quantity"] = line.quantity;
    const auto ids = modifierIds(line);
    if (!ids.empty())
        map["modifier_ids"] = ids;
    if (!line.serials.empty())
        map["serials"] = line.serials;
    return map;
}

// Variant 7 twice with modifiers 3 and 5, then variant 9 at 0.5, no discount, customer 4 and no
// order type give "7x2m3;5,9x0.5m|0|4|-". Lines are written in cart order, so the same lines in
// another order count as a different cart. A new input to previewBody() that affects prices must
// be added here too, or an outdated preview would pass as current.
std::string cartSignature(const std::vector<CartLine>& cart, double saleDiscount,
                          std::optional<std::int64_t> customerId,
                          const std::optional<std::string>& orderType) {
    std::string s;
    for (std::size_t i = 0; i < cart.size(); ++i) {
        if (i > 0)
            s += ',';
        s += std::to_string(cart[i].variantId);
        s += 'x';
        s += numberText(cart[i].quantity);
        s += 'm';
        const auto ids = modifierIds(cart[i]);
        for (std::size_t k = 0; k < ids.size(); ++k) {
            if (k > 0)
                s += ';';
            s += std::to_string(ids[k]);
        }
    }
    s += '|';
    s += numberText(saleDiscount);
    s += '|';
    s += customerId ? std::to_string(*customerId) : std::string("-");
    s += '|';
    // Quoted so an order type can never read as the "none" mark.
    s += orderType ? '"' + *orderType + '"' : std::string("-");
    return s;
}

Json previewBody(const std::vector<CartLine>& cart, double saleDiscount,
                 std::optional<std::int64_t> customerId, const std::optional<std::string>& orderType) {
    Json lines = Json::array();
    for (const CartLine& line : cart)
        lines.push_back(cartLineToApi(line));
    Json body = Json::object();
    body["cash"] = true;
    // A missing customer or order type is sent as an explicit null, so both keys are present in
    // every body.
    body["customer_id"] = customerId ? Json(*customerId) : Json(nullptr);
    body["order_type"] = orderType ? Json(*orderType) : Json(nullptr);
    body["discount_total"] = saleDiscount;
    body["lines"] = std::move(lines);
    return body;
}

SaleTotals saleTotals(const Json& lastPreview, bool current) {
    SaleTotals t;
    if (!lastPreview.is_object())
        return t;
    const auto amount = [&](const char* key) { return toDouble(lastPreview.value(key, Json())); };
    t.known = true;
    // Taken on the caller's word: nothing here compares signatures. Without a preview object the
    // early return leaves both flags false and each figure 0.
    t.priced = current;
    t.subtotal = amount("subtotal");
    t.tax = amount("tax");
    t.total = amount("total");
    t.promotions = amount("promotions");
    t.serviceCharge = amount("service_charge");
    t.rounding = amount("rounding");
    t.due = amount("due");
    return t;
}

}  // namespace mw
