#pragma once
// Pricing of one requested line: the variant's price (wholesale where it applies), its
// options or a price typed at the till, the line's own discount, the best promotion and the
// tax rate. Catalogue prices exclude tax.
#include "backend/sales/CheckoutState.h"
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mw {

class RequestContext;

// The line `n` (counted from 1) priced; adds what it takes from stock to state.stockNeeds.
// Serial numbers are not read here.
PricedLine priceLine(RequestContext& ctx, CheckoutState& state, const Json& line, int n);

// True when the customer's "customer_type" extra field holds "wholesale" (any case).
bool isWholesaleCustomer(RequestContext& ctx, const Json& customerId);
// The rate of the shop's live tax class with that code; nothing for no code or no such class.
std::optional<double> taxRateForClass(RequestContext& ctx, const Json& code);
// The product's recipe by ingredient variant id; empty for a product without one.
std::vector<RecipeIngredient> recipeIngredients(RequestContext& ctx, std::int64_t productId);
// A line's "serials" as a list; anything that is not a list reads as an empty one.
Json lineSerials(const Json& line);

}  // namespace mw
