#pragma once
// Tenders backed by the customer's account: store credit within the credit limit, and loyalty
// points redeemed as payment and earned on what the sale asks for; and their share that goes
// back with returned goods.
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

// What a return gives back through the customer's account rather than out of the drawer.
struct AccountRefund {
    double creditBack = 0;   // store credit taken off what the customer owes
    double pointsValue = 0;  // what the points given back had paid of the sale
    std::int64_t pointsTakenBack = 0;
    std::int64_t pointsGivenBack = 0;
};

// Books the share of a sale's store credit and loyalty points that follows its returned goods
// onto the customer's account (inside the return's transaction). `before` and `after` are the
// parts of the sale's total (0 to 1) that its returns had given back before this one and give
// back with it: the return moves the difference, so a sale's returns together never move more
// credit or points than the sale booked. Neither balance falls below 0.
AccountRefund refundThroughAccount(RequestContext& ctx, const Json& sale, double before, double after,
                                   const std::string& timestamp);

}  // namespace mw
