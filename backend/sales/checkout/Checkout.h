#pragma once
#include "backend/sales/CheckoutState.h"
#include "core/values/Json.h"

#include <cstdint>

namespace mw {

class RequestContext;

// Turns the till's cart into a stored sale. Validation, the customer and the open till come
// first; the rest runs in one transaction, so a refusal leaves nothing behind.
Json checkout(RequestContext& ctx);

// Prices the till's cart as checkout would and stores nothing: it runs in one read transaction,
// so it never takes or waits for the write lock. Answers the priced totals.
Json checkoutPreview(RequestContext& ctx);

// The body of the sale's transaction: prices the lines, applies the discount limit, service
// charge and cash rounding, checks the payments and writes the sale with its lines and payments.
// Answers the new sale's id.
std::int64_t checkoutTransaction(RequestContext& ctx, CheckoutState& state);

}  // namespace mw
