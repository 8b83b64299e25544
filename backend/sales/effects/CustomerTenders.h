#pragma once
// Tenders backed by the customer's account: store credit within the credit limit, and loyalty
// points redeemed as payment and earned on what the sale asks for.
#include "backend/sales/CheckoutState.h"

#include <cstdint>
#include <string>

namespace mw {

class RequestContext;

// True when the shop's "loyalty.enabled" setting is exactly "1".
bool isLoyaltyEnabled(RequestContext& ctx);

// Checks the store-credit payments against the customer's limit and books them onto the
// customer's balance (inside the sale's transaction).
void bookStoreCredit(RequestContext& ctx, const CheckoutState& state);

struct LoyaltyPoints {
    std::int64_t redeemed = 0;
    std::int64_t earned = 0;
};

// The points the sale redeems and earns, or a refusal: points without a customer or beyond the
// customer's balance, and points offered while loyalty is off or a point is worth nothing.
LoyaltyPoints workOutLoyalty(RequestContext& ctx, const CheckoutState& state);
// Moves the customer's points once the sale row is written.
void applyLoyalty(RequestContext& ctx, const CheckoutState& state, const LoyaltyPoints& points,
                  const std::string& timestamp);

}  // namespace mw
