/*
 * Turns priced lines into the figures of one sale, with CheckoutState carrying the results from
 * step to step. workOutNet comes first, as the limit check and spreadSaleDiscount read the gross,
 * net and sale discount it leaves. spreadSaleDiscount then fixes the subtotal, discount, tax and
 * total, addServiceCharge raises that total, and applyCashRounding derives the amount due from it,
 * so these three run in that order. previewJson only reads the finished state.
 */
#include "backend/sales/pricing/SalePricing.h"

#include "backend/sales/pricing/CashRounding.h"
#include "backend/sales/pricing/SaleSettings.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/values/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace mw {

// Adds onto gross and ownDiscounts without resetting them, so run it once per state. A line of 100
// with 10 off, a promotion of 5 and 20% tax leaves 85 and a baseTax of 17.
void workOutNet(CheckoutState& state) {
    SaleFigures& f = state.figures;
    double promotions = 0;
    for (PricedLine& line : state.lines) {
        line.baseTax = roundMoney((line.amount - line.lineDiscount - line.promotion) * line.taxRate / 100);
        f.gross += line.amount;
        f.ownDiscounts += line.lineDiscount;
        promotions += line.promotion;
    }
    f.promotions = roundMoney(promotions);
    // Uses the unrounded promotions sum, while f.promotions holds the rounded one for the reply.
    f.net = f.gross - f.ownDiscounts - promotions;
    f.saleDiscount = roundMoney(toDouble(state.input.value("discount_total", Json())));
    // Compared at the money places: the sum of rounded amounts carries float noise.
    abortIf(f.saleDiscount > roundMoney(f.net), 422, "Discount is larger than the sale.");
}

bool manualDiscountAboveLimit(const CheckoutState& state, double limitPercent) {
    const double manual = roundMoney(state.figures.ownDiscounts + state.figures.saleDiscount);
    // With a gross of 200 and a limit of 10 the bound is 20: 20.00 passes, 20.01 is above 20.004
    // and counts as over. The first test keeps a sale without manual discounts from ever being
    // over.
    return manual > 0 && manual > roundMoney(state.figures.gross * limitPercent / 100) + 0.004;
}

// Three nets of 10.00 sharing 10.00 at 2 places weigh 1000 units each. Each gets 333 with a
// remainder of 1000, one unit is left, and the tie gives it to the last line: 3.33, 3.33, 3.34.
std::vector<double> saleDiscountShares(const std::vector<double>& nets, double discount, int places) {
    std::int64_t unit = 1;
    for (int i = 0; i < places; ++i)
        unit *= 10;
    // Worked in whole money units, so the shares add up exactly and every remainder is exact.
    const auto units = [unit](double x) {
        return std::llround(roundPlaces(0, x * static_cast<double>(unit)));
    };
    std::vector<std::int64_t> weights;
    weights.reserve(nets.size());
    __int128 sum = 0;
    for (double net : nets) {
        // A line whose net is below zero weighs nothing, so it gets no share and cannot shrink the
        // sum.
        weights.push_back(std::max<std::int64_t>(units(net), 0));
        sum += weights.back();
    }
    std::vector<double> shares(nets.size(), 0.0);
    const std::int64_t total = units(discount);
    // Also keeps the divisions by sum below from dividing by zero.
    if (total <= 0 || sum <= 0)
        return shares;
    // The caller refuses a discount above the lines' net; held here too, so no share can pass its line.
    const __int128 whole = std::min<__int128>(total, sum);
    std::vector<std::int64_t> floors(nets.size());
    std::vector<__int128> remainders(nets.size());
    __int128 left = whole;
    for (std::size_t i = 0; i < nets.size(); ++i) {
        // The product of two 64-bit amounts can pass 64 bits, hence the wider type. As whole is at
        // most sum, the quotient never exceeds the line's weight.
        const __int128 exact = static_cast<__int128>(weights[i]) * whole;
        floors[i] = static_cast<std::int64_t>(exact / sum);
        remainders[i] = exact % sum;
        left -= floors[i];
    }
    // The units still to give go to the largest remainders, a tie to the later line. Fewer units
    // are left than there are non-zero remainders, so a line given one still stays within its net.
    std::vector<std::size_t> order(nets.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return remainders[a] != remainders[b] ? remainders[a] > remainders[b] : a > b;
    });
    for (std::size_t k = 0; k < order.size() && left > 0; ++k, --left)
        ++floors[order[k]];
    for (std::size_t i = 0; i < shares.size(); ++i)
        shares[i] = roundPlaces(places, static_cast<double>(floors[i]) / static_cast<double>(unit));
    return shares;
}

