#pragma once
// The sale's figures once its lines are priced: tax per line before the sale discount, the
// sale discount spread over the lines, the service charge of dine-in orders, the cash
// rounding and the amount due, and the preview's reply.
#include "backend/sales/checkout/CheckoutState.h"
#include "core/db/Json.h"

namespace mw {

class RequestContext;

// Each line's tax before the sale discount; the sums; the body's sale discount, refused
// when it is above what the lines leave.
void workOutNet(CheckoutState& state);
// The discounts that count against the cashier's limit (the lines' own and the sale's; never
// promotions) are above `limitPercent` of the gross by more than the tolerance.
bool manualDiscountAboveLimit(const CheckoutState& state, double limitPercent);
// Spreads the sale discount in proportion to what each line still costs, the last line taking
// what is left, lowers each line's tax in the same proportion, and works out the totals.
// Refuses a total that is not above zero.
void spreadSaleDiscount(CheckoutState& state);
// The service charge of a dine-in order, on the discounted amount before tax.
void addServiceCharge(RequestContext& ctx, CheckoutState& state);
// Reads the tenders and rounds a cash sale's total to the shop's cash step.
void applyCashRounding(RequestContext& ctx, CheckoutState& state);

// The priced totals a preview answers.
Json previewJson(const CheckoutState& state);

}  // namespace mw
