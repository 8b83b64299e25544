/*
 * Answers the shop's report requests: the dashboard, sales, purchases, stock, profit, cashiers,
 * payments and the audit log. A ranged report takes its bounds from the request as [from, before),
 * has the database or the kept sums total the rows for the caller's tenant, and then orders,
 * rounds and packs them into a reply that repeats the range. Product reports walk the summed lines
 * once by name, filling vectors that share an index, and sort indexes rather than rows. The
 * dashboard combines figures of its own and narrows the sales ones to the caller when they lack
 * the reports permission.
 */
#include "backend/catalog/reports/ReportController.h"

#include "backend/catalog/products/LowStock.h"
#include "backend/catalog/reports/KeptSums.h"
#include "backend/catalog/reports/ReportDateRange.h"
#include "backend/catalog/reports/SaleLineTotals.h"
#include "backend/catalog/reports/StockReportRows.h"
#include "core/api/RequestContext.h"
#include "core/api/casts/CastRow.h"
#include "core/db/Db.h"
#include "core/db/LikePattern.h"
#include "core/values/LocalDays.h"
#include "core/values/Numbers.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace mw {

namespace {

// The order matters: a statement using these must have its placeholders as tenant, then inclusive
// start, then exclusive end.
Json rangeParams(RequestContext& ctx, const ReportDateRange& range) {
    return Json::array({ctx.tenantId(), range.fromStart(), range.toBefore()});
}

// A reply object built in place, each value moved in once. The initializer-list form of Json
// copies every value, and an ordered map that grows copies its entries again (their keys are
// const, so they cannot move): a year's 50,000 rows were copied twice on their way out.
class ReplyObject {
  public:
    // The count reserved should cover every add that follows; a larger object still comes out
    // right, but growing it brings back the copying.
    explicit ReplyObject(std::size_t fields) { map().reserve(fields); }
    ReplyObject& add(const char* key, Json value) {
        // Appends without looking for the key, so a key added twice would stand twice in the
        // reply.
        map().emplace_back(key, std::move(value));
        return *this;
    }
    // Must be the last call, since the object is moved out and the builder no longer holds one to
    // add to.
    Json take() { return std::move(json_); }

  private:
    Json::object_t& map() { return json_.get_ref<Json::object_t&>(); }
    Json json_ = Json::object();
};

Json rangeReply(Json rows, const ReportDateRange& range) {
    return ReplyObject(3)
        .add("data", std::move(rows))
        .add("from", range.replyFrom())
        .add("to", range.replyTo())
        .take();
}

// Largest first; rows with equal numbers keep the statement's order.
void sortByDescending(Json& rows, const char* key) {
    // Every row must have the key: reading a missing one from a const Json is undefined.
    std::stable_sort(rows.begin(), rows.end(),
                     [key](const Json& a, const Json& b) { return toDouble(a[key]) > toDouble(b[key]); });
}

// {"id", "name"} of a user, or null; looked up once per id.
class UserNames {
  public:
    explicit UserNames(Db& db) : db_(db) {}
    Json of(const Json& id) {
        if (id.is_null())
            return nullptr;
        // Serves one request's rows: the cache lives as long as this object, so a name changed
        // later is read afresh by the next request.
        const std::int64_t key = toInt(id);
        const auto it = seen_.find(key);
        if (it != seen_.end())
            return it->second;
        Json row = db_.selectOne("SELECT id, name FROM users WHERE id = ?", Json::array({key}));
        Json out = row.is_null() ? Json(nullptr) : Json{{"id", row["id"]}, {"name", row["name"]}};
        // A user that was not found is kept as null too, so an id whose user is gone costs one
        // query, not one per row.
        seen_.emplace(key, out);
        return out;
    }

  private:
    Db& db_;
    std::unordered_map<std::int64_t, Json> seen_;
};

}  // namespace

