/*
 * Tests the shop reports by inserting sales, purchase orders and stock rows and comparing the JSON
 * answered under /reports/ with figures worked out by hand or by SQL. RangeReports lays down one
 * small set of trade in SetUp, and its tests read it back through report(), adding rows of their
 * own or another clock or time zone where a case needs them. Sales just outside the range, a
 * deleted sale and another tenant's sale stand beside the counted ones, so a missing filter
 * changes a total. LargeCatalogueReports starts without that trade and checks thousands of
 * generated sales against a direct GROUP BY.
 */
#include "ReportsFixture.h"

#include "core/values/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using mw::Json;

namespace {

// Two days of trade, 2025-03-05 and 2025-03-06, by three cashiers, with one return; around
// them sales that no range report of those days may count.
class RangeReports : public mwtest::ReportsFixture {
  protected:
    // The base SetUp comes first because the calls after it use the shop, the owner and the
    // database it prepares. Changing a sale here changes expected figures in many of the tests
    // below, since they share these rows.
    void SetUp() override {
        ReportsFixture::SetUp();
        tea = variant("Tea", 4, 0, Json{{"sku", "T-1"}, {"barcode", "111"}});
        cake = variant("Cake", 2.5);
        soap = variant("Soap", 6);
        mug = variant("Mug", 3);
        userWith(owner, "cal", Json{"pos.sell"});
        userWith(owner, "ret", Json{"pos.return"});
        cal = idOf("cal");
        ret = idOf("ret");

        // A line holds variant, quantity, line total with tax, and tax. Tea is 2 pieces for 23
        // with 3 of tax, so the sales report shows revenue 23 and the profit report 20. The
        // payments 20 + 8.25 match the line totals 23 + 5.25. No cashier is named, and the sale is
        // reported under the owner. Its time is the first second of the range.
        sale({.at = "2025-03-05 00:00:00",
              .lines = {{tea, 2, 23, 3}, {cake, 1, 5.25, 0.25}},
              .payments = {{"cash", 20}, {"card", 8.25}},
              .discount = 1});
        // Sold in the last second of 5 March UTC, so it belongs to the 5th or the 6th depending on
        // the zone a test sets. The zone tests rely on that.
        sale({.at = "2025-03-05 23:59:59",
              .lines = {{soap, 3, 30}},
              .payments = {{"card", 30}},
              .cashier = cal,
              .discount = 0.5});
        sale({.at = "2025-03-06 12:00:00",
              .lines = {{mug, 1, 10}},
              .payments = {{"cash", 10}},
              .cashier = cal});
        // A return of one soap and the mug; its refund is no payment taken.
        sale({.at = "2025-03-06 13:00:00",
              .lines = {{soap, 1, 10}, {mug, 1, 10}},
              .payments = {{"cash", 20}},
              .type = "return",
              .cashier = ret});

        // These two sales miss the range by one second before and by nothing after: 7 March
        // 00:00:00 is the first moment past it. Their amounts of 100 are large enough that
        // counting either one would change the totals plainly.
        sale({.at = "2025-03-04 23:59:59", .lines = {{tea, 10, 100}}, .payments = {{"cash", 100}}});
        sale({.at = "2025-03-07 00:00:00", .lines = {{tea, 10, 100}}, .payments = {{"cash", 100}}});
        // Lies inside the range and is kept out by its deleted mark alone.
        sale({.at = "2025-03-05 10:00:00",
              .lines = {{tea, 10, 100}},
              .payments = {{"cash", 100}},
              .deleted = 1});
        // Also inside the range, but it belongs to the other tenant, with a variant of that
        // tenant.
        sale({.at = "2025-03-05 10:00:00",
              .lines = {{variant("Theirs", 1, otherTenant), 10, 100}},
              .payments = {{"cash", 100}},
              .shop = otherTenant});
    }
    // Without a query the two days of the fixture are asked for. Passing an empty string sends no
    // range at all, which is how the tests reach the default dates.
    Json report(const std::string& name, const std::string& query = "?from=2025-03-05&to=2025-03-06") {
        return asOwner("GET", "/reports/" + name + query);
    }

