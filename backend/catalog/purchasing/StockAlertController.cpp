#include "backend/catalog/purchasing/StockAlertController.h"

#include "backend/catalog/products/LowStock.h"
#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/LocalDays.h"
#include "core/values/Numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mw {

namespace {

int windowDays(const RequestContext& ctx) {
    std::int64_t days = 30;
    const auto it = ctx.request.query.find("days");
    if (it == ctx.request.query.end() || !parseIntText(it->second, days))
        days = 30;
    return static_cast<int>(std::clamp<std::int64_t>(days, 0, 3650));
}

// What the branch's open orders of the variant are still to bring: ordered less received on
// each line, at three decimals, never below 0 (a line received in full brings nothing more).
double onOrder(RequestContext& ctx, const Json& variant, const Json& branch) {
    const Json lines = ctx.db.select(
        "SELECT pl.quantity_ordered AS ordered, pl.quantity_received AS received "
        "FROM purchase_order_lines pl JOIN purchase_orders po ON po.id = pl.purchase_order_id "
        "WHERE pl.product_variant_id = ? AND po.tenant_id = ? AND po.branch_id = ? AND po.is_deleted = 0 "
        "AND po.status <> 'received'",
        Json::array({variant, ctx.tenantId(), branch}));
    double total = 0;
    for (const Json& line : lines)
        total += std::max(
            roundPlaces(3, toDouble(line["ordered"])) - roundPlaces(3, toDouble(line["received"])), 0.0);
    return roundPlaces(3, total);
}

}  // namespace

Json StockAlertController::reorder(RequestContext& ctx) {
    const Json branch = ctx.branchId();
    Json out = Json::array();
    // Stock is kept per branch: a user without one has nothing to reorder.
    if (branch.is_null())
        return Json{{"data", out}};
    const std::int64_t tenant = ctx.tenantId();
    const Json rows = ctx.db.select(
        "SELECT v.id AS variant_id, v.barcode AS barcode, p.name AS product, l.quantity_on_hand AS on_hand, "
        "l.reorder_level AS reorder_level, v.cost_price AS cost_price FROM stock_levels l "
        "JOIN product_variants v ON v.id = l.product_variant_id JOIN products p ON p.id = v.product_id "
        "WHERE p.tenant_id = ? AND p.is_deleted = 0 AND v.is_deleted = 0 AND l.branch_id = ? "
        "AND l.reorder_level > 0 AND " +
            lowStockCondition("l", "p") + " ORDER BY (l.quantity_on_hand * 1.0 / l.reorder_level), p.name",
        Json::array({tenant, branch}));
    for (const Json& row : rows) {
        const double onHand = toDouble(row["on_hand"]);
        const double level = toDouble(row["reorder_level"]);
        // Up to twice the reorder level, at least one unit. Rounded to three decimals first so
        // that float noise (2 x 2.2 - 1.4 = 3.0000000000000004) never orders a unit too many.
        const double wanted = std::max(2 * level - onHand, 1.0);
        const auto suggested = static_cast<std::int64_t>(std::ceil(roundPlaces(3, wanted)));
        const Json last = ctx.db.selectOne(
            "SELECT po.supplier_id AS supplier_id, s.name AS supplier, pl.unit_cost AS unit_cost "
            "FROM purchase_order_lines pl JOIN purchase_orders po ON po.id = pl.purchase_order_id "
            "LEFT JOIN suppliers s ON s.id = po.supplier_id "
            "WHERE pl.product_variant_id = ? AND po.tenant_id = ? ORDER BY po.id DESC LIMIT 1",
            Json::array({row["variant_id"], tenant}));
        // What open orders still bring is taken off the suggestion, so drafting orders twice
        // never orders the same goods twice.
        const double coming = onOrder(ctx, row["variant_id"], branch);
        const double left = roundPlaces(3, static_cast<double>(suggested) - coming);
        const std::int64_t toOrder = left > 0 ? static_cast<std::int64_t>(std::ceil(left)) : 0;
        // A new order starts at the last purchase's cost; an item never bought (or last drafted
        // at 0) starts at its cost price, so its goods are never booked as worth nothing.
        const double lastCost = last.is_null() ? 0.0 : toDouble(last["unit_cost"]);
        const double orderCost = lastCost > 0 ? lastCost : std::max(toDouble(row["cost_price"]), 0.0);
        out.push_back(Json{{"variant_id", row["variant_id"]},
                           {"product", row["product"]},
                           {"barcode", row["barcode"]},
                           {"on_hand", onHand},
                           {"reorder_level", level},
                           {"suggested", suggested},
                           {"supplier_id", last.is_null() ? Json(nullptr) : last["supplier_id"]},
                           {"supplier", last.is_null() ? Json(nullptr) : last["supplier"]},
                           {"unit_cost", last.is_null() ? Json(nullptr) : Json(toDouble(last["unit_cost"]))},
                           {"on_order", coming},
                           {"to_order", toOrder},
                           {"order_cost", orderCost}});
    }
    return Json{{"data", std::move(out)}};
}

