/*
 * Changes and reports stock levels. A manual change is validated and its variant checked against
 * the caller's shop; then the adjustment row, the stock level, the batches and the audit entry are
 * written inside one outer transaction. The two reports only read: one lists the rows that meet
 * the low stock condition, the other sums the figures of a few products over their variants.
 */
#include "backend/catalog/products/StockController.h"

#include "backend/catalog/QuantityText.h"
#include "backend/catalog/products/CatalogRows.h"
#include "backend/catalog/products/LowStock.h"
#include "backend/catalog/products/StockBatches.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <cmath>

namespace mw {

// Answers nullopt to accept. The value may be a JSON number or text, and either is rounded before
// the test: 0.0006 becomes 0.001 and passes.
std::optional<std::string> StockController::nonZeroDeltaRule(const Json& value) {
    double d = 0;
    if (value.is_number()) {
        d = value.get<double>();
        if (!std::isfinite(d))
            return std::nullopt;
    } else if (!parseDoubleText(asText(value), d)) {
        return std::nullopt;
    }
    // Quantities count to three decimals: 0.0004 takes nothing off and adds nothing.
    if (roundPlaces(3, d) == 0)
        return "The selected quantity delta is invalid.";
    return std::nullopt;
}

// The level is read inside the transaction, so the check against stock on hand and the writes rest
// on the same figure. Whether the variant belongs to the shop is not checked here; the caller must
// do that first, as adjust does.
std::int64_t StockController::applyStockAdjustment(RequestContext& ctx, std::int64_t variantId, double delta,
                                                   const Json& reason) {
    Db& db = ctx.db;
    const Json branch = ctx.branchId();
    return db.transaction([&] {
        Json level = nullptr;
        if (!branch.is_null()) {
            level = db.selectOne("SELECT * FROM stock_levels WHERE branch_id = ? AND product_variant_id = ?",
                                 Json::array({branch, variantId}));
        }
        // No stock row, or no branch, counts as nothing on hand. A removal without a branch is
        // therefore refused just below, before the missing branch is reported.
        const double current = level.is_null() ? 0.0 : roundPlaces(3, toDouble(level["quantity_on_hand"]));
        // Rounding keeps float noise from refusing an exact removal. With 2 on hand, -2 gives 0
        // and passes, while -2.001 gives -0.001 and is refused.
        if (roundPlaces(3, current + delta) < 0) {
            throw HttpAbort(422, "Cannot remove that many: only " + trimQuantityZeros(current) + " on hand.");
        }
        requireWithinBound(current + delta, "quantity_delta", "stock on hand");
        // Stock is kept per branch; without one there is nowhere to put the change.
        if (branch.is_null())
            throw HttpAbort(422, "Your user has no branch, so there is no stock to adjust.");

        const std::string stamp = dbTimestamp(now());
        const auto id = db.insert("stock_adjustments", Json{{"branch_id", branch},
                                                            {"product_variant_id", variantId},
                                                            {"quantity_delta", delta},
                                                            {"reason", reason},
                                                            {"user_id", ctx.userId()},
                                                            {"created_at", stamp},
                                                            {"updated_at", stamp}});
        Json levelId = level.is_null() ? Json(nullptr) : level["id"];
        // The new row starts at zero because the update below adds the delta; starting it at the
        // delta would count the change twice.
        if (levelId.is_null()) {
            levelId = db.insert("stock_levels", Json{{"branch_id", branch},
                                                     {"product_variant_id", variantId},
                                                     {"quantity_on_hand", 0},
                                                     {"reorder_level", 0},
                                                     {"created_at", stamp},
                                                     {"updated_at", stamp}});
        }
        // Adds to the stored figure instead of writing back the rounded one read above. The level
        // falls by the whole amount even when the batches below cover only part of it.
        db.execute(
            "UPDATE stock_levels SET quantity_on_hand = quantity_on_hand + ?, updated_at = ? WHERE id = ?",
            Json::array({delta, stamp, levelId}));
        // Goods written off leave their batches too, in the order a sale would take them, so the
        // expiry report and later sales see what is really left.
        if (delta < 0)
            drawFromBatches(db, toInt(branch), variantId, stamp, -delta);
        return id;
    });
}

Json StockController::adjust(RequestContext& ctx) {
    const Json input = ctx.validate(Rules{
        {"product_variant_id", "required|integer"},
        {"quantity_delta", RuleList{"required", "numeric", RuleFunction(nonZeroDeltaRule)}},
        {"reason", "required|string|max:255|no_control"},
    });
    const auto variantId = toInt(input["product_variant_id"]);
    const double delta = toDouble(input["quantity_delta"]);
    // The join ties the variant to the caller's shop through its product, so another shop's
    // variant id is refused as unknown.
    const Json known = ctx.db.scalar(
        "SELECT v.id FROM product_variants v JOIN products p ON p.id = v.product_id WHERE v.id = ? AND "
        "p.tenant_id = ?",
        Json::array({variantId, ctx.tenantId()}));
    if (known.is_null())
        throw HttpAbort(422, "Unknown product.");

    const auto id = ctx.db.transaction([&] {
        const auto adjustment = applyStockAdjustment(ctx, variantId, delta, input["reason"]);
        ctx.audit("stock.adjust", Json{{"delta", delta}, {"reason", input["reason"]}}, nullptr, variantId,
                  "product_variant");
        return adjustment;
    });
    return Json{{"data", rowOnly("stock_adjustments", ctx.db.find("stock_adjustments", id),
                                 {"id", "branch_id", "product_variant_id", "quantity_delta", "reason",
                                  "user_id", "created_at", "updated_at"})}};
}

// The shop is the one bound parameter, so the rows are not narrowed to the caller's branch.
Json StockController::low(RequestContext& ctx) {
    const Json rows = ctx.db.select(
        "SELECT products.name AS product_name, stock_levels.quantity_on_hand AS quantity_on_hand, "
        "stock_levels.reorder_level AS reorder_level FROM stock_levels "
        "JOIN product_variants ON product_variants.id = stock_levels.product_variant_id "
        "JOIN products ON products.id = product_variants.product_id "
        "WHERE products.tenant_id = ? AND " +
            lowStockCondition("stock_levels", "products") + " ORDER BY stock_levels.id",
        Json::array({ctx.tenantId()}));
    Json out = Json::array();
    for (const Json& row : rows) {
        out.push_back(Json{{"product_name", row["product_name"]},
                           {"quantity_on_hand", decimalText(row["quantity_on_hand"], 3)},
                           {"reorder_level", decimalText(row["reorder_level"], 3)}});
    }
    return Json{{"data", std::move(out)}};
}

Json StockController::ofVariants(RequestContext& ctx) {
    // "ids" is a comma-separated list of whole numbers; a blank list names nothing.
    const auto it = ctx.request.query.find("ids");
    // No value means the text was malformed and is refused; an empty list means nothing was asked
    // for and gets an empty reply.
    const std::optional<Json> asked = idsOfQuery(it == ctx.request.query.end() ? std::string() : it->second);
    if (!asked)
        throw HttpAbort(422, "The ids must be whole numbers.");
    const Json& ids = *asked;
    Json out = Json::array();
    if (ids.empty())
        return Json{{"data", std::move(out)}};

    // "sold" holds the products owning the asked variants, and "touched" adds the products owning
    // their recipes' ingredients. All variants of those products are then read, not just the asked
    // ones, since the sums are per product. The left join keeps variants without a stock row in
    // the branch, so their product still appears, with zeros. The ids travel as one JSON text,
    // which needs one placeholder however many there are. The grouping below relies on the order
    // by product.
    const Json rows = ctx.db.select(
        "WITH sold AS (SELECT product_id FROM product_variants "
        "WHERE id IN (SELECT value FROM json_each(?))), "
        "touched AS (SELECT product_id FROM sold UNION SELECT iv.product_id FROM recipes r "
        "JOIN product_variants iv ON iv.id = r.ingredient_variant_id "
        "WHERE r.product_id IN (SELECT product_id FROM sold)) "
        "SELECT p.id AS product_id, s.quantity_on_hand AS on_hand, s.reorder_level AS reorder "
        "FROM products p JOIN product_variants v ON v.product_id = p.id "
        "LEFT JOIN stock_levels s ON s.product_variant_id = v.id AND s.branch_id = ? "
        "WHERE p.id IN (SELECT product_id FROM touched) AND p.tenant_id = ? AND p.is_deleted = 0 "
        "ORDER BY p.id, v.id",
        Json::array({ids.dump(), ctx.branchId(), ctx.tenantId()}));
    // Rounded per variant, then the sum again, exactly as the catalogue's list adds them up.
    std::int64_t product = 0;
    double onHand = 0;
    double reorder = 0;
    // Writes out the finished product. Product 0 means that no row has been read yet, so the first
    // call, or an empty result, adds nothing.
    const auto flush = [&] {
        if (product != 0)
            out.push_back(Json{{"product_id", product},
                               {"stock_on_hand", roundPlaces(3, onHand)},
                               {"reorder_level", roundPlaces(3, reorder)}});
    };
    for (const Json& row : rows) {
        const auto id = toInt(row["product_id"]);
        if (id != product) {
            flush();
            product = id;
            onHand = 0;
            reorder = 0;
        }
        // A variant without a stock row adds nothing. One test covers both figures, as they come
        // from the same joined row.
        if (!row["on_hand"].is_null()) {
            onHand += roundPlaces(3, toDouble(row["on_hand"]));
            reorder += roundPlaces(3, toDouble(row["reorder"]));
        }
    }
    // The last product has no following row to close it.
    flush();
    return Json{{"data", std::move(out)}};
}

}  // namespace mw