    std::int64_t tea = 0, cake = 0, soap = 0, mug = 0, cal = 0, ret = 0;
};

TEST_F(RangeReports, SalesCountSalesOnlyByProduct) {
    // Rows come by falling revenue, tax included, and the return is ignored: soap stays at 3 sold
    // for 30 although one came back. Cost is quantity times the variant's cost, here 3 * 6 = 18.
    const Json r = report("sales");
    EXPECT_EQ(r["from"], "2025-03-05T00:00:00.000000Z");
    // The last day is included whole, up to its last microsecond.
    EXPECT_EQ(r["to"], "2025-03-06T23:59:59.999999Z");
    EXPECT_EQ(r["data"], (Json{
                             Json{{"name", "Soap"}, {"quantity_sold", 3}, {"revenue", 30}, {"cost", 18}},
                             Json{{"name", "Tea"}, {"quantity_sold", 2}, {"revenue", 23}, {"cost", 8}},
                             Json{{"name", "Mug"}, {"quantity_sold", 1}, {"revenue", 10}, {"cost", 3}},
                             Json{{"name", "Cake"}, {"quantity_sold", 1}, {"revenue", 5.25}, {"cost", 2.5}},
                         }));
}

TEST_F(RangeReports, ProfitNetsReturnsPerProductWithTotals) {
    // Revenue here is without tax and returns are subtracted, so cake gives 5.25 - 0.25 = 5 and
    // soap 30 - 10 = 20. Margin is profit as a percentage of revenue, for tea 12 / 20 = 60. Rows
    // come by falling profit. The mug nets to zero yet keeps its row, with a null margin because
    // there is no revenue to divide by. Comparing dumped text also pins the member order and the
    // number type: 2 and 2.0 are equal as JSON values but print differently.
    const Json r = report("profit");
    // Soap: 3 sold and 1 returned at 10 each and cost 6; the mug sold and came back.
    EXPECT_EQ(r["data"].dump(), Json({
                                         Json{{"name", "Tea"},
                                              {"quantity", 2.0},
                                              {"revenue", 20.0},
                                              {"cost", 8.0},
                                              {"profit", 12.0},
                                              {"margin", 60.0}},
                                         Json{{"name", "Soap"},
                                              {"quantity", 2.0},
                                              {"revenue", 20.0},
                                              {"cost", 12.0},
                                              {"profit", 8.0},
                                              {"margin", 40.0}},
                                         Json{{"name", "Cake"},
                                              {"quantity", 1.0},
                                              {"revenue", 5.0},
                                              {"cost", 2.5},
                                              {"profit", 2.5},
                                              {"margin", 50.0}},
                                         Json{{"name", "Mug"},
                                              {"quantity", 0.0},
                                              {"revenue", 0.0},
                                              {"cost", 0.0},
                                              {"profit", 0.0},
                                              {"margin", nullptr}},
                                     })
                                    .dump());
    // The total margin is worked out from the summed figures, 22.5 / 45 = 50, and is not an
    // average of the row margins.
    EXPECT_EQ(r["totals"].dump(),
              Json({{"revenue", 45.0}, {"cost", 22.5}, {"profit", 22.5}, {"margin", 50.0}}).dump());
    // The reply must keep its members in this order, with the rows first and the totals right
    // after them.
    EXPECT_EQ(r.begin().key(), "data");
    EXPECT_EQ(std::next(r.begin()).key(), "totals");

    // A range without trade still answers with an empty array and zero totals, not with null or
    // missing members; the margin alone is null.
    const Json empty = report("profit", "?from=2024-01-01&to=2024-01-02");
    EXPECT_EQ(empty["data"], Json::array());
    EXPECT_EQ(empty["totals"].dump(),
              Json({{"revenue", 0.0}, {"cost", 0.0}, {"profit", 0.0}, {"margin", nullptr}}).dump());
}

TEST_F(RangeReports, CashiersSetReturnsAgainstSales) {
    // Rows come by falling net, and returns are counted apart from sales. A cashier who took only
    // returns still gets a row, with net 0 - 20 = -20 and an average of 0 instead of a division by
    // zero sales. The discount is reported beside the total and not taken off it: the owner's
    // 28.25 stands next to a discount of 1.
    const Json r = report("cashiers");
    EXPECT_EQ(r["data"].dump(), Json({
                                         Json{{"name", "cal"},
                                              {"sales_count", 2},
                                              {"sales_total", 40.0},
                                              {"returns_count", 0},
                                              {"returns_total", 0.0},
                                              {"net", 40.0},
                                              {"discounts", 0.5},
                                              {"average_sale", 20.0}},
                                         Json{{"name", "Olive Owner"},
                                              {"sales_count", 1},
                                              {"sales_total", 28.25},
                                              {"returns_count", 0},
                                              {"returns_total", 0.0},
                                              {"net", 28.25},
                                              {"discounts", 1.0},
                                              {"average_sale", 28.25}},
                                         Json{{"name", "ret"},
                                              {"sales_count", 0},
                                              {"sales_total", 0.0},
                                              {"returns_count", 1},
                                              {"returns_total", 20.0},
                                              {"net", -20.0},
                                              {"discounts", 0.0},
                                              {"average_sale", 0.0}},
                                     })
                                    .dump());
}

TEST_F(RangeReports, PaymentsOfSalesByMethod) {
    // Card is 8.25 + 30 and cash 20 + 10. The 20 in cash paid out for the return would make cash
    // 50 and put it first if it were counted.
    EXPECT_EQ(report("payments")["data"].dump(),
              Json({Json{{"method", "card"}, {"payments", 2}, {"total", 38.25}},
                    Json{{"method", "cash"}, {"payments", 2}, {"total", 30.0}}})
                  .dump());
    // Equal totals keep the order the database grouped them in; the average is rounded.
    sale({.at = "2025-03-10 09:00:00",
          .lines = {{tea, 1, 10}},
          .payments = {{"mobile_wallet", 5}, {"bank", 5}}});
    // These sales carry no payments, so they add nothing to the payments report, while the
    // cashiers report still counts their totals.
    sale({.at = "2025-03-10 09:00:00", .lines = {{tea, 1, 0.01}}, .cashier = cal});
    sale({.at = "2025-03-10 09:00:00", .lines = {{tea, 1, 0.01}}, .cashier = cal});
    EXPECT_EQ(report("payments", "?from=2025-03-10&to=2025-03-10")["data"],
              (Json{Json{{"method", "bank"}, {"payments", 1}, {"total", 5.0}},
                    Json{{"method", "mobile_wallet"}, {"payments", 1}, {"total", 5.0}}}));
    // Brings cal to three sales worth 0.01 + 0.01 + 0.02, an average that does not come out in
    // whole cents.
    sale({.at = "2025-03-10 09:00:00", .lines = {{tea, 1, 0.02}}, .cashier = cal});
    const Json cashiers = report("cashiers", "?from=2025-03-10&to=2025-03-10")["data"];
    ASSERT_EQ(cashiers.size(), 2u);
    EXPECT_EQ(cashiers[1]["name"], "cal");
    EXPECT_EQ(cashiers[1]["average_sale"], 0.01);  // 0.04 / 3
}

// Orders are placed in the range by created_at and summed per supplier and product.
TEST_F(RangeReports, PurchasesByOrderDate) {
    const auto acme = db->insert("suppliers", Json{{"tenant_id", tenant}, {"name", "Acme"}});
    const auto globex = db->insert("suppliers", Json{{"tenant_id", tenant}, {"name", "Globex"}});
    const auto theirs = db->insert("suppliers", Json{{"tenant_id", otherTenant}, {"name", "Theirs"}});
    int numbers = 0;
    // Inserts one order with its lines, each given as variant, quantity ordered, quantity received
    // and unit cost. A shop of 0 means the fixture's own tenant and branch; another value puts the
    // order in that tenant, at otherBranch.
    const auto order = [&](std::int64_t supplier, const std::string& at, const Json& lines, int deleted = 0,
                           std::int64_t shop = 0) {
        const auto id = db->insert("purchase_orders", Json{{"tenant_id", shop ? shop : tenant},
                                                           {"branch_id", shop ? otherBranch : branch},
                                                           {"supplier_id", supplier},
                                                           {"po_number", "PO-" + std::to_string(++numbers)},
                                                           {"status", "ordered"},
                                                           {"created_by", ownerId},
                                                           {"is_deleted", deleted},
                                                           {"created_at", at}});
        for (const Json& l : lines) {
            db->insert("purchase_order_lines", Json{{"purchase_order_id", id},
                                                    {"product_variant_id", l[0]},
                                                    {"quantity_ordered", l[1]},
                                                    {"quantity_received", l[2]},
                                                    {"unit_cost", l[3]}});
        }
    };
    // These two orders sit on the first and last second of the range, and their tea merges into
    // one row: 10 + 5 ordered, cost 10 * 2 + 5 * 2.5 = 32.5. Cost follows the quantity ordered,
    // since the 4 received would give only 8 for the first order.
    order(acme, "2025-03-05 00:00:00", Json{Json{tea, 10, 4, 2}, Json{cake, 5, 5, 1}});
    order(acme, "2025-03-06 23:59:59", Json{Json{tea, 5, 0, 2.5}});
    order(globex, "2025-03-06 09:00:00", Json{Json{tea, 1, 0, 50}});
    // The next three must stay out: one a second too late, one deleted, one of the other tenant.
    // That last order lists this shop's own tea, so it has to be left out by whose order it is,
    // not by its product.
    order(acme, "2025-03-07 00:00:00", Json{Json{tea, 100, 0, 1}});
    order(acme, "2025-03-05 09:00:00", Json{Json{tea, 100, 0, 1}}, 1);
    order(theirs, "2025-03-05 09:00:00", Json{Json{tea, 100, 0, 1}}, 0, otherTenant);

    // Rows come by falling total cost across suppliers, so Acme's two products follow Globex
    // although Acme has the larger sum of 37.5 only for both together against 50.
    EXPECT_EQ(report("purchases")["data"], (Json{
                                               Json{{"supplier_name", "Globex"},
                                                    {"product_name", "Tea"},
                                                    {"quantity_ordered", 1},
                                                    {"quantity_received", 0},
                                                    {"total_cost", 50}},
                                               Json{{"supplier_name", "Acme"},
                                                    {"product_name", "Tea"},
                                                    {"quantity_ordered", 15},
                                                    {"quantity_received", 4},
                                                    {"total_cost", 32.5}},
                                               Json{{"supplier_name", "Acme"},
                                                    {"product_name", "Cake"},
                                                    {"quantity_ordered", 5},
                                                    {"quantity_received", 5},
                                                    {"total_cost", 5}},
                                           }));
}

TEST_F(RangeReports, StockListsEveryLevelOfTheShop) {
    const auto second = db->insert("branches", Json{{"tenant_id", tenant}, {"name", "Second"}});
    // Writes a level straight into the table, so a test can set values such as a negative quantity
    // without any trade behind them.
    const auto level = [&](std::int64_t v, double onHand, double reorder, std::int64_t at) {
        db->insert("stock_levels", Json{{"branch_id", at},
                                        {"product_variant_id", v},
                                        {"quantity_on_hand", onHand},
                                        {"reorder_level", reorder}});
    };
    const auto old = variant("Old", 1);
    // The product is marked deleted while its stock level stays; the report is expected to go on
    // listing it.
    db->execute("UPDATE products SET is_deleted = 1 WHERE name = 'Old'");
    // A level is low when the quantity on hand is at or below the reorder level. Tea at 5 of 5 is
    // low and at 1 of 0 is not; the mug at 0 of 0 is low, which a strict comparison would miss.
    level(tea, 5, 5, branch);
    level(tea, 1, 0, second);
    level(cake, 10, 2.5, branch);
    level(mug, 0, 0, branch);
    level(old, -1, 0, branch);
    level(variant("Theirs", 1, otherTenant), 0, 5, otherBranch);

    const Json rows = report("stock", "")["data"];
    // Five rows for five own levels: tea appears once per branch, the deleted product is included
    // and the other tenant's level is not. Rows come by product name.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (Json{{"product_name", "Cake"},
                             {"sku", nullptr},
                             {"barcode", nullptr},
                             {"quantity_on_hand", 10},
                             {"reorder_level", 2.5},
                             {"is_low", 0}}));
    EXPECT_EQ(rows[1]["product_name"], "Mug");
    EXPECT_EQ(rows[1]["is_low"], 1);
    EXPECT_EQ(rows[2]["product_name"], "Old");
    EXPECT_EQ(rows[2]["is_low"], 1);
    for (int i : {3, 4}) {
        EXPECT_EQ(rows[i]["product_name"], "Tea");
        EXPECT_EQ(rows[i]["sku"], "T-1");
        EXPECT_EQ(rows[i]["barcode"], "111");
    }
    // The test does not fix which branch's tea comes first, so it adds both flags and expects
    // exactly one low row.
    EXPECT_EQ(rows[3]["is_low"].get<int>() + rows[4]["is_low"].get<int>(), 1);
    EXPECT_FALSE(report("stock", "").contains("from"));
}