// For the line of 100 above (net 85, baseTax 17), a sale discount of 8.50 gives a factor of 0.9:
// discount 10 + 5 + 8.50 = 23.50, tax 15.30, total 91.80.
void spreadSaleDiscount(CheckoutState& state) {
    SaleFigures& f = state.figures;
    // Asking for a net above zero keeps the division on the next line defined.
    const bool spread = f.saleDiscount > 0 && f.net > 0;
    const double factor = spread ? 1 - f.saleDiscount / f.net : 1;
    std::vector<double> nets;
    nets.reserve(state.lines.size());
    for (const PricedLine& line : state.lines)
        nets.push_back(line.amount - line.lineDiscount - line.promotion);
    const std::vector<double> shares = spread ? saleDiscountShares(nets, f.saleDiscount, moneyPlaces())
                                              : std::vector<double>(nets.size(), 0.0);
    double subtotal = 0, discount = 0, tax = 0, total = 0;
    for (std::size_t i = 0; i < state.lines.size(); ++i) {
        PricedLine& line = state.lines[i];
        // The line's discount now holds all three kinds, so f.discount includes the promotions
        // too.
        line.discount = roundMoney(line.lineDiscount + line.promotion + shares[i]);
        line.tax = roundMoney(line.baseTax * factor);
        line.total = roundMoney(line.amount - line.discount + line.tax);
        subtotal += line.amount;
        discount += line.discount;
        tax += line.tax;
        total += line.total;
    }
    requireWithinBound(subtotal, "lines", "sale total");
    // The totals add up amounts already rounded per line, so the sale's discount and tax agree
    // with the lines shown.
    f.subtotal = roundMoney(subtotal);
    f.discount = roundMoney(discount);
    f.tax = roundMoney(tax);
    f.total = roundMoney(total);
    // Written as a negation so that a NaN total is refused as well.
    abortIf(!(f.total > 0), 422, "The sale total must be above zero.");
}

// Needs the totals of spreadSaleDiscount. A subtotal of 100 less 23.50 at 10% charges 7.65,
// lifting a total of 91.80 to 99.45; no tax is worked out on the charge.
void addServiceCharge(RequestContext& ctx, CheckoutState& state) {
    SaleFigures& f = state.figures;
    const double percent = appSettingNumber(ctx, "sales.service_percent", 0);
    const Json orderType = state.input.value("order_type", Json());
    if (orderType == "dine_in" && percent > 0) {
        f.serviceCharge = roundMoney((f.subtotal - f.discount) * percent / 100);
        requireWithinBound(f.serviceCharge, "order_type", "service charge");
        f.total = roundMoney(f.total + f.serviceCharge);
        requireWithinBound(f.total, "lines", "sale total");
    }
}

// Appends to state.payments, so a second call would double the tenders. f.total stays as it was;
// only rounding and due carry the cash step.
void applyCashRounding(RequestContext& ctx, CheckoutState& state) {
    SaleFigures& f = state.figures;
    const Json payments = state.input.value("payments", Json());
    if (payments.is_array()) {
        for (const Json& p : payments) {
            PaymentEntry entry;
            entry.method = asText(p.value("method", Json("")));
            const Json reference = p.value("reference", Json());
            entry.reference = reference.is_null() ? Json(nullptr) : Json(asText(reference));
            entry.amount = toDouble(p.value("amount", Json()));
            state.payments.push_back(std::move(entry));
        }
    }
    f.cashStep = appSettingNumber(ctx, "sales.cash_rounding", 0);
    bool cash = false;
    // With tenders, one that is not "cash" is enough to turn rounding off for the whole sale.
    // Without any, the body's "cash" flag decides.
    if (!state.payments.empty()) {
        cash = true;
        for (const PaymentEntry& p : state.payments)
            cash = cash && p.method == "cash";
    } else {
        cash = booleanInput(state.input.value("cash", Json()));
    }
    // The signed difference: if the step turns 99.45 into 99.50, rounding is 0.05 and due 99.50; a
    // step downwards makes it negative.
    f.rounding = cash && f.cashStep > 0 ? roundMoney(roundToCashStep(f.total, f.cashStep) - f.total) : 0;
    f.due = roundMoney(f.total + f.rounding);
    requireWithinBound(f.due, "payments", "amount due");
}

// "promotions" is already part of "discount" and must not be taken off again. "total" includes the
// service charge but not the rounding, which only "due" has; the lines' totals leave out both.
Json previewJson(const CheckoutState& state) {
    const SaleFigures& f = state.figures;
    Json lines = Json::array();
    for (const PricedLine& line : state.lines)
        lines.push_back(Json{{"variant_id", line.variantId},
                             {"unit_price", line.unitPrice},
                             {"discount", line.discount},
                             {"tax", line.tax},
                             {"total", line.total}});
    return Json{{"subtotal", f.subtotal},
                {"discount", f.discount},
                {"promotions", f.promotions},
                {"tax", f.tax},
                {"service_charge", f.serviceCharge},
                {"total", f.total},
                {"rounding", f.rounding},
                {"due", f.due},
                {"cash_rounding", f.cashStep},
                {"needs_approval", f.needsApproval},
                {"lines", std::move(lines)}};
}

}  // namespace mw
