/*
 * Prices a bill's stored lines by running them through the sale's own pricing steps. The
 * constructor loads the tax rate and promotions; each call of total() copies them into a fresh
 * CheckoutState, so nothing carries over from one bill to the next.
 */
#include "backend/sales/tables/BillPricing.h"

#include "backend/sales/CheckoutState.h"
#include "backend/sales/pricing/LinePricing.h"
#include "backend/sales/pricing/Promotions.h"
#include "backend/sales/pricing/SalePricing.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/values/Numbers.h"

namespace mw {

namespace {

// A stored line as the till asks for it once the bill is in the cart: no price of its own.
Json requestedLine(const Json& line) {
    // An option that is not an object is passed on as id 0 rather than dropped.
    Json ids = Json::array();
    const auto modifiers = line.find("modifiers");
    if (modifiers != line.end() && modifiers->is_array()) {
        for (const Json& option : *modifiers)
            ids.push_back(option.is_object() ? option.value("id", Json(0)) : Json(0));
    }
    return Json{{"product_variant_id", line.value("product_variant_id", Json(0))},
                {"quantity", line.value("quantity", Json(0))},
                {"modifier_ids", std::move(ids)}};
}

}  // namespace

BillPricing::BillPricing(RequestContext& ctx) : ctx_(ctx) {
    defaultTaxRate_ = toDouble(ctx.currentTenant().value("default_tax_rate", Json()));
    promotions_ = activePromotions(ctx);
}

std::optional<double> BillPricing::total(const Json& lines, const Json& orderType) {
    if (!lines.is_array() || lines.empty())
        return 0.0;
    CheckoutState state;
    state.preview = true;
    state.defaultTaxRate = defaultTaxRate_;
    state.promotions = promotions_;
    state.input = Json{{"order_type", orderType}};
    try {
        int n = 0;
        for (const Json& line : lines) {
            if (line.is_object())
                state.lines.push_back(priceLine(ctx_, state, requestedLine(line), ++n));
        }
        if (state.lines.empty())
            return 0.0;
        // The order matters: these steps build on the figures the earlier ones left in state.
        workOutNet(state);
        spreadSaleDiscount(state);
        addServiceCharge(ctx_, state);
    } catch (const HttpAbort&) {
        // A refusal while pricing becomes an empty result, so one such bill does not fail the
        // request for the others.
        return std::nullopt;
    }
    return state.figures.total;
}

}  // namespace mw
