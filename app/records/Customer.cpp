/*
 * Reads a customer from a JSON map, strict about identity and contact fields but lenient about the
 * two credit figures.
 */
#include "app/records/Customer.h"

#include "app/records/RecordJson.h"

namespace mw {

namespace {

// The end test must come first, since a missing key leaves nothing to dereference; value_or(0)
// then covers a value that decimalOf cannot read.
double figureOr0(const Json& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : RecordJson::decimalOf(*it).value_or(0);
}

}  // namespace

Customer Customer::fromJson(const Json& map) {
    RecordJson::requireMap(map, "customer");
    Customer c;
    c.id = RecordJson::requireInt(map, "id");
    c.name = RecordJson::requireText(map, "name");
    c.phone = RecordJson::optionalText(map, "phone");
    c.email = RecordJson::optionalText(map, "email");
    RecordJson::optionalText(map, "address");  // checked, not kept
    c.creditLimit = figureOr0(map, "credit_limit");
    c.creditBalance = figureOr0(map, "credit_balance");
    c.loyaltyPoints = RecordJson::optionalInt(map, "loyalty_points").value_or(0);
    return c;
}

}  // namespace mw
