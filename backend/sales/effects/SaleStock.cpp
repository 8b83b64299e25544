/*
 * Compares the stock a sale needs with what the branch holds, and later takes it out.
 * checkStockNeeds works from state.stockNeeds, which priceLine fills while the lines are priced,
 * so it has to run after pricing. takeLineStock then works line by line from the priced line and
 * sends each variant through takeStock, which lowers the level and the batches together.
 */
#include "backend/sales/effects/SaleStock.h"

#include "backend/catalog/products/StockBatches.h"
#include "backend/sales/pricing/PlainNumbers.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"

namespace mw {

namespace {

// The stock level goes down (a variant without a level row keeps none) and the batches that
// expire first give up the same quantity.
void takeStock(RequestContext& ctx, std::int64_t variantId, double quantity, const std::string& timestamp) {
    const Json branch = ctx.branchId();
    // Without a branch there is no stock to take from, so neither levels nor batches are touched.
    if (branch.is_null())
        return;
    // The subtraction happens inside the statement, on the value stored at that moment. It sets no
    // lower limit, so refusing too large a quantity rests on the earlier check.
    ctx.db.execute(
        "UPDATE stock_levels SET quantity_on_hand = quantity_on_hand - ? WHERE branch_id = ? AND "
        "product_variant_id = ?",
        Json::array({quantity, branch, variantId}));
    drawFromBatches(ctx.db, toInt(branch), variantId, timestamp, quantity);
}

}  // namespace

void checkStockAvailable(RequestContext& ctx, std::int64_t variantId, double needed) {
    const Json onHand = ctx.db.scalar(
        "SELECT quantity_on_hand FROM stock_levels WHERE branch_id = ? AND product_variant_id = ?",
        Json::array({ctx.branchId(), variantId}));
    // Quantities compare at 3 decimals, so float noise never reaches the message.
    const double available = roundPlaces(3, toDouble(onHand));
    needed = roundPlaces(3, needed);
    abortIf(needed > available + 0.0005, 422,
            "Insufficient stock for product variant " + std::to_string(variantId) + ": " +
                formatPlainNumber(available) + " available, " + formatPlainNumber(needed) + " requested.");
}

// Needs are already summed per variant: two lines of 3 with 5 on hand are refused as 6, though
// each line alone would pass.
void checkStockNeeds(RequestContext& ctx, const CheckoutState& state) {
    for (const auto& [variantId, needed] : state.stockNeeds.items())
        checkStockAvailable(ctx, variantId, needed);
}

void takeLineStock(RequestContext& ctx, const PricedLine& line, const std::string& timestamp) {
    if (line.ingredients.empty()) {
        takeStock(ctx, line.variantId, line.quantity, timestamp);
        return;
    }
    for (const RecipeIngredient& ingredient : line.ingredients)
        takeStock(ctx, ingredient.variantId, roundPlaces(3, line.quantity * ingredient.quantity), timestamp);
}

}  // namespace mw
