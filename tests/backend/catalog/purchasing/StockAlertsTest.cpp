#include "PurchasingFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using mw::Json;

class StockAlerts : public mwtest::PurchasingFixture {
  protected:
    std::int64_t batch(std::int64_t variantId, const Json& expiry, double remaining, double cost,
                       const Json& extra = Json::object()) {
        Json row{{"branch_id", branch},     {"product_variant_id", variantId}, {"expiry_date", expiry},
                 {"quantity_received", 10}, {"quantity_remaining", remaining}, {"unit_cost", cost}};
        row.update(extra);
        return db->insert("stock_batches", row);
    }
};

TEST_F(StockAlerts, ReorderListSuggestsTwiceTheLevelWithTheLastPurchase) {
    const auto s1 = supplier("First Supplier");
    const auto s2 = supplier("Second Supplier");
    const auto a = variant("Apples", "A-1");
    const auto b = variant("Bread", "B-1");
    const auto c = variant("Cheese", "C-1");
    const auto d = variant("Dates", "D-1");
    stockLevel(a, 4, 10);                      // 16
    stockLevel(b, 0.4, 0.5);                   // 2 x 0.5 - 0.4 = 0.6, raised to 1
    stockLevel(c, 1.4, 2.2);                   // 3.0000000000000004 in floating point: 3, not 4
    stockLevel(d, 5, 5);                       // at the level: listed, 5
    stockLevel(variant("Eggs", "E-1"), 0, 0);  // no reorder level
    stockLevel(variant("Figs", "F-1"), 6, 5);  // above the level
    const auto deletedProduct = variant("Grapes", "G-1");
    db->execute(
        "UPDATE products SET is_deleted = 1 WHERE id = (SELECT product_id FROM product_variants WHERE id = "
        "?)",
        Json::array({deletedProduct}));
    stockLevel(deletedProduct, 0, 5);
    const auto deletedVariant = variant("Honey", "H-1");
    db->execute("UPDATE product_variants SET is_deleted = 1 WHERE id = ?", Json::array({deletedVariant}));
    stockLevel(deletedVariant, 0, 5);
    const auto elsewhere = db->insert("branches", Json{{"tenant_id", tenant}, {"name", "Second branch"}});
    stockLevel(variant("Ink", "I-1"), 0, 5, elsewhere);
    // Apples were ordered twice; the later order (never received) gives supplier and cost.
    order(s1, {{a, 5, 3}, {c, 1, 7.25}});
    order(s2, {{a, 5, 3.5}});

    const Json rows = asOwner("GET", "/stock/reorder")["data"];
    const Json expected = Json::array({
        Json{{"variant_id", a},
             {"product", "Apples"},
             {"barcode", "A-1"},
             {"on_hand", 4.0},
             {"reorder_level", 10.0},
             {"suggested", 16},
             {"supplier_id", s2},
             {"supplier", "Second Supplier"},
             {"unit_cost", 3.5},
             {"on_order", 10.0},
             {"to_order", 6},
             {"order_cost", 3.5}},
        Json{{"variant_id", c},
             {"product", "Cheese"},
             {"barcode", "C-1"},
             {"on_hand", 1.4},
             {"reorder_level", 2.2},
             {"suggested", 3},
             {"supplier_id", s1},
             {"supplier", "First Supplier"},
             {"unit_cost", 7.25},
             {"on_order", 1.0},
             {"to_order", 2},
             {"order_cost", 7.25}},
        Json{{"variant_id", b},
             {"product", "Bread"},
             {"barcode", "B-1"},
             {"on_hand", 0.4},
             {"reorder_level", 0.5},
             {"suggested", 1},
             {"supplier_id", nullptr},
             {"supplier", nullptr},
             {"unit_cost", nullptr},
             {"on_order", 0.0},
             {"to_order", 1},
             {"order_cost", 0.0}},
        Json{{"variant_id", d},
             {"product", "Dates"},
             {"barcode", "D-1"},
             {"on_hand", 5.0},
             {"reorder_level", 5.0},
             {"suggested", 5},
             {"supplier_id", nullptr},
             {"supplier", nullptr},
             {"unit_cost", nullptr},
             {"on_order", 0.0},
             {"to_order", 5},
             {"order_cost", 0.0}},
    });
    EXPECT_EQ(rows, expected);

    // Another shop's order of the same variant id never shows.
    const auto otherTenant = db->insert("tenants", Json{{"name", "Other Shop"}});
    const auto otherBranch = db->insert("branches", Json{{"tenant_id", otherTenant}, {"name", "Far"}});
    db->insert("purchase_orders", Json{{"tenant_id", otherTenant},
                                       {"branch_id", otherBranch},
                                       {"supplier_id", supplier("Theirs", Json::object(), otherTenant)},
                                       {"po_number", "PO-X"},
                                       {"created_by", 1}});
    db->execute(
        "INSERT INTO purchase_order_lines (purchase_order_id, product_variant_id, quantity_ordered, "
        "unit_cost) "
        "VALUES (last_insert_rowid(), ?, 1, 99)",
        Json::array({b}));
    EXPECT_EQ(asOwner("GET", "/stock/reorder")["data"], expected);

    // Stock is kept per branch: a user without one has nothing to reorder.
    db->execute("UPDATE users SET branch_id = NULL WHERE username = 'owner'");
    EXPECT_EQ(asOwner("GET", "/stock/reorder")["data"], Json::array());
}

