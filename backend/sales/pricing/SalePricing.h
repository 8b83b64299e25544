#pragma once
// The sale's figures once its lines are priced: tax per line before the sale discount, the
// sale discount spread over the lines, the service charge of dine-in orders, the cash
// rounding and the amount due, and the preview's reply.
#include "backend/sales/CheckoutState.h"
#include "core/values/Json.h"

#include <vector>

namespace mw {

class RequestContext;

// Each line's tax before the sale discount; the sums; the body's sale discount, refused
// when it is above what the lines leave.
void workOutNet(CheckoutState& state);
// The discounts that count against the cashier's limit (the lines' own and the sale's; never
// promotions) are above `limitPercent` of the gross by more than the tolerance.
bool manualDiscountAboveLimit(const CheckoutState& state, double limitPercent);
// The sale discount split over lines that still cost `nets`, in proportion, at `places` decimals:
// whole units by largest remainder (a tie goes to the later line), each share between 0 and its
// line's net, the shares adding up to the discount.
std::vector<double> saleDiscountShares(const std::vector<double>& nets, double discount, int places);
// Spreads the sale discount over the lines as saleDiscountShares does, lowers each line's tax
// in the same proportion, and works out the totals. Refuses a total that is not above zero.
void spreadSaleDiscount(CheckoutState& state);
// The service charge of a dine-in order, on the discounted amount before tax.
void addServiceCharge(RequestContext& ctx, CheckoutState& state);
// Reads the tenders and rounds a cash sale's total to the shop's cash step.
void applyCashRounding(RequestContext& ctx, CheckoutState& state);

// The priced totals a preview answers.
Json previewJson(const CheckoutState& state);

}  // namespace mw