Json StockAlertController::expiry(RequestContext& ctx) {
    const int days = windowDays(ctx);
    // Days left count the shop's calendar days from its own today.
    const std::string today = localToday();
    // Expiry dates are stored with a time part ("yyyy-MM-dd 00:00:00") or without; comparing
    // with the day after the window keeps a batch that expires on its last day either way.
    const std::string after = addDays(today, days + 1);
    const Json rows = ctx.db.select(
        "SELECT b.id AS batch_id, b.batch_number AS batch_number, b.expiry_date AS expiry_date, "
        "b.quantity_remaining AS quantity_remaining, b.unit_cost AS unit_cost, p.name AS product, "
        "v.barcode AS barcode, s.name AS supplier FROM stock_batches b "
        "JOIN product_variants v ON v.id = b.product_variant_id JOIN products p ON p.id = v.product_id "
        "LEFT JOIN suppliers s ON s.id = b.supplier_id "
        "WHERE p.tenant_id = ? AND b.is_deleted = 0 AND b.quantity_remaining > 0 AND b.expiry_date IS NOT "
        "NULL "
        "AND b.expiry_date < ? ORDER BY b.expiry_date, p.name",
        Json::array({ctx.tenantId(), after}));
    Json out = Json::array();
    int expiredCount = 0, expiringCount = 0;
    double expiredValue = 0, expiringValue = 0;
    for (const Json& row : rows) {
        const std::string stored = asText(row["expiry_date"]);
        // Counted in calendar days, so a daylight-saving change never loses a day.
        const std::string day = stored.substr(0, 10);
        const long long daysLeft = isDayText(day) ? daysBetween(today, day) : 0;
        const bool expired = daysLeft < 0;
        const double quantity = toDouble(row["quantity_remaining"]);
        const double value = roundMoney(quantity * toDouble(row["unit_cost"]));
        (expired ? expiredCount : expiringCount) += 1;
        (expired ? expiredValue : expiringValue) += value;
        out.push_back(Json{{"batch_id", row["batch_id"]},
                           {"product", row["product"]},
                           {"barcode", row["barcode"]},
                           {"batch_number", row["batch_number"]},
                           {"supplier", row["supplier"]},
                           {"expiry_date", stored.substr(0, 10)},
                           {"days_left", daysLeft},
                           {"expired", expired},
                           {"quantity", quantity},
                           {"value", value}});
    }
    return Json{{"data", std::move(out)},
                {"totals", Json{{"expired_count", expiredCount},
                                {"expiring_count", expiringCount},
                                {"expired_value", roundMoney(expiredValue)},
                                {"expiring_value", roundMoney(expiringValue)}}},
                {"days", days}};
}

}  // namespace mw
