#include "ReportsFixture.h"

#include <gtest/gtest.h>

#include <map>

using mw::Json;

namespace {

// The clock stands at 2025-03-20 10:00 UTC; the seven days run from 14 to 20 March.
class Dashboard : public mwtest::ReportsFixture {
  protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        tea = variant("Tea", 4);
        cake = variant("Cake", 2.5);
        soap = variant("Soap", 3);
        cashierToken = userWith(owner, "cal", Json{"pos.sell"});
        cal = idOf("cal");

        sale({.at = "2025-03-20 00:00:00", .lines = {{tea, 1, 11.5, 1.5}}});
        sale({.at = "2025-03-20 09:00:00", .lines = {{cake, 2, 10}}, .cashier = cal});
        sale({.at = "2025-03-20 09:30:00", .lines = {{tea, 1, 11.5, 1.5}}, .type = "return"});
        sale({.at = "2025-03-19 23:59:59", .lines = {{soap, 1, 7}}});
        sale({.at = "2025-03-14 00:00:00", .lines = {{cake, 1, 4}}, .cashier = cal});
        sale({.at = "2025-03-13 23:59:59", .lines = {{tea, 10, 100}}});
        // Never counted: a deleted sale and another shop's.
        sale({.at = "2025-03-20 08:00:00", .lines = {{tea, 50, 500}}, .deleted = 1});
        sale({.at = "2025-03-20 08:00:00",
              .lines = {{variant("Theirs", 1, otherTenant), 50, 500}},
              .shop = otherTenant});
    }
    static Json days(std::initializer_list<double> totals) {
        Json out = Json::array();
        int day = 14;
        for (double t : totals)
            out.push_back(Json{{"date", "2025-03-" + std::to_string(day++)}, {"total", t}});
        return out;
    }

    std::int64_t tea = 0, cake = 0, soap = 0, cal = 0;
    std::string cashierToken;
};

TEST_F(Dashboard, ShopScopeShowsTodayTheWeekAndTopSellers) {
    // Top sellers run over all time and count sales only; five at most.
    sale({.at = "2024-01-01 09:00:00",
          .lines = {
              {variant("Half", 1), 0.5, 1}, {variant("Four", 1), 4, 1}, {variant("TwoHalf", 1), 2.5, 1}}});
    sale({.at = "2024-01-02 09:00:00", .lines = {{variant("Mug", 1), 40, 1}}, .type = "return"});

    const Json d = asOwner("GET", "/dashboard");
    EXPECT_EQ(d.dump(), Json({{"todays_profit", 5.0},
                              {"scope", "shop"},
                              {"last_7_days", days({4, 0, 0, 0, 0, 7, 21.5})},
                              {"todays_sales_total", 21.5},
                              {"todays_transactions", 2},
                              {"low_stock_items", 0},
                              {"top_sellers", Json::array({Json{{"name", "Tea"}, {"units_sold", 11}},
                                                           Json{{"name", "Four"}, {"units_sold", 4}},
                                                           Json{{"name", "Cake"}, {"units_sold", 3}},
                                                           Json{{"name", "TwoHalf"}, {"units_sold", 2.5}},
                                                           Json{{"name", "Soap"}, {"units_sold", 1}}})}})
                            .dump());
}

TEST_F(Dashboard, OwnScopeShowsOnlyTheCashiersSales) {
    const Json d = call("GET", "/dashboard", Json::object(), cashierToken);
    EXPECT_EQ(d["scope"], "own");
    EXPECT_EQ(d["todays_sales_total"], 10.0);
    EXPECT_EQ(d["todays_transactions"], 1);
    EXPECT_EQ(d["last_7_days"], days({4, 0, 0, 0, 0, 0, 10}));
    EXPECT_TRUE(d["todays_profit"].is_null());
    EXPECT_EQ(d["top_sellers"], Json::array());
    // Any area's ".*" other than the reports keeps the scope own; the reports give the shop.
    EXPECT_EQ(call("GET", "/dashboard", Json::object(), userWith(owner, "cat", Json{"catalog.*"}))["scope"],
              "own");
    EXPECT_EQ(call("GET", "/dashboard", Json::object(), userWith(owner, "rep", Json{"reports.*"}))["scope"],
              "shop");
}

TEST_F(Dashboard, LowStockCountsEveryBranchInBothScopes) {
    const auto second = db->insert("branches", Json{{"tenant_id", tenant}, {"name", "Second"}});
    const auto level = [&](std::int64_t v, double onHand, double reorder, std::int64_t at) {
        db->insert("stock_levels", Json{{"branch_id", at},
                                        {"product_variant_id", v},
                                        {"quantity_on_hand", onHand},
                                        {"reorder_level", reorder}});
    };
    level(tea, 5, 5, branch);   // at the level
    level(tea, 1, 0, second);   // above a level of 0
    level(cake, 0, 0, branch);  // nothing left, no level
    level(soap, 9, 2, branch);
    const auto gone = variant("Gone", 1);
    db->execute("UPDATE products SET is_deleted = 1 WHERE name = 'Gone'");
    level(gone, -2, 0, second);  // a deleted product still counts
    level(variant("Theirs", 1, otherTenant), 0, 5, otherBranch);
    EXPECT_EQ(asOwner("GET", "/dashboard")["low_stock_items"], 3);
    EXPECT_EQ(call("GET", "/dashboard", Json::object(), cashierToken)["low_stock_items"], 3);
}