// What the open orders of the branch still bring is taken off the suggestion, so a second
// draft proposes only what the first did not cover; a new order starts at the last cost paid,
// else the item's cost price.
TEST_F(StockAlerts, ReorderListCountsWhatIsOnOrderAndStartsAtACost) {
    const auto acme = supplier("Acme");
    const auto costed = [&](const char* name, double cost) {
        const auto id = variant(name, std::string(name) + "-1");
        db->execute("UPDATE product_variants SET cost_price = ? WHERE id = ?", Json::array({cost, id}));
        return id;
    };
    const auto never = costed("A never ordered", 2.5);
    const auto partly = costed("B partly on order", 9);
    const auto covered = costed("C covered at cost 0", 1.2);
    const auto halfIn = costed("D half received", 9);
    const auto allIn = costed("E received in full", 9);
    const auto elsewhere = costed("F ordered elsewhere or deleted", 1);
    for (const auto v : {never, partly, covered, halfIn, allIn, elsewhere})
        stockLevel(v, 4, 10);
    order(acme, {{partly, 5, 3}});
    order(acme, {{covered, 16, 0}});  // drafted at 0 by mistake: the cost price is used instead
    const Json half = order(acme, {{halfIn, 10, 4}});
    receive(half, Json::array({Json{{"line_id", lineId(half, 0)}, {"quantity", 4.5}}}));
    const Json full = order(acme, {{allIn, 3, 2}});
    receive(full, Json::array({Json{{"line_id", lineId(full, 0)}, {"quantity", 3}}}));
    const auto otherBranch = db->insert("branches", Json{{"tenant_id", tenant}, {"name", "Second branch"}});
    const Json there = order(acme, {{elsewhere, 20, 1}});
    db->execute("UPDATE purchase_orders SET branch_id = ? WHERE id = ?",
                Json::array({otherBranch, there["id"]}));
    const Json gone = order(acme, {{elsewhere, 20, 1}});
    db->execute("UPDATE purchase_orders SET is_deleted = 1 WHERE id = ?", Json::array({gone["id"]}));

    struct Want {
        double onHand, onOrder;
        std::int64_t suggested, toOrder;
        double orderCost;
    };
    const std::map<std::int64_t, Want> wanted{
        {never, {4, 0, 16, 16, 2.5}},   {partly, {4, 5, 16, 11, 3}}, {covered, {4, 16, 16, 0, 1.2}},
        {halfIn, {8.5, 5.5, 12, 7, 4}},  // 4.5 came in, 5.5 still to come: 6.5 is 7 whole units
        {allIn, {7, 0, 13, 13, 2}},      // nothing more to come from a received order
        {elsewhere, {4, 0, 16, 16, 1}},  // another branch's order and a deleted one bring nothing here
    };
    const Json rows = asOwner("GET", "/stock/reorder")["data"];
    ASSERT_EQ(rows.size(), wanted.size());
    for (const Json& row : rows) {
        const Want& want = wanted.at(row["variant_id"].get<std::int64_t>());
        const std::string name = row["product"].get<std::string>();
        EXPECT_EQ(row["on_hand"], want.onHand) << name;
        EXPECT_EQ(row["on_order"], want.onOrder) << name;
        EXPECT_EQ(row["suggested"], want.suggested) << name;
        EXPECT_EQ(row["to_order"], want.toOrder) << name;
        EXPECT_EQ(row["order_cost"], want.orderCost) << name;
    }
    EXPECT_EQ(rows[0]["product"], "A never ordered");
    EXPECT_EQ(rows[0]["unit_cost"], nullptr);

    // Drafting what the list now proposes leaves nothing more to propose.
    Json draft{{"supplier_id", acme}, {"lines", Json::array()}};
    for (const Json& row : rows)
        if (row["to_order"].get<std::int64_t>() > 0)
            draft["lines"].push_back(Json{{"product_variant_id", row["variant_id"]},
                                          {"quantity_ordered", row["to_order"]},
                                          {"unit_cost", row["order_cost"]}});
    asOwner("POST", "/purchase-orders", draft);
    const Json after = asOwner("GET", "/stock/reorder")["data"];
    ASSERT_EQ(after.size(), wanted.size());
    for (const Json& row : after)
        EXPECT_EQ(row["to_order"], 0) << row["product"];
}