TEST_F(RangeReports, RangesFallBackToTheLastThirtyDays) {
    // The clock stands at 2025-03-20 10:00 UTC.
    struct Case {
        std::string query, from, to;
    };
    // Each bound falls back by itself: an unusable to leaves a good from in place. The default
    // from is 30 days before today, not before the given to, so 2025-02-18 stands even beside
    // 2025-03-06. Compact dates and a leading plus are accepted, while 30 February, one-digit
    // months and five-digit years are not. A timestamp counts by the day written in it: 22:00 at
    // -05:00 is already 6 March in UTC but is read as the 5th.
    const Case cases[] = {
        {"", "2025-02-18", "2025-03-20"},
        {"?from=&to=%20", "2025-02-18", "2025-03-20"},
        {"?from=2025-03-05&to=garbage", "2025-03-05", "2025-03-20"},
        {"?from=2025-02-30&to=20250306", "2025-02-18", "2025-03-06"},
        {"?from=2025-03-05T22:00:00-05:00&to=2025-03-05", "2025-03-05", "2025-03-05"},
        {"?from=%FF%FE&to=%00", "2025-02-18", "2025-03-20"},
        {"?from=99999-01-01&to=-2025-03-06", "2025-02-18", "2025-03-20"},
        {"?from=%2B2025-03-05&to=2025-3-6", "2025-03-05", "2025-03-20"},
    };
    for (const auto& c : cases) {
        for (const char* name : {"sales", "purchases", "profit", "cashiers", "payments"}) {
            const Json r = report(name, c.query);
            EXPECT_EQ(r["from"], c.from + "T00:00:00.000000Z") << name << c.query;
            EXPECT_EQ(r["to"], c.to + "T23:59:59.999999Z") << name << c.query;
        }
    }
    // One day counts from its first second to its last; a first day after the last is empty.
    const Json day = report("sales", "?from=2025-03-05&to=2025-03-05")["data"];
    // The 5th has tea, cake and the soap sold in its last second. Soap leads with revenue 30.
    ASSERT_EQ(day.size(), 3u);
    EXPECT_EQ(day[0]["name"], "Soap");
    // Reversed bounds are neither swapped nor replaced by the defaults.
    EXPECT_EQ(report("sales", "?from=2025-03-06&to=2025-03-05")["data"], Json::array());
    EXPECT_EQ(report("cashiers", "?from=2025-03-06&to=2025-03-05")["data"], Json::array());
}