Json ReportController::dashboard(RequestContext& ctx) {
    // The shop's own calendar days: a sale at 23:30 local time is today's, whatever the UTC date.
    const std::string todayDay = localToday();
    const std::string today = localDayStart(todayDay);
    // Used as an exclusive bound, so a sale exactly at this stamp is not today's.
    const std::string tomorrow = localDayEnd(todayDay);
    const std::int64_t tenant = ctx.tenantId();
    const bool shop = ctx.authUser().can("reports.view");
    // A cashier without the reports sees the figures of their own sales only.
    std::string own;
    Json ownParam = Json::array();
    if (!shop) {
        // This text goes at the end of a WHERE clause, so its placeholder is the statement's last.
        // params appends the matching value last for the same reason; for a caller with the
        // permission both add nothing.
        own = " AND s.cashier_id = ?";
        ownParam.push_back(ctx.userId());
    }
    const auto params = [&](Json first) {
        for (const Json& p : ownParam)
            first.push_back(p);
        return first;
    };

    // An aggregate without GROUP BY gives one row even on a day without sales, and COALESCE makes
    // its total 0 instead of null.
    const Json todays = ctx.db.selectOne(
        "SELECT COUNT(*) AS transactions, COALESCE(SUM(s.grand_total), 0) AS total FROM sales s "
        "WHERE s.tenant_id = ? AND s.is_deleted = 0 AND s.sale_type = 'sale' AND s.sale_date >= ? "
        "AND s.sale_date < ?" +
            own,
        params(Json::array({tenant, today, tomorrow})));

    // Every branch's levels; deleted products still hold stock.
    const Json lowStock = ctx.db.scalar(
        "SELECT COUNT(*) FROM stock_levels l JOIN product_variants pv ON pv.id = l.product_variant_id "
        "JOIN products p ON p.id = pv.product_id "
        "WHERE p.tenant_id = ? AND " +
            lowStockCondition("l", "p"),
        Json::array({tenant}));

    // Stays an empty list for a caller without the reports permission, so the key is in the reply
    // either way.
    Json topSellers = Json::array();
    if (shop) {
        // Every sale the shop ever made: the heaviest figure of the page.
        SaleLineTotals::Lines lines;
        keptsums::addAllTimeSaleLines(ctx.db, tenant, lines);
        std::vector<std::string> names;
        std::vector<SaleLineTotals::Sum> quantities;
        std::vector<double> units;
        // The three vectors are filled in step, so one index means the same product in each. The
        // doubles serve only for ordering; the reply takes its units from the sums themselves.
        lines.eachProductByName(ctx.db, [&](std::string& name, const SaleLineTotals::Figures& figures) {
            names.push_back(std::move(name));
            quantities.push_back(figures.quantity);
            units.push_back(figures.quantity.real());
        });
        const auto order = SaleLineTotals::largestFirst(units);
        for (std::size_t i = 0; i < order.size() && i < 5; ++i) {
            topSellers.push_back(
                Json{{"name", names[order[i]]}, {"units_sold", quantities[order[i]].value()}});
        }
    }

    // Each sale falls in the local day whose bounds hold its stored UTC time; the CASE gives
    // the day's place in the week (0 oldest), so the grouping needs no conversion per row.
    std::vector<std::string> days;
    Json weekParams = Json::array();
    std::string dayOfSale = "CASE";
    // Oldest first: days[0] is six days ago and days[6] is today.
    for (int n = 6; n >= 0; --n)
        days.push_back(addDays(todayDay, -n));
    // Each bound is the start of the next day, and CASE takes the first that matches, so they must
    // ascend. With today 10 March, days[0] is 4 March; a sale on 6 March is not before the start
    // of the 5th or the 6th but is before that of the 7th (i = 3), giving 2, and days[2] is 6
    // March. Today's sales pass all six bounds and reach ELSE.
    for (std::size_t i = 1; i < days.size(); ++i) {
        dayOfSale += " WHEN s.sale_date < ? THEN " + std::to_string(i - 1);
        weekParams.push_back(localDayStart(days[i]));
    }
    dayOfSale += " ELSE 6 END";
    // Values bind in the order their placeholders stand in the text: the six bounds of the CASE in
    // the SELECT list come first, then tenant, start and end of the WHERE, then the cashier if
    // there is one.
    weekParams.push_back(tenant);
    weekParams.push_back(localDayStart(days.front()));
    weekParams.push_back(tomorrow);
    // GROUP BY gives no row for a day without sales, so those days keep the 0 set here.
    std::vector<double> byDay(days.size(), 0.0);
    for (const Json& row :
         ctx.db.select("SELECT " + dayOfSale +
                           " AS day, SUM(s.grand_total) AS total FROM sales s "
                           "WHERE s.tenant_id = ? AND s.is_deleted = 0 AND s.sale_type = 'sale' "
                           "AND s.sale_date >= ? AND s.sale_date < ?" +
                           own + " GROUP BY day",
                       params(std::move(weekParams)))) {
        const std::int64_t day = toInt(row["day"]);
        if (day >= 0 && day < static_cast<std::int64_t>(byDay.size()))
            byDay[static_cast<std::size_t>(day)] = toDouble(row["total"]);
    }
    Json lastDays = Json::array();
    for (std::size_t i = 0; i < days.size(); ++i)
        lastDays.push_back(Json{{"date", days[i]}, {"total", byDay[i]}});

    // Null, not 0, tells a caller without the permission that the figure is withheld rather than
    // nil.
    Json todaysProfit = nullptr;
    if (shop) {
        // Unlike the sales total above, this condition does not filter on sale type, so the day's
        // returns are read as well.
        const SaleLineTotals::Figures lines = SaleLineTotals::overall(
            ctx.db, "s.tenant_id = ? AND s.is_deleted = 0 AND s.sale_date >= ? AND s.sale_date < ?",
            Json::array({tenant, today, tomorrow}), true);
        // Rounded once, after the subtraction, whereas the profit report rounds each product
        // first; the two can differ slightly for the same day.
        todaysProfit = roundMoney(lines.exTax.real() - lines.cost.real());
    }

    return Json{{"todays_profit", todaysProfit},
                {"scope", shop ? "shop" : "own"},
                {"last_7_days", std::move(lastDays)},
                {"todays_sales_total", toDouble(todays["total"])},
                {"todays_transactions", toInt(todays["transactions"])},
                {"low_stock_items", toInt(lowStock)},
                {"top_sellers", std::move(topSellers)}};
}

