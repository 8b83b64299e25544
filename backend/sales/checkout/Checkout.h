#pragma once
#include "backend/sales/CheckoutState.h"
#include "core/values/Json.h"

#include <cstdint>

namespace mw {

class RequestContext;

// Turns the till's cart into a stored sale, or in preview prices it and stores nothing
// (raising PricePreview with the priced totals). Validation, the customer and the open till
// come first; the rest runs in one transaction, so a refusal leaves nothing behind.
Json checkout(RequestContext& ctx, bool preview = false);

// The body of the sale's transaction: prices the lines, applies the discount limit, service
// charge and cash rounding, checks the payments and writes the sale with its lines and payments.
// Answers the new sale's id.
std::int64_t checkoutTransaction(RequestContext& ctx, CheckoutState& state);

}  // namespace mw