TEST_F(RangeReports, RangesReachEveryDayOfTheCalendarInEveryZone) {
    const std::int64_t pen = variant("Pen", 1);
    // The year 2300 lies beyond 2262, where a 64-bit count of nanoseconds since 1970 runs out. At
    // 10:00 UTC it is 1 January in each of the three zones, so the same one-day query finds the
    // sale in all of them.
    sale({.at = "2300-01-01 10:00:00", .lines = {{pen, 1, 7}}, .payments = {{"cash", 7}}});
    // The last instant of 9999-12-31 there, or the last one a stored time can hold.
    const std::pair<const char*, const char*> zones[] = {{"UTC", "9999-12-31T23:59:59.999999Z"},
                                                         {"Asia/Karachi", "9999-12-31T18:59:59.999999Z"},
                                                         {"America/New_York", "9999-12-31T23:59:59.999999Z"}};
    // In Karachi the last day ends five hours earlier in UTC. In New York it would end in the year
    // 10000, so the bound is cut to the last microsecond of 9999. At the other end, Karachi's
    // 0001-01-01 begins before year 1 in UTC. A bound that wrapped or failed to sort as a stored
    // time would lose rows from the widest range.
    for (const auto& [zoneName, lastInstant] : zones) {
        mwtest::ZoneGuard zone(zoneName);
        for (const char* name : {"sales", "purchases", "profit", "cashiers", "payments", "pnl", "vendors"}) {
            const Json whole = report(name, "?from=0001-01-01&to=9999-12-31");
            // Every sale of the fixture and the pen of the year 2300, nothing more.
            EXPECT_EQ(whole["data"], report(name, "?from=2025-03-01&to=2300-01-01")["data"])
                << name << zoneName;
            // pnl gives its bounds as plain dates, as DaysAreTheShopsLocalDays shows, so the
            // instant expected here does not apply to it.
            if (std::string(name) != "pnl" && std::string(name) != "vendors") {
                EXPECT_EQ(whole["to"], lastInstant) << name << zoneName;
            }
        }
        const Json till2300 = report("payments", "?from=2300-01-01&to=2300-01-01")["data"];
        EXPECT_EQ(till2300, (Json::array({Json{{"method", "cash"}, {"payments", 1}, {"total", 7.0}}})))
            << zoneName;
    }
}