Json ReportController::sales(RequestContext& ctx) {
    const ReportDateRange range = reportDateRange(ctx);
    SaleLineTotals::Lines lines;
    // The false leaves returns out, so these are gross sales; the profit report passes true and
    // nets them.
    keptsums::addRangeLines(ctx.db, ctx.tenantId(), range.fromStart(), range.toBefore(), false, lines);
    // The values first, in the products' order, then the rows in the reply's: reading the
    // products' figures in the reply's order would miss the cache on nearly every one.
    struct Values {
        std::string name;
        Json quantity, revenue, cost;
    };
    std::vector<Values> values;
    std::vector<double> revenues;
    lines.eachProductByName(ctx.db, [&](std::string& name, const SaleLineTotals::Figures& figures) {
        // Both vectors grow together, so an index from largestFirst over revenues finds its
        // product in values.
        revenues.push_back(figures.lineTotal.real());
        values.push_back(Values{std::move(name), figures.quantity.value(), figures.lineTotal.value(),
                                figures.cost.value()});
    });
    Json rows = Json::array();
    auto& list = rows.get_ref<Json::array_t&>();
    list.reserve(values.size());
    for (const std::uint32_t at : SaleLineTotals::largestFirst(revenues)) {
        // Each index comes up once, which is why the row's values can be moved out of the vector
        // instead of copied.
        Values& v = values[at];
        list.push_back(ReplyObject(4)
                           .add("name", std::move(v.name))
                           .add("quantity_sold", std::move(v.quantity))
                           .add("revenue", std::move(v.revenue))
                           .add("cost", std::move(v.cost))
                           .take());
    }
    return rangeReply(std::move(rows), range);
}

