/*
 * Turns a customer's JSON map into the struct and back. Reading checks the map first and throws on
 * a broken rule, so a caller gets either a complete customer or none.
 */
#include "screens/checkout/customers/Customer.h"

#include "app/records/RecordJson.h"
#include "core/values/Numbers.h"

#include <stdexcept>

namespace mw {

Customer Customer::fromJson(const Json& map) {
    RecordJson::requireMap(map, "customer");
    Customer c;
    c.id = RecordJson::requireInt(map, "id");
    c.name = RecordJson::requireText(map, "name");
    c.phone = RecordJson::optionalText(map, "phone");
    c.email = RecordJson::optionalText(map, "email");
    RecordJson::optionalText(map, "address");  // checked, not kept
    c.creditLimit = replyNumberAt(map, "credit_limit");
    c.creditBalance = replyNumberAt(map, "credit_balance");
    c.loyaltyPoints = RecordJson::optionalInt(map, "loyalty_points").value_or(0);
    return c;
}

Json Customer::toJson() const {
    Json map = Json::object();
    map["id"] = id;
    map["name"] = name;
    // An absent phone or email is written as null, so the key is there in the map either way.
    map["phone"] = phone ? Json(*phone) : Json(nullptr);
    map["email"] = email ? Json(*email) : Json(nullptr);
    map["credit_limit"] = creditLimit;
    map["credit_balance"] = creditBalance;
    map["loyalty_points"] = loyaltyPoints;
    return map;
}

}  // namespace mw