TEST_F(RangeReports, DaysAreTheShopsLocalDays) {
    {
        // In Karachi (UTC+5) 5 March runs from 19:00 UTC on the 4th to 19:00 UTC on the 5th: the
        // tea of 23:59:59 UTC on the 4th is that morning's, the soap of 23:59:59 UTC the 6th's.
        mwtest::ZoneGuard zone("Asia/Karachi");
        clock.set("2025-03-19 20:00:00");  // already 20 March there
        const Json r = report("sales", "?from=2025-03-05&to=2025-03-05");
        EXPECT_EQ(r["from"], "2025-03-04T19:00:00.000000Z");
        EXPECT_EQ(r["to"], "2025-03-05T18:59:59.999999Z");
        // Tea joins the 10 sold at 23:59:59 UTC on the 4th to the 2 sold a second later: 12
        // pieces, 100 + 23 = 123, cost 12 * 4 = 48. The soap has moved to the next local day,
        // which leaves two rows.
        ASSERT_EQ(r["data"].size(), 2u);
        EXPECT_EQ(r["data"][0],
                  (Json{{"name", "Tea"}, {"quantity_sold", 12.0}, {"revenue", 123.0}, {"cost", 48.0}}));
        EXPECT_EQ(r["data"][1]["name"], "Cake");
        // The default range starts from the shop's local date. Taken from the UTC date it would
        // end on the 19th, a day early.
        EXPECT_EQ(report("payments", "")["to"], "2025-03-20T18:59:59.999999Z");
        EXPECT_EQ(report("cashiers", "")["from"], "2025-02-17T19:00:00.000000Z");
        const Json pnl = asOwner("GET", "/reports/pnl");
        EXPECT_EQ(pnl["from"], "2025-02-18");
        EXPECT_EQ(pnl["to"], "2025-03-20");
    }
    {
        // In New York (UTC-5 in early March) the soap of 23:59:59 UTC on the 5th is the 5th's
        // and the tea of 00:00 UTC on the 7th is still the 6th's.
        mwtest::ZoneGuard zone("America/New_York");
        // The local 6 March runs from 05:00 UTC on the 6th to 05:00 UTC on the 7th, which takes in
        // the owner's tea sale of 100. The clock set above still stands, but explicit dates do not
        // depend on it.
        const Json cashiers = report("cashiers", "?from=2025-03-06&to=2025-03-06");
        EXPECT_EQ(cashiers["from"], "2025-03-06T05:00:00.000000Z");
        Json owner;
        // Finds the row by name, so the check does not rest on the order of cashiers. With no
        // match owner stays null and the expectations below fail.
        for (const Json& row : cashiers["data"]) {
            if (row["name"] == "Olive Owner")
                owner = row;
        }
        EXPECT_EQ(owner["sales_count"], 1) << cashiers.dump();
        EXPECT_EQ(owner["sales_total"], 100.0);
        // Cash is absent because the first sale, at 00:00 UTC on the 5th, falls on the evening of
        // the 4th in New York.
        const Json payments = report("payments", "?from=2025-03-05&to=2025-03-05")["data"];
        EXPECT_EQ(payments, (Json::array({Json{{"method", "card"}, {"payments", 1}, {"total", 30.0}}})));
    }
}