// total_cost is based on what was ordered, not received: 10 ordered at 2.50 with 4 received counts
// 25. Grouping is by name, so suppliers or products sharing a name fall into one row.
Json ReportController::purchases(RequestContext& ctx) {
    const ReportDateRange range = reportDateRange(ctx);
    // An order counts by the day it was made, whatever has been received since.
    Json rows = ctx.db.select(
        "SELECT su.name AS supplier_name, p.name AS product_name, SUM(pl.quantity_ordered) AS "
        "quantity_ordered, "
        "SUM(pl.quantity_received) AS quantity_received, SUM(pl.quantity_ordered * pl.unit_cost) AS "
        "total_cost "
        "FROM purchase_order_lines pl JOIN purchase_orders po ON po.id = pl.purchase_order_id "
        "JOIN suppliers su ON su.id = po.supplier_id JOIN product_variants pv ON pv.id = "
        "pl.product_variant_id "
        "JOIN products p ON p.id = pv.product_id "
        "WHERE po.tenant_id = ? AND po.is_deleted = 0 AND po.created_at >= ? AND po.created_at < ? "
        "GROUP BY su.name, p.name ORDER BY total_cost DESC",
        rangeParams(ctx, range));
    return rangeReply(std::move(rows), range);
}

// Takes no date range, so the reply has no from and to.
Json ReportController::stock(RequestContext& ctx) {
    return Json{{"data", StockReportRows::rows(ctx.db, ctx.tenantId())}};
}

Json ReportController::profit(RequestContext& ctx) {
    const ReportDateRange range = reportDateRange(ctx);
    struct Row {
        std::string name;
        double quantity, revenue, cost, profit;
    };
    std::vector<Row> rows;
    double revenueSum = 0, costSum = 0, profitSum = 0;
    SaleLineTotals::Lines lines;
    // With returns negative, a product returned more than it sold in the range has negative
    // quantity and revenue.
    keptsums::addRangeLines(ctx.db, ctx.tenantId(), range.fromStart(), range.toBefore(), true, lines);
    std::vector<double> profits;
    lines.eachProductByName(ctx.db, [&](std::string& name, const SaleLineTotals::Figures& figures) {
        // Rounded per product before summing, so that the totals equal the sum of the rows shown.
        // At two decimals, two products of 10.004 each show 10.00 and total 20.00, where the
        // unrounded sum would give 20.01. Profit is likewise taken from the rounded figures, so
        // each row adds up.
        const double revenue = roundMoney(figures.exTax.real());
        const double cost = roundMoney(figures.cost.real());
        const double profit = roundMoney(revenue - cost);
        revenueSum += revenue;
        costSum += cost;
        profitSum += profit;
        rows.push_back(Row{std::move(name), figures.quantity.real(), revenue, cost, profit});
        profits.push_back(profit);
    });
    // Largest profit first; equal profits keep the order of the names.
    Json data = Json::array();
    auto& list = data.get_ref<Json::array_t&>();
    list.reserve(rows.size());
    for (const std::uint32_t at : SaleLineTotals::largestFirst(profits)) {
        Row& r = rows[at];
        list.push_back(ReplyObject(6)
                           .add("name", std::move(r.name))
                           .add("quantity", r.quantity)
                           .add("revenue", r.revenue)
                           .add("cost", r.cost)
                           .add("profit", r.profit)
                           .add("margin", marginOf(r.profit, r.revenue))
                           .take());
    }
    // The parts are already rounded; rounding again clears the tiny binary error that adding many
    // doubles leaves. The total margin is computed from these totals, not averaged over rows:
    // profits of 20 on 100 and 30 on 300 give 12.5, not 15.
    const double totalRevenue = roundMoney(revenueSum);
    const double totalProfit = roundMoney(profitSum);
    return ReplyObject(4)
        .add("data", std::move(data))
        .add("totals", Json{{"revenue", totalRevenue},
                            {"cost", roundMoney(costSum)},
                            {"profit", totalProfit},
                            {"margin", marginOf(totalProfit, totalRevenue)}})
        .add("from", range.replyFrom())
        .add("to", range.replyTo())
        .take();
}

