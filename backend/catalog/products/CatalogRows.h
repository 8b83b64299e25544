#pragma once
// Helpers the catalogue controllers share: restricted rows, the plain named-row routes
// (categories, units, suppliers) and the check that an id in the input names a row of the
// caller's shop.
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace mw {

class Db;
class RequestContext;

// The row's columns that are among `keys`, in the row's column order, through castRow.
Json rowOnly(const std::string& table, const Json& row, std::initializer_list<const char*> keys);

// A rule that passes only ids of `table` rows whose tenant_id is the caller's shop (deleted
// rows included); anything else gives "The selected <field> is invalid.". Values that are not
// whole numbers are left to the "integer" rule. `table` comes from the program, never the input.
RuleFunction idOfShop(Db& db, const std::string& table, std::int64_t tenantId, const std::string& field);

// The product that the route's {product} names in the caller's shop; 404 "No such product."
// when there is none.
Json productOfRoute(RequestContext& ctx);

// A money amount from validated input as it is stored, rounded to the shop's places; an amount
// that rounds to nothing (0.4 in a shop without decimals passes "min:0.01") is refused with 422.
double storedMoneyAmount(const Json& value);

// The ids of a comma-separated query text ("3,17,4") as a JSON list; a blank text names none.
// Nothing when anything but a whole number above 0 stands between the commas: the caller refuses
// the request with its own sentence.
std::optional<Json> idsOfQuery(const std::string& text);

Json listNamedRows(RequestContext& ctx, const std::string& table);
Json createNamedRow(RequestContext& ctx, const std::string& table);
Json updateNamedRow(RequestContext& ctx, const std::string& table, const std::string& model, const Json& id);
Json softDeleteRow(RequestContext& ctx, const std::string& table, const std::string& model, const Json& id,
                   const std::string& message);

}  // namespace mw