TEST_F(RangeReports, ADayAcrossADaylightSavingChange) {
    mwtest::ZoneGuard zone("America/New_York");
    // 9 March 2025 lasted 23 hours there: from 05:00 UTC to 04:00 UTC the next day.
    const std::int64_t pen = variant("Pen", 1);
    // Four sales, one second on each side of both ends of the day. The amounts 1, 2, 4 and 8 make
    // each possible sum unique, so the total tells which were counted: 2 + 4 = 6 is right, while a
    // day taken as 24 hours would also let in the 8 and give 14.
    sale({.at = "2025-03-09 04:59:59", .lines = {{pen, 1, 1}}, .payments = {{"cash", 1}}});
    sale({.at = "2025-03-09 05:00:00", .lines = {{pen, 1, 2}}, .payments = {{"cash", 2}}});
    sale({.at = "2025-03-10 03:59:59", .lines = {{pen, 1, 4}}, .payments = {{"cash", 4}}});
    sale({.at = "2025-03-10 04:00:00", .lines = {{pen, 1, 8}}, .payments = {{"cash", 8}}});
    const Json r = report("payments", "?from=2025-03-09&to=2025-03-09");
    EXPECT_EQ(r["from"], "2025-03-09T05:00:00.000000Z");
    EXPECT_EQ(r["to"], "2025-03-10T03:59:59.999999Z");
    EXPECT_EQ(r["data"], (Json::array({Json{{"method", "cash"}, {"payments", 2}, {"total", 6.0}}})));
    // The pnl report builds its range from the same local day and must agree; its data is one
    // object, not a list of rows.
    const Json pnl = asOwner("GET", "/reports/pnl?from=2025-03-09&to=2025-03-09")["data"];
    EXPECT_EQ(pnl["revenue"], 6.0);
}

}  // namespace

