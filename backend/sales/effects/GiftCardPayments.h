#pragma once
// Gift-card tenders: each one checked against its card before the sale is written, then taken
// off the card, with a move, once its payment row is stored.
#include "backend/sales/CheckoutState.h"
#include "core/values/Json.h"

#include <cstdint>
#include <string>

namespace mw {

class RequestContext;

// Refuses a blank code, a code of no active card of the shop, and an amount above the card's
// balance (within 0.004). `code` is the payment's reference as sent.
void checkGiftCardBalance(RequestContext& ctx, const Json& code, double amount);
// Every gift-card payment of the sale, in order, each against its card's balance alone.
void checkGiftCardPayments(RequestContext& ctx, const CheckoutState& state);
// Takes the amount off the card (found again, so two payments on one card add up) and records a
// "redeem" move of minus the amount for the sale.
void redeemGiftCard(RequestContext& ctx, const Json& code, std::int64_t saleId, const std::string& timestamp,
                    double amount);

}  // namespace mw