// A dish made from a recipe keeps no stock of its own: however low its own level, it is never
// counted, listed or marked low; its ingredients are.
TEST_F(Dashboard, ADishIsJudgedByItsIngredientsNotItsOwnLevel) {
    const auto curry = variant("Curry", 3);
    const auto rice = variant("Rice", 1);
    const auto level = [&](std::int64_t v, double onHand, double reorder) {
        db->insert("stock_levels", Json{{"branch_id", branch},
                                        {"product_variant_id", v},
                                        {"quantity_on_hand", onHand},
                                        {"reorder_level", reorder}});
    };
    level(curry, 0, 3);  // its own level: out, and under its reorder level
    level(rice, 1, 5);
    level(soap, 9, 2);
    const Json curryProduct =
        db->scalar("SELECT product_id FROM product_variants WHERE id = ?", Json::array({curry}));
    asOwner("PUT", "/recipes/" + curryProduct.dump(),
            Json{{"ingredients", Json::array({Json{{"variant_id", rice}, {"quantity", 0.2}}})}});

    EXPECT_EQ(asOwner("GET", "/dashboard")["low_stock_items"], 1);
    const Json low = asOwner("GET", "/stock/low")["data"];
    ASSERT_EQ(low.size(), 1u) << low.dump();
    EXPECT_EQ(low[0]["product_name"], "Rice");
    const Json reorder = asOwner("GET", "/stock/reorder")["data"];
    ASSERT_EQ(reorder.size(), 1u) << reorder.dump();
    EXPECT_EQ(reorder[0]["product"], "Rice");
    std::map<std::string, Json> marked;
    const Json stock = asOwner("GET", "/reports/stock")["data"];
    for (const Json& row : stock)
        marked[row["product_name"].get<std::string>()] = row["is_low"];
    EXPECT_EQ(marked.at("Curry"), 0);
    EXPECT_EQ(marked.at("Rice"), 1);
    EXPECT_EQ(marked.at("Soap"), 0);
}

TEST_F(Dashboard, DaysAreTheShopsLocalDays) {
    {
        // 18:00 UTC on 20 March is 23:00 in Karachi (UTC+5): the soap sold at 23:59:59 UTC on
        // the 19th was sold at 04:59 on the 20th there, and 13 March 23:59:59 UTC is the 14th.
        mwtest::ZoneGuard zone("Asia/Karachi");
        clock.set("2025-03-20 18:00:00");
        const Json d = asOwner("GET", "/dashboard");
        EXPECT_EQ(d["todays_sales_total"], 28.5);
        EXPECT_EQ(d["todays_transactions"], 3);
        EXPECT_EQ(d["todays_profit"], 9.0);
        EXPECT_EQ(d["last_7_days"], days({104, 0, 0, 0, 0, 0, 28.5}));
    }
    {
        // 03:00 UTC on 20 March is 23:00 on the 19th in New York (UTC-4): the tea sold at
        // 00:00 UTC on the 20th is the evening's, the cake of 09:00 UTC is tomorrow's, and the
        // cake of 00:00 UTC on the 14th was sold on the 13th.
        mwtest::ZoneGuard zone("America/New_York");
        clock.set("2025-03-20 03:00:00");
        const Json d = asOwner("GET", "/dashboard");
        EXPECT_EQ(d["todays_sales_total"], 18.5);
        EXPECT_EQ(d["todays_transactions"], 2);
        EXPECT_EQ(d["todays_profit"], 10.0);
        ASSERT_EQ(d["last_7_days"].size(), 7u);
        EXPECT_EQ(d["last_7_days"][0], (Json{{"date", "2025-03-13"}, {"total", 104.0}}));
        EXPECT_EQ(d["last_7_days"][1], (Json{{"date", "2025-03-14"}, {"total", 0.0}}));
        EXPECT_EQ(d["last_7_days"][6], (Json{{"date", "2025-03-19"}, {"total", 18.5}}));
    }
}

TEST_F(Dashboard, TheWeekAcrossADaylightSavingChange) {
    mwtest::ZoneGuard zone("America/New_York");
    // Clocks went forward on 9 March 2025: midnight was 05:00 UTC before it, 04:00 after.
    const std::int64_t pen = variant("Pen", 1);
    sale({.at = "2025-03-09 04:59:59", .lines = {{pen, 1, 1}}});  // 23:59:59 on the 8th
    sale({.at = "2025-03-09 05:00:00", .lines = {{pen, 1, 2}}});  // midnight of the 9th
    sale({.at = "2025-03-10 03:59:59", .lines = {{pen, 1, 4}}});  // 23:59:59 on the 9th
    sale({.at = "2025-03-10 04:00:00", .lines = {{pen, 1, 8}}});  // midnight of the 10th
    clock.set("2025-03-11 03:30:00");                             // 23:30 on the 10th
    const Json week = asOwner("GET", "/dashboard")["last_7_days"];
    Json expected = Json::array();
    const std::pair<const char*, double> totals[] = {{"2025-03-04", 0}, {"2025-03-05", 0}, {"2025-03-06", 0},
                                                     {"2025-03-07", 0}, {"2025-03-08", 1}, {"2025-03-09", 6},
                                                     {"2025-03-10", 8}};
    for (const auto& [day, total] : totals)
        expected.push_back(Json{{"date", day}, {"total", total}});
    EXPECT_EQ(week, expected);
    EXPECT_EQ(asOwner("GET", "/dashboard")["todays_sales_total"], 8.0);
}

}  // namespace