// The per-product figures are summed outside SQL; over a catalogue large enough to grow their
// tables several times they must still match SQLite's own grouping by name: names shared by
// several products, whole and fractional quantities, and returns.
class LargeCatalogueReports : public mwtest::ReportsFixture {};

TEST_F(LargeCatalogueReports, ProfitAndSalesMatchSqlGroupingByName) {
    auto& shop = *this;
    mw::Db& db = *shop.db;
    std::vector<std::int64_t> variants;
    // One transaction around the whole load spares SQLite a commit for each insert.
    db.transaction([&] {
        // Makes 9000 products under 7000 names. Products 1 and 3 are both P1, and 2 and 6 both P2,
        // while P0 belongs to product 0 alone. The costs of a shared name may differ, 1.75 and
        // 4.25 for P1, so cost has to be summed per product before names are merged.
        for (int i = 0; i < 9000; ++i) {
            // Every third name is shared by two products.
            const std::string name = "P" + std::to_string(i % 3 == 0 ? i / 3 : i);
            variants.push_back(shop.variant(name, 0.5 + (i % 7) * 1.25));
        }
        for (int i = 0; i < 12000; ++i) {
            // 7919 shares no factor with 9000, so the first 9000 sales reach each variant once in
            // scattered order, and the other 3000 give some a second sale. The largest product,
            // about 95 million, fits an int.
            const std::int64_t v = variants[(i * 7919) % variants.size()];
            const double quantity = i % 5 == 0 ? 1.5 : static_cast<double>(1 + i % 4);
            // Dates cycle through 10, 11 and 12 March, the range asked for below. Every eleventh
            // entry is a return and every second one carries 0.1 of tax.
            shop.sale({.at = "2025-03-1" + std::to_string(i % 3) + " 12:00:00",
                       .lines = {{v, quantity, quantity * 3.1, (i % 2) * 0.1}},
                       .type = i % 11 == 0 ? "return" : "sale"});
        }
    });

    // Sums of doubles depend slightly on the order of adding, so both sides are rounded to cents
    // before the exact comparison.
    const auto rounded = [](const Json& v) { return std::round(mw::toDouble(v) * 100) / 100; };
    // Computes the wanted figures per name in SQL, as quantity, total with tax, total without tax
    // and cost, in that order. With net set, returns count negative. The where text must hold
    // exactly one placeholder, for the tenant. It needs no dates, because the generated sales all
    // lie in the requested range.
    const auto expected = [&](const std::string& where, bool net) {
        const std::string sign = net ? "CASE WHEN s.sale_type = 'return' THEN -1 ELSE 1 END * " : "";
        std::map<std::string, std::vector<double>> out;
        for (const Json& row : db.select("SELECT p.name AS name, SUM(" + sign + "sl.quantity) AS q, SUM(" +
                                             sign + "sl.line_total) AS total, SUM(" + sign +
                                             "(sl.line_total - sl.tax_amount)) AS ex, SUM(" + sign +
                                             "sl.quantity * pv.cost_price) AS cost FROM sale_lines sl "
                                             "JOIN sales s ON s.id = sl.sale_id "
                                             "JOIN product_variants pv ON pv.id = sl.product_variant_id "
                                             "JOIN products p ON p.id = pv.product_id WHERE " +
                                             where + " GROUP BY p.name",
                                         Json::array({shop.tenant}))) {
            out[row["name"].get<std::string>()] = {rounded(row["q"]), rounded(row["total"]),
                                                   rounded(row["ex"]), rounded(row["cost"])};
        }
        return out;
    };
    const std::string counted = "s.tenant_id = ? AND s.is_deleted = 0";

    const Json profit = shop.asOwner("GET", "/reports/profit?from=2025-03-10&to=2025-03-12")["data"];
    const auto profitWanted = expected(counted, true);
    // Equal sizes catch a missing or split name, and at() throws for a name SQL did not produce.
    ASSERT_EQ(profit.size(), profitWanted.size());
    for (const Json& row : profit) {
        const auto& want = profitWanted.at(row["name"].get<std::string>());
        EXPECT_EQ(rounded(row["quantity"]), want[0]) << row.dump();
        EXPECT_EQ(rounded(row["revenue"]), want[2]) << row.dump();
        EXPECT_EQ(rounded(row["cost"]), want[3]) << row.dump();
    }

    const Json sales = shop.asOwner("GET", "/reports/sales?from=2025-03-10&to=2025-03-12")["data"];
    // The sales report takes sales alone and includes tax, hence the extra condition here and
    // want[1] below where profit used want[2].
    const auto salesWanted = expected(counted + " AND s.sale_type = 'sale'", false);
    ASSERT_EQ(sales.size(), salesWanted.size());
    for (const Json& row : sales) {
        const auto& want = salesWanted.at(row["name"].get<std::string>());
        EXPECT_EQ(rounded(row["quantity_sold"]), want[0]) << row.dump();
        EXPECT_EQ(rounded(row["revenue"]), want[1]) << row.dump();
        EXPECT_EQ(rounded(row["cost"]), want[3]) << row.dump();
    }

    // A catalogue this large is kept between reports: a product renamed and its cost changed,
    // and then a rename rolled back, show in the next report as the catalogue stands.
    const auto profitRow = [&](const std::string& name) {
        const Json reply = shop.asOwner("GET", "/reports/profit?from=2025-03-10&to=2025-03-12");
        for (const Json& row : reply["data"]) {
            if (row["name"] == name)
                return row;
        }
        return Json();
    };
    // The last product, 8999, is the sole one named P8999, so renaming it must make that name
    // vanish from the report.
    const Json only =
        db.scalar("SELECT product_id FROM product_variants WHERE id = ?", Json::array({variants.back()}));
    ASSERT_FALSE(profitRow("P8999").is_null());
    db.execute("UPDATE products SET name = 'Renamed' WHERE id = ?", Json::array({only}));
    db.execute("UPDATE product_variants SET cost_price = 100 WHERE id = ?", Json::array({variants.back()}));
    EXPECT_TRUE(profitRow("P8999").is_null());
    const Json renamed = profitRow("Renamed");
    ASSERT_FALSE(renamed.is_null());
    // Past sales are valued at the variant's present cost. This product was sold once, by sale
    // 4321, with quantity 1 + 4321 % 4 = 2, so its cost goes from 2 * 5.5 = 11 to 200.
    EXPECT_EQ(rounded(renamed["cost"]), std::round(mw::toDouble(renamed["quantity"]) * 100 * 100) / 100);
    // The report is read inside the transaction on purpose: it must show the uncommitted name, and
    // that reading must not linger once the exception has rolled the rename back. Afterwards the
    // earlier, committed name has to be there again.
    EXPECT_THROW(db.transaction([&] {
        db.execute("UPDATE products SET name = 'Undone' WHERE id = ?", Json::array({only}));
        EXPECT_FALSE(profitRow("Undone").is_null());
        throw std::runtime_error("undone");
    }),
                 std::runtime_error);
    EXPECT_TRUE(profitRow("Undone").is_null());
    EXPECT_FALSE(profitRow("Renamed").is_null());
}