TEST_F(StockAlerts, ExpiryReportListsTheWindowWithValues) {
    const auto acme = supplier("Acme");
    const auto milk = variant("Milk", "MK-1");
    const auto yogurt = variant("Yogurt", "Y-1");
    // Today is 2025-06-15. Received through the API, so stored as "2025-06-15 00:00:00".
    const Json po = order(acme, {{milk, 3, 1.255}});
    receive(po, Json::array({Json{{"line_id", lineId(po, 0)},
                                  {"quantity", 3},
                                  {"batch_number", "L-7"},
                                  {"expiry_date", "2025-06-15"}}}));
    const auto yesterday = batch(yogurt, "2025-06-14 00:00:00", 2, 0.5);
    const auto day29 = batch(milk, "2025-07-14", 1, 2);
    const auto day30 = batch(yogurt, "2025-07-15 00:00:00", 4, 1.5);
    batch(milk, "2025-07-16 00:00:00", 1, 1);  // day 31
    batch(milk, "2025-06-01 00:00:00", 0, 1);  // nothing left
    batch(milk, nullptr, 5, 1);                // no expiry
    batch(milk, "2025-06-01 00:00:00", 5, 1, Json{{"is_deleted", 1}});
    const auto otherTenant = db->insert("tenants", Json{{"name", "Other Shop"}});
    batch(variant("Their milk", "X-1", otherTenant), "2025-06-01 00:00:00", 5, 1);

    const Json today = asOwner("GET", "/reports/expiry?days=0");
    ASSERT_EQ(today["data"].size(), 2u);
    EXPECT_EQ(today["data"][0], (Json{{"batch_id", yesterday},
                                      {"product", "Yogurt"},
                                      {"barcode", "Y-1"},
                                      {"batch_number", nullptr},
                                      {"supplier", nullptr},
                                      {"expiry_date", "2025-06-14"},
                                      {"days_left", -1},
                                      {"expired", true},
                                      {"quantity", 2.0},
                                      {"value", 1.0}}));
    // The batch that expires today is in the window, with no days left.
    const Json& received = today["data"][1];
    EXPECT_EQ(received["product"], "Milk");
    EXPECT_EQ(received["batch_number"], "L-7");
    EXPECT_EQ(received["supplier"], "Acme");
    EXPECT_EQ(received["expiry_date"], "2025-06-15");
    EXPECT_EQ(received["days_left"], 0);
    EXPECT_EQ(received["expired"], false);
    EXPECT_EQ(received["value"], 3.78);  // 3 x 1.26: the batch keeps the cost at the shop's decimals
    EXPECT_EQ(today["days"], 0);

    const Json month = asOwner("GET", "/reports/expiry");
    EXPECT_EQ(month["days"], 30);
    ASSERT_EQ(month["data"].size(), 4u);
    EXPECT_EQ(month["data"][2]["batch_id"], day29);
    EXPECT_EQ(month["data"][2]["days_left"], 29);
    EXPECT_EQ(month["data"][3]["batch_id"], day30);
    EXPECT_EQ(month["data"][3]["days_left"], 30);
    EXPECT_EQ(
        month["totals"],
        (Json{
            {"expired_count", 1}, {"expiring_count", 3}, {"expired_value", 1.0}, {"expiring_value", 11.78}}));

    const std::pair<std::string, int> windows[] = {
        {"-5", 0}, {"9999", 3650}, {"abc", 30}, {"", 30}, {"29", 29}};
    for (const auto& [given, used] : windows) {
        const Json got = asOwner("GET", "/reports/expiry?days=" + given);
        EXPECT_EQ(got["days"], used) << given;
    }
    EXPECT_EQ(asOwner("GET", "/reports/expiry?days=29")["data"].size(), 3u);
}

// Days left are calendar days: across the spring change a day of 23 hours still counts as one.
TEST_F(StockAlerts, ExpiryDaysLeftCountTheShopsCalendarDays) {
    const auto milk = variant("Milk", "MK-1");
    batch(milk, "2025-03-08", 1, 1);
    batch(milk, "2025-03-10 00:00:00", 1, 1);
    batch(milk, "2025-11-03", 1, 1);
    const auto daysLeft = [&] {
        std::vector<long long> out;
        const Json reply = asOwner("GET", "/reports/expiry?days=365");
        for (const Json& row : reply["data"])
            out.push_back(row["days_left"].get<long long>());
        return out;
    };
    {
        // 12:00 UTC is 07:00 in New York; the clocks go forward on the 9th and back on 2 November,
        // and the days left still count whole calendar days.
        mwtest::ZoneGuard zone("America/New_York");
        clock.set("2025-03-08 12:00:00");
        EXPECT_EQ(daysLeft(), (std::vector<long long>{0, 2, 240}));
        // 03:00 UTC on the 9th is still the evening of the 8th there.
        clock.set("2025-03-09 03:00:00");
        EXPECT_EQ(daysLeft(), (std::vector<long long>{0, 2, 240}));
    }
    {
        // 20:00 UTC on the 8th is already 01:00 on the 9th in Karachi.
        mwtest::ZoneGuard zone("Asia/Karachi");
        clock.set("2025-03-08 20:00:00");
        EXPECT_EQ(daysLeft(), (std::vector<long long>{-1, 1, 239}));
    }
}