Json ReportController::cashiers(RequestContext& ctx) {
    const ReportDateRange range = reportDateRange(ctx);
    const auto byCashier =
        keptsums::cashiersInRange(ctx.db, ctx.tenantId(), range.fromStart(), range.toBefore());
    // Cashiers by id, as their names are; one whose user is gone is left out.
    std::string ids = "[";
    for (const auto& entry : byCashier) {
        // Anything beyond the opening bracket means an id is already there and a comma is due.
        if (ids.size() > 1)
            ids += ',';
        ids += std::to_string(entry.first);
    }
    ids += ']';
    std::unordered_map<std::int64_t, Json> names;
    // The ids go in as one JSON text such as "[3,7]" that json_each unfolds, so the statement has
    // a single placeholder however many cashiers there are. With none, "[]" matches no user.
    for (const Json& row : ctx.db.select(
             "SELECT id, name FROM users WHERE id IN (SELECT value FROM json_each(?))", Json::array({ids})))
        names.emplace(toInt(row["id"]), row["name"]);
    Json rows = Json::array();
    for (const auto& [id, c] : byCashier) {
        const auto name = names.find(id);
        if (name == names.end())
            continue;
        const double salesTotal = c.salesTotal.real();
        const double returnsTotal = c.returnsTotal.real();
        // Returns are subtracted here, and the average covers sales alone: 300 over 4 sales with
        // 50 returned gives a net of 250 and an average of 75. A cashier with no sales gets an
        // average of 0 instead of a division by zero.
        rows.push_back(
            Json{{"name", name->second},
                 {"sales_count", c.salesCount},
                 {"sales_total", roundMoney(salesTotal)},
                 {"returns_count", c.returnsCount},
                 {"returns_total", roundMoney(returnsTotal)},
                 {"net", roundMoney(salesTotal - returnsTotal)},
                 {"discounts", roundMoney(c.discounts.real())},
                 {"average_sale", c.salesCount < 1 ? 0.0 : roundMoney(salesTotal / c.salesCount)}});
    }
    // The rows were added in ascending cashier id, so equal nets stay in that order.
    sortByDescending(rows, "net");
    return rangeReply(std::move(rows), range);
}

Json ReportController::payments(RequestContext& ctx) {
    const ReportDateRange range = reportDateRange(ctx);
    Json rows = Json::array();
    for (const auto& [method, m] :
         keptsums::paymentsInRange(ctx.db, ctx.tenantId(), range.fromStart(), range.toBefore())) {
        rows.push_back(
            Json{{"method", method}, {"payments", m.payments}, {"total", roundMoney(m.total.real())}});
    }
    // Methods come from the map in text order, which is what equal totals keep.
    sortByDescending(rows, "total");
    return rangeReply(std::move(rows), range);
}

Json ReportController::audit(RequestContext& ctx) {
    std::string condition = "tenant_id = ?";
    Json params = Json::array({ctx.tenantId()});
    // The action is a prefix ("sale." lists every sale action), matched literally: "%" and "_"
    // in it are the characters themselves, not wildcards.
    if (const auto it = ctx.request.query.find("action");
        it != ctx.request.query.end() && it->second.find_first_not_of(" \t\r\n\f\v") != std::string::npos) {
        // A missing or blank action adds no condition and lists everything. The SQL needs one
        // backslash as its escape character, written doubled in C++. The value is pushed after the
        // tenant to match the placeholders.
        condition += " AND action LIKE ? ESCAPE '\\'";
        params.push_back(likeLiteralPrefix(ctx.db, it->second));
    }
    // One cache for both columns, so someone who appears as user and as approver is looked up
    // once.
    UserNames users(ctx.db);
    Json rows = Json::array();
    // Newest first and capped at 200, so older entries are reached only by narrowing the action.
    for (const Json& row : ctx.db.select(
             "SELECT * FROM audit_logs WHERE " + condition + " ORDER BY id DESC LIMIT 200", params)) {
        Json out = castRow("audit_logs", row);
        // Added beside the row's own columns; null when the entry has no such id or the user is
        // gone.
        out["user"] = users.of(row["user_id"]);
        out["approver"] = users.of(row["approver_id"]);
        rows.push_back(std::move(out));
    }
    return Json{{"data", std::move(rows)}};
}

// A percentage to one decimal: 10 of 30 gives 33.3. With zero revenue there is no margin to state,
// so it is null, which also avoids dividing by zero.
Json marginOf(double part, double revenue) {
    return revenue == 0 ? Json(nullptr) : Json(roundPlaces(1, part / revenue * 100));
}

}  // namespace mw
