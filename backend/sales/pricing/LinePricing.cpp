/*
 * Turns one requested line into a PricedLine and gathers what the sale needs from stock. priceLine
 * loads the variant, settles the unit price, takes off the line discount and then the promotion,
 * and finally looks up the tax rate. It reads the wholesale flag, the promotions, the default tax
 * rate and the right to override prices from the CheckoutState, so those must be set before the
 * first line is priced. Its one change to that state is stockNeeds, which grows from line to line.
 */
#include "backend/sales/pricing/LinePricing.h"

#include "backend/sales/pricing/Promotions.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"

#include <algorithm>
#include <cctype>

namespace mw {

// Keeps one entry per variant, so 2 and then 3 of the same variant become a single need of 5. The
// plain list keeps the order of first request, which a sorted map would lose.
void StockNeeds::add(std::int64_t variantId, double quantity) {
    for (auto& item : items_) {
        if (item.first == variantId) {
            item.second += quantity;
            return;
        }
    }
    items_.emplace_back(variantId, quantity);
}

bool isWholesaleCustomer(RequestContext& ctx, const Json& customerId) {
    if (customerId.is_null())
        return false;
    const Json value = ctx.db.scalar(
        "SELECT v.value FROM custom_field_values v JOIN custom_fields f ON f.id = v.field_id "
        "WHERE f.tenant_id = ? AND f.entity = 'customer' AND f.field_key = 'customer_type' AND f.is_deleted "
        "= 0 "
        "AND v.entity_id = ? ORDER BY f.id LIMIT 1",
        Json::array({ctx.tenantId(), customerId}));
    if (!value.is_string())
        return false;
    std::string text = value.get<std::string>();
    // The cast to unsigned char matters because std::tolower is undefined for negative char
    // values, which bytes outside ASCII can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "wholesale";
}

// No result and a rate of 0 mean different things: priceLine falls back to the default rate only
// for the former, so a class with rate 0 stays untaxed.
std::optional<double> taxRateForClass(RequestContext& ctx, const Json& code) {
    if (!code.is_string() || code.get<std::string>().empty())
        return std::nullopt;
    const Json rate = ctx.db.scalar(
        "SELECT rate FROM tax_classes WHERE tenant_id = ? AND code = ? AND is_deleted = 0 ORDER BY id LIMIT "
        "1",
        Json::array({ctx.tenantId(), code}));
    if (rate.is_null())
        return std::nullopt;
    return toDouble(rate);
}

std::vector<RecipeIngredient> recipeIngredients(RequestContext& ctx, std::int64_t productId) {
    std::vector<RecipeIngredient> out;
    for (const Json& row : ctx.db.select("SELECT ingredient_variant_id, quantity FROM recipes WHERE "
                                         "product_id = ? ORDER BY ingredient_variant_id",
                                         Json::array({productId})))
        out.push_back({toInt(row["ingredient_variant_id"]), toDouble(row["quantity"])});
    return out;
}

Json lineSerials(const Json& line) {
    const Json serials = line.is_object() ? line.value("serials", Json()) : Json();
    return serials.is_array() ? serials : Json::array();
}

PricedLine priceLine(RequestContext& ctx, CheckoutState& state, const Json& line, int n) {
    const std::string lineLabel = "Line " + std::to_string(n) + ": ";
    PricedLine p;
    p.variantId = toInt(line.value("product_variant_id", Json()));
    // The join to the product checks the shop, so a variant id of another shop is refused as
    // unknown.
    const Json variant = ctx.db.selectOne(
        "SELECT v.sale_price AS sale_price, v.wholesale_price AS wholesale_price, p.id AS product_id, "
        "p.category_id AS category_id, p.tax_class AS tax_class FROM product_variants v "
        "JOIN products p ON p.id = v.product_id WHERE v.id = ? AND p.tenant_id = ?",
        Json::array({p.variantId, ctx.tenantId()}));
    abortIf(variant.is_null(), 422, lineLabel + "unknown product.");
    p.productId = toInt(variant["product_id"]);
    p.quantity = roundPlaces(3, toDouble(line.value("quantity", Json())));

    Json options = Json::array();
    double deltas = 0;
    const Json ids = line.value("modifier_ids", Json());
    if (ids.is_array()) {
        for (const Json& id : ids) {
            const Json option = ctx.db.selectOne(
                "SELECT o.id AS id, o.name AS name, o.price_delta AS price_delta FROM modifier_options o "
                "JOIN modifier_groups g ON g.id = o.group_id "
                "WHERE o.id = ? AND o.is_deleted = 0 AND g.is_deleted = 0 AND g.tenant_id = ?",
                Json::array({toInt(id), ctx.tenantId()}));
            // One unknown, deleted or foreign option refuses the whole line; skipping it would
            // silently change the price.
            abortIf(option.is_null(), 422, lineLabel + "unknown option.");
            const double delta = toDouble(option["price_delta"]);
            options.push_back(
                Json{{"id", toInt(option["id"])}, {"name", option["name"]}, {"price_delta", delta}});
            deltas += delta;
        }
    }

    double base = toDouble(variant["sale_price"]);
    // A wholesale price of 0 or less counts as not set, and the sale price stays.
    if (state.wholesale && toDouble(variant["wholesale_price"]) > 0)
        base = toDouble(variant["wholesale_price"]);
    const Json typed = line.value("unit_price", Json());
    // A typed price replaces the options' surcharges as well as the base: with a base of 8 and
    // options of 1.5, a typed 9 gives 9, not 10.5. The options are still kept in modifiersJson.
    // Without the right to override, a typed price is ignored, not refused.
    const double price = state.canOverridePrice && !typed.is_null() ? toDouble(typed) : base + deltas;

    // Tested on the raw product before any rounding. The field path counts lines from 0, while the
    // label for people counts from 1.
    requireWithinBound(p.quantity * price, "lines." + std::to_string(n - 1) + ".quantity",
                       "line " + std::to_string(n) + " amount");
    p.unitPrice = roundMoney(price);
    // Built from the rounded unit price, so the amount agrees with the price kept on the line.
    p.amount = roundMoney(p.quantity * p.unitPrice);
    p.lineDiscount = roundMoney(toDouble(line.value("discount_amount", Json())));
    abortIf(p.lineDiscount > p.amount, 422, lineLabel + "discount is larger than the line.");
    p.ingredients = recipeIngredients(ctx, p.productId);
    p.promotion =
        bestPromotionDiscount(state.promotions, variant["category_id"], p.productId, p.unitPrice, p.quantity);
    // The promotion was worked out on the full line, so it is cut to what the line discount
    // leaves: on an amount of 9 with a discount of 4, a promotion of 6 becomes 5, and the two
    // together can't exceed the amount.
    if (p.promotion > p.amount - p.lineDiscount)
        p.promotion = roundMoney(p.amount - p.lineDiscount);
    p.taxRate = taxRateForClass(ctx, variant["tax_class"]).value_or(state.defaultTaxRate);

    // Mirrors takeLineStock: a product with a recipe asks for its ingredients and not for itself.
    // Both places must follow the same rule, or the check would cover other stock than the sale
    // takes.
    if (p.ingredients.empty()) {
        state.stockNeeds.add(p.variantId, p.quantity);
    } else {
        for (const RecipeIngredient& ingredient : p.ingredients)
            state.stockNeeds.add(ingredient.variantId, p.quantity * ingredient.quantity);
    }
    if (!options.empty())
        p.modifiersJson = encodeJson(options);
    return p;
}

}  // namespace mw
