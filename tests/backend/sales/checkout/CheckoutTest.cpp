#include "../SalesFixture.h"
#include "core/values/Numbers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

using mw::Json;

class Checkout : public mwtest::SalesFixture {
  protected:
    void SetUp() override {
        SalesFixture::SetUp();
        openTill(owner, 50);
    }
    Json sale(const Json& body) { return asOwner("POST", "/sales", body)["data"]; }
    Json preview(const Json& body) { return asOwner("POST", "/sales/preview", body)["data"]; }

    // A default tax of 8 %, a service charge of 12.5 %, cash rounded to 0.05 and the tax classes
    // STD (10 %) and RED (5 %).
    void pricedShop() {
        db->execute("UPDATE tenants SET default_tax_rate = 8 WHERE id = ?", Json::array({tenant}));
        setting("sales.service_percent", "12,5");
        setting("sales.cash_rounding", "0.05");
        for (const auto& [code, rate] : {std::pair{"STD", 10}, std::pair{"RED", 5}})
            db->insert("tax_classes",
                       Json{{"tenant_id", tenant}, {"code", code}, {"name", code}, {"rate", rate}});
    }
    // 10 % off the category, and buy two get one of the juice.
    void foodWeekAndJuiceDeal(std::int64_t food, std::int64_t juice) {
        db->insert("promotions", Json{{"tenant_id", tenant},
                                      {"name", "Food week"},
                                      {"kind", "percent"},
                                      {"value", 10},
                                      {"scope", "category"},
                                      {"category_id", food}});
        db->insert("promotions", Json{{"tenant_id", tenant},
                                      {"name", "Juice deal"},
                                      {"kind", "buy_x_get_y"},
                                      {"buy_qty", 2},
                                      {"get_qty", 1},
                                      {"scope", "product"},
                                      {"product_id", productOf(juice)}});
    }
};

// A dine-in order with an option, a promotion of each kind, two tax classes and the default
// rate, a line discount, a sale discount, the service charge and cash rounding, worked by hand:
//
//   Burger  2 x (8.00 + cheese 1.50) = 19.00, own discount 1.00, 10 % off food 1.90, tax 10 %
//   Juice   3 x 3.00 = 9.00, buy 2 get 1: 3.00 off, tax 5 %
//   Cake    2 x 4.25 = 8.50, 0.50 off each unit: 1.00 off, default tax 8 %
//   base tax 1.61, 0.30, 0.60; net 29.60; sale discount 2.00 of 1.0878, 0.4054, 0.5068 by largest
//   remainder: 1.09, 0.40, 0.51
//   tax x (1 - 2 / 29.6): 1.50, 0.28, 0.56; totals 16.51, 5.88, 7.55 = 29.94
//   service 12.5 % of (36.50 - 8.90) = 3.45 -> 33.39; cash step 0.05 -> due 33.40, rounding 0.01
TEST_F(Checkout, HandWorkedDineInSaleMatchesInThePreviewTheRowsAndTheReply) {
    pricedShop();
    db->insert("tax_classes", Json{{"tenant_id", otherTenant}, {"code", "ZERO"}, {"name", "Z"}, {"rate", 0}});
    const auto food = db->insert("categories", Json{{"tenant_id", tenant}, {"name", "Food"}});
    const auto burger = stocked("Burger", 8, Json{{"tax_class", "STD"}, {"category_id", food}});
    const auto juice = stocked("Juice", 3, Json{{"tax_class", "RED"}});
    const auto cake =
        stocked("Cake", 4.25, Json{{"tax_class", "ZERO"}});  // another shop's class: default rate
    const auto group = db->insert("modifier_groups", Json{{"tenant_id", tenant}, {"name", "Extras"}});
    const auto cheese =
        db->insert("modifier_options", Json{{"group_id", group}, {"name", "Cheese"}, {"price_delta", 1.5}});
    foodWeekAndJuiceDeal(food, juice);
    db->insert("promotions",
               Json{{"tenant_id", tenant}, {"name", "Half off"}, {"kind", "fixed"}, {"value", 0.5}});
    db->insert("promotions", Json{{"tenant_id", tenant},
                                  {"name", "Ended"},
                                  {"kind", "percent"},
                                  {"value", 90},
                                  {"ends_on", "2025-03-19"}});
    const auto tab =
        db->insert("open_tabs", Json{{"tenant_id", tenant}, {"label", "Table 4"}, {"lines", "[]"}});

    const Json body{{"order_type", "dine_in"},
                    {"lines",
                     {line(burger, 2, Json{{"modifier_ids", {cheese}}, {"discount_amount", 1}}),
                      line(juice, 3), line(cake, 2)}},
                    {"discount_total", 2},
                    {"tab_id", tab},
                    {"payments", {cash(50)}}};

    EXPECT_EQ(
        preview(body),
        (Json{
            {"subtotal", 36.5},
            {"discount", 8.9},
            {"promotions", 5.9},
            {"tax", 2.34},
            {"service_charge", 3.45},
            {"total", 33.39},
            {"rounding", 0.01},
            {"due", 33.4},
            {"cash_rounding", 0.05},
            {"needs_approval", false},
            {"lines",
             {{{"variant_id", burger},
               {"unit_price", 9.5},
               {"discount", 3.99},
               {"tax", 1.5},
               {"total", 16.51}},
              {{"variant_id", juice}, {"unit_price", 3.0}, {"discount", 3.4}, {"tax", 0.28}, {"total", 5.88}},
              {{"variant_id", cake},
               {"unit_price", 4.25},
               {"discount", 1.51},
               {"tax", 0.56},
               {"total", 7.55}}}}}));
    EXPECT_EQ(counts()["sales"], 0);

    const Json reply = sale(body);
    // The sale's columns in the table's own order, then its lines and payments.
    const Json keys =
        Json::array({"id", "tenant_id", "branch_id", "customer_id", "cashier_id", "invoice_number",
                     "order_type", "status", "subtotal", "tax_total", "discount_total", "grand_total",
                     "sale_date", "created_at", "updated_at", "sale_type", "shift_id", "lines", "payments"});
    Json got = Json::array();
    for (auto it = reply.begin(); it != reply.end(); ++it)
        got.push_back(it.key());
    EXPECT_EQ(got, keys);
    EXPECT_EQ(reply["invoice_number"], "INV-20250320-00001");
    EXPECT_EQ(reply["order_type"], "dine_in");
    EXPECT_EQ(reply["subtotal"], "36.50");
    EXPECT_EQ(reply["discount_total"], "8.90");
    EXPECT_EQ(reply["tax_total"], "2.34");
    EXPECT_EQ(reply["grand_total"], "33.39");
    EXPECT_EQ(reply["sale_date"], "2025-03-20T10:00:00.000000Z");
    ASSERT_EQ(reply["lines"].size(), 3u);
    EXPECT_EQ(reply["lines"][0]["discount_amount"], "3.99");
    EXPECT_EQ(reply["lines"][0]["line_total"], "16.51");
    EXPECT_EQ(reply["lines"][0]["quantity"], "2.000");
    EXPECT_EQ(reply["lines"][0]["modifiers"],
              (Json{{{"id", cheese}, {"name", "Cheese"}, {"price_delta", 1.5}}}));
    EXPECT_TRUE(reply["lines"][1]["modifiers"].is_null());
    ASSERT_EQ(reply["payments"].size(), 1u);
    EXPECT_EQ(reply["payments"][0]["amount"], "33.40");
    EXPECT_EQ(reply["payments"][0]["tendered"], "50.00");

    const Json row = db->find("sales", reply["id"]);
    EXPECT_EQ(mw::toDouble(row["service_charge"]), 3.45);
    EXPECT_EQ(mw::toDouble(row["rounding"]), 0.01);
    EXPECT_EQ(mw::toDouble(row["grand_total"]), 33.39);
    const Json lines =
        db->select("SELECT discount_amount, tax_amount, line_total FROM sale_lines ORDER BY id");
    EXPECT_EQ(mw::toDouble(lines[1]["discount_amount"]), 3.4);
    EXPECT_EQ(mw::toDouble(lines[2]["tax_amount"]), 0.56);
    EXPECT_EQ(mw::toDouble(lines[2]["line_total"]), 7.55);
    EXPECT_TRUE(db->find("open_tabs", tab).is_null());

    const Json audit = db->selectOne("SELECT * FROM audit_logs WHERE action = 'sale.create'");
    EXPECT_EQ(audit["entity_id"], reply["id"]);
    EXPECT_TRUE(audit["approver_id"].is_null());
    EXPECT_EQ(mw::decodeJson(audit["meta"].get<std::string>()),
              (Json{{"invoice", "INV-20250320-00001"}, {"total", 33.39}, {"discount", 8.9}}));

    // The till counts the cash that stayed in the drawer.
    EXPECT_EQ(asOwner("GET", "/shifts/current")["data"]["summary"]["expected_cash"], 83.4);
}

TEST_F(Checkout, ChangeComesFromTheLastCashPaymentThatCanGiveIt) {
    const auto v = stocked("Thing", 37.5);
    const auto w = stocked("Other", 45);
    struct Case {
        std::int64_t variant;
        Json payments;
        Json stored;  // amount, tendered per payment
    };
    const Case cases[] = {
        {v, Json::array({cash(50)}), Json::array({Json::array({"37.50", "50.00"})})},
        {w, Json::array({cash(20), card(30)}),
         Json::array({Json::array({"15.00", "20.00"}), Json::array({"30.00", nullptr})})},
        {w, Json::array({cash(10), cash(50)}),
         Json::array({Json::array({"10.00", nullptr}), Json::array({"35.00", "50.00"})})},
        // Within 0.004 of the amount due there is no change to give.
        {w, Json::array({cash(45.004)}), Json::array({Json::array({"45.00", nullptr})})},
        {w, Json::array({Json{{"method", "card"}, {"amount", 45}, {"reference", "1234"}}}),
         Json::array({Json::array({"45.00", nullptr})})},
    };
    for (const Case& c : cases) {
        const Json payments =
            sale(Json{{"lines", {line(c.variant, 1)}}, {"payments", c.payments}})["payments"];
        ASSERT_EQ(payments.size(), c.stored.size()) << c.payments.dump();
        for (std::size_t i = 0; i < payments.size(); ++i) {
            EXPECT_EQ(payments[i]["amount"], c.stored[i][0]) << c.payments.dump();
            EXPECT_EQ(payments[i]["tendered"], c.stored[i][1]) << c.payments.dump();
            EXPECT_TRUE(payments[i]["reference"].is_null()) << c.payments.dump();
        }
    }
    db->insert("gift_cards",
               Json{{"tenant_id", tenant}, {"code", "GC-1"}, {"initial_amount", 50}, {"balance", 50}});
    const Json gift =
        sale(Json{{"lines", {line(v, 1)}},
                  {"payments", {Json{{"method", "gift_card"}, {"amount", 37.5}, {"reference", "  GC-1 "}}}}});
    EXPECT_EQ(gift["payments"][0]["reference"], "GC-1");
}

TEST_F(Checkout, RefusalsLeaveEveryTableAsItWasAndUseUpNoInvoiceNumber) {
    const auto v = stocked("Thing", 10);
    const auto theirs = db->insert(
        "product_variants",
        Json{{"product_id", db->insert("products", Json{{"tenant_id", otherTenant}, {"name", "T"}})},
             {"sale_price", 1}});
    const auto group = db->insert("modifier_groups", Json{{"tenant_id", tenant}, {"name", "G"}});
    const auto goneGroup =
        db->insert("modifier_groups", Json{{"tenant_id", tenant}, {"name", "Old"}, {"is_deleted", 1}});
    const auto theirGroup =
        db->insert("modifier_groups", Json{{"tenant_id", otherTenant}, {"name", "Their"}});
    const auto gone =
        db->insert("modifier_options", Json{{"group_id", group}, {"name", "Gone"}, {"is_deleted", 1}});
    const auto inGoneGroup = db->insert("modifier_options", Json{{"group_id", goneGroup}, {"name", "X"}});
    const auto theirOption = db->insert("modifier_options", Json{{"group_id", theirGroup}, {"name", "Y"}});
    const auto theirCustomer = db->insert("customers", Json{{"tenant_id", otherTenant}, {"name", "Them"}});
    const Json pay = Json::array({cash(10)});
    auto body = [&](std::initializer_list<Json> lines, const Json& extra = Json::object()) {
        Json b{{"lines", Json::array()}, {"payments", pay}};
        for (const Json& l : lines)
            b["lines"].push_back(l);
        b.update(extra);
        return b;
    };
    struct Case {
        Json body;
        std::string message;
    };
    const Case cases[] = {
        {Json{{"lines", Json::array()}, {"payments", pay}}, "The lines field is required."},
        {body({line(v, 0)}), "The lines.0.quantity field must be at least 0.001."},
        {body({line(v, 1), Json{{"product_variant_id", v}, {"quantity", "abc"}}}),
         "The lines.1.quantity field must be a number."},
        {body({Json{{"product_variant_id", v}, {"quantity", "nan"}}}),
         "The lines.0.quantity field must be a number."},
        {body({Json{{"product_variant_id", v}, {"quantity", "1e999"}}}),
         "The lines.0.quantity field must be a number."},
        {body({line(v, 1)}, Json{{"payments", Json::array()}}), "The payments field is required."},
        {body({line(v, 1)}, Json{{"payments", {Json{{"method", "cheque"}, {"amount", 10}}}}}),
         "The selected payments.0.method is invalid."},
        {body({line(v, 1)}, Json{{"customer_id", 999}}), "Unknown customer."},
        {body({line(v, 1)}, Json{{"customer_id", theirCustomer}}), "Unknown customer."},
        {body({line(v, 1), line(999, 1)}), "Line 2: unknown product."},
        {body({line(theirs, 1)}), "Line 1: unknown product."},
        {body({line(v, 1, Json{{"modifier_ids", {gone}}})}), "Line 1: unknown option."},
        {body({line(v, 1, Json{{"modifier_ids", {inGoneGroup}}})}), "Line 1: unknown option."},
        {body({line(v, 1, Json{{"modifier_ids", {theirOption}}})}), "Line 1: unknown option."},
        {body({line(v, 1, Json{{"modifier_ids", {"abc"}}})}), "Line 1: unknown option."},
        {body({line(v, 1, Json{{"discount_amount", 10.01}})}), "Line 1: discount is larger than the line."},
        {body({line(v, 1)}, Json{{"discount_total", 10.01}}), "Discount is larger than the sale."},
        {body({line(v, 1)}, Json{{"discount_total", 10}}), "The sale total must be above zero."},
        {body({line(v, 1, Json{{"discount_amount", 4}})}, Json{{"discount_total", 6}}),
         "The sale total must be above zero."},
        {body({line(v, 1)}, Json{{"payments", {cash(5), card(4.99)}}}),
         "Payment (9.99) does not cover the total (10)."},
        {body({line(v, 1)}, Json{{"payments", {card(15)}}}), "Only cash can be paid above the total."},
        {body({line(v, 1)}, Json{{"payments", {card(8), cash(2), card(5)}}}),
         "Only cash can be paid above the total."},
        {body({line(v, 1e12)}), "The line 1 amount must not be greater than 1000000000000."},
        {body({line(v, 1e12 + 1)}), "The lines.0.quantity field must not be greater than 1000000000000."},
    };
    const auto before = counts();
    for (const Case& c : cases) {
        const mw::ApiError e = refusedForOwner("POST", "/sales", c.body);
        EXPECT_EQ(e.status, 422) << c.body.dump();
        EXPECT_EQ(e.message.substr(0, c.message.size()), c.message) << c.body.dump();
        EXPECT_EQ(counts(), before) << c.body.dump();
    }
    EXPECT_EQ(sale(body({line(v, 1)}))["invoice_number"], "INV-20250320-00001");
}

TEST_F(Checkout, WithoutAnOpenTillNeitherSaleNorPreviewRuns) {
    const auto v = stocked("Thing", 10);
    asOwner("POST", "/shifts/close", Json{{"counted_cash", 50}});
    const Json body{{"lines", {line(v, 1)}}, {"payments", {cash(10)}}};
    for (const char* path : {"/sales", "/sales/preview"}) {
        const mw::ApiError e = refusedForOwner("POST", path, body);
        EXPECT_EQ(e.status, 409) << path;
        EXPECT_EQ(e.message, "Open the till before selling.") << path;
    }
}

TEST_F(Checkout, TheSaleBelongsToTheNewestOpenTillAndSettlesOnlyTheShopsOwnBill) {
    const auto v = stocked("Thing", 10);
    const Json older = asOwner("GET", "/shifts/current")["data"];
    const auto newer = db->insert("shifts", Json{{"tenant_id", tenant},
                                                 {"branch_id", branch},
                                                 {"user_id", ownerId},
                                                 {"opened_at", "2025-03-20 09:00:00"}});
    const auto theirTab = db->insert("open_tabs", Json{{"tenant_id", otherTenant}, {"label", "Theirs"}});
    const auto deleted =
        db->insert("customers", Json{{"tenant_id", tenant}, {"name", "Gone"}, {"is_deleted", 1}});
    const Json s = sale(Json{
        {"lines", {line(v, 1)}}, {"payments", {card(10)}}, {"tab_id", theirTab}, {"customer_id", deleted}});
    EXPECT_EQ(s["shift_id"], newer);
    EXPECT_NE(s["shift_id"], older["id"]);
    EXPECT_EQ(s["customer_id"], deleted);
    EXPECT_FALSE(db->find("open_tabs", theirTab).is_null());
    // A bill that is already gone is no reason to refuse the sale.
    EXPECT_NO_THROW(sale(Json{{"lines", {line(v, 1)}}, {"payments", {card(10)}}, {"tab_id", 4242}}));
}

TEST_F(Checkout, ASaleWhoseAuditRowFailsIsNotStored) {
    const auto v = stocked("Thing", 10);
    db->execute(
        "CREATE TRIGGER refuse_sale_audit BEFORE INSERT ON audit_logs WHEN NEW.action = 'sale.create' "
        "BEGIN SELECT RAISE(ABORT, 'audit refused'); END");
    const auto before = counts();
    EXPECT_ANY_THROW(sale(Json{{"lines", {line(v, 1)}}, {"payments", {cash(10)}}}));
    EXPECT_EQ(counts(), before);
}

TEST_F(Checkout, InvoiceNumbersCountReturnsAndStepOverNumbersAlreadyTaken) {
    const auto v = stocked("Thing", 10);
    const Json body{{"lines", {line(v, 1)}}, {"payments", {cash(10)}}};
    EXPECT_EQ(sale(body)["invoice_number"], "INV-20250320-00001");
    auto stored = [&](const std::string& number, const std::string& type = "sale") {
        return db->insert("sales", Json{{"tenant_id", tenant},
                                        {"branch_id", branch},
                                        {"cashier_id", ownerId},
                                        {"invoice_number", number},
                                        {"sale_type", type},
                                        {"sale_date", "2025-03-20 09:00:00"}});
    };
    const auto ret = stored("RET-X", "return");  // a number of another form: the rows are counted
    EXPECT_EQ(sale(body)["invoice_number"], "INV-20250320-00003");
    stored("INV-20250320-00005");
    EXPECT_EQ(sale(body)["invoice_number"], "INV-20250320-00006");
    // Rows removed outside the program leave the count behind numbers in use: the next free one.
    stored("INV-20250320-00007");
    stored("INV-20250320-00008");
    stored("LEGACY-2");
    db->execute("DELETE FROM sales WHERE id = ?", Json::array({ret}));
    EXPECT_EQ(sale(body)["invoice_number"], "INV-20250320-00009");
    clock.set("2025-03-21 00:00:01");
    EXPECT_EQ(sale(body)["invoice_number"], "INV-20250321-00010");
    stored("INV-20250321-00011", "return");
    EXPECT_EQ(sale(body)["invoice_number"], "INV-20250321-00012");
}

// Two connections to one shop selling at once (as two windows on the same data would): every sale
// gets its own number, and together they use the numbers in order without a gap.
TEST_F(Checkout, SalesAtOnceOnTwoConnectionsNeverShareAnInvoiceNumber) {
    const auto v = stocked("Thing", 10);
    const Json body{{"lines", {line(v, 1)}}, {"payments", {cash(10)}}};
    auto secondDb = mw::openShopDb(mw::databasePathOf(dir.str()), "");
    mw::ApiDispatcher second(*secondDb, dir.str(), mw::buildRouteTable());
    second.token = owner;
    api->token = owner;
    constexpr int kEach = 25;
    std::vector<std::string> numbers[2];
    std::string failures[2];
    const auto sell = [&](mw::ApiDispatcher& through, int at) {
        try {
            for (int i = 0; i < kEach; ++i)
                numbers[at].push_back(
                    through.call("POST", "/sales", body)["data"]["invoice_number"].get<std::string>());
        } catch (const std::exception& e) {
            failures[at] = e.what();
        }
    };
    std::thread other(sell, std::ref(second), 1);
    sell(*api, 0);
    other.join();
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
    std::set<std::string> all(numbers[0].begin(), numbers[0].end());
    all.insert(numbers[1].begin(), numbers[1].end());
    std::set<std::string> expected;
    for (int n = 1; n <= 2 * kEach; ++n) {
        const std::string digits = std::to_string(n);
        expected.insert("INV-20250320-" + std::string(5 - digits.size(), '0') + digits);
    }
    EXPECT_EQ(all, expected);
    EXPECT_EQ(numbers[0].size() + numbers[1].size(), expected.size());
}

// The preview prices a cart exactly as the sale does: a table of carts, each previewed, then sold
// for what the preview asked, the stored sale carrying the preview's figures. The figures are the
// ones the preview gave while it still priced inside a write transaction that it rolled back.
TEST_F(Checkout, APreviewPricesEachCartAsTheSaleThenStores) {
    pricedShop();
    const auto food = db->insert("categories", Json{{"tenant_id", tenant}, {"name", "Food"}});
    const auto ten = stocked("Ten", 10);
    const auto burger = stocked("Burger", 8, Json{{"tax_class", "STD"}, {"category_id", food}});
    const auto juice = stocked("Juice", 3, Json{{"tax_class", "RED"}});
    const auto cake = stocked("Cake", 4.25, Json{{"tax_class", "RED"}});
    foodWeekAndJuiceDeal(food, juice);
    db->insert("promotions", Json{{"tenant_id", tenant},
                                  {"name", "Cake off"},
                                  {"kind", "fixed"},
                                  {"value", 0.5},
                                  {"scope", "product"},
                                  {"product_id", productOf(cake)}});

    struct Case {
        const char* what;
        Json body;  // without payments: the sale pays by cash when the body says cash, else by card
        Json figures;
    };
    const Case
        cases
            [] =
                {
                    {"discounts",
                     Json{{"lines", {line(ten, 1, Json{{"discount_amount", 1}}), line(ten, 2)}},
                          {"discount_total", 5}},
                     Json::parse(
                         R"({"subtotal":30.0,"discount":6.0,"promotions":0.0,"tax":1.92,"service_charge":0.0,"total":25.92,"rounding":0.0,"due":25.92,"cash_rounding":0.05,"needs_approval":false,"lines":[{"unit_price":10.0,"discount":2.55,"tax":0.6,"total":8.05},{"unit_price":10.0,"discount":3.45,"tax":1.32,"total":17.87}]})")},
                    {"promotions", Json{{"lines", {line(burger, 2), line(juice, 3), line(cake, 2)}}},
                     Json::parse(
                         R"({"subtotal":33.5,"discount":5.6,"promotions":5.6,"tax":2.12,"service_charge":0.0,"total":30.02,"rounding":0.0,"due":30.02,"cash_rounding":0.05,"needs_approval":false,"lines":[{"unit_price":8.0,"discount":1.6,"tax":1.44,"total":15.84},{"unit_price":3.0,"discount":3.0,"tax":0.3,"total":6.3},{"unit_price":4.25,"discount":1.0,"tax":0.38,"total":7.88}]})")},
                    {"tax",
                     Json{{"lines", {line(ten, 1), line(burger, 1), line(juice, 1)}},
                          {"discount_total", 1.5}},
                     Json::parse(
                         R"({"subtotal":21.0,"discount":2.3,"promotions":0.8,"tax":1.55,"service_charge":0.0,"total":20.25,"rounding":0.0,"due":20.25,"cash_rounding":0.05,"needs_approval":false,"lines":[{"unit_price":10.0,"discount":0.74,"tax":0.74,"total":10.0},{"unit_price":8.0,"discount":1.34,"tax":0.67,"total":7.33},{"unit_price":3.0,"discount":0.22,"tax":0.14,"total":2.92}]})")},
                    {"rounding", Json{{"lines", {line(cake, 1), line(juice, 1)}}, {"cash", true}},
                     Json::parse(
                         R"({"subtotal":7.25,"discount":0.5,"promotions":0.5,"tax":0.34,"service_charge":0.0,"total":7.09,"rounding":0.01,"due":7.1,"cash_rounding":0.05,"needs_approval":false,"lines":[{"unit_price":4.25,"discount":0.5,"tax":0.19,"total":3.94},{"unit_price":3.0,"discount":0.0,"tax":0.15,"total":3.15}]})")},
                    {"service charge", Json{{"order_type", "dine_in"}, {"lines", {line(burger, 1), line(juice, 2)}}}, Json::parse(R"({"subtotal":14.0,"discount":0.8,"promotions":0.8,"tax":1.02,"service_charge":1.65,"total":15.87,"rounding":0.0,"due":15.87,"cash_rounding":0.05,"needs_approval":false,"lines":[{"unit_price":8.0,"discount":0.8,"tax":0.72,"total":7.92},{"unit_price":3.0,"discount":0.0,"tax":0.3,"total":6.3}]})")},
                    {"all at once",
                     Json{{"order_type", "dine_in"},
                          {"cash", true},
                          {"discount_total", 2},
                          {"lines",
                           {line(burger, 3, Json{{"discount_amount", 0.7}}), line(juice, 4), line(cake, 3),
                            line(ten, 0.333)}}},
                     Json::parse(
                         R"({"subtotal":52.08,"discount":9.6,"promotions":6.9,"tax":3.22,"service_charge":5.31,"total":51.01,"rounding":-0.01,"due":51.0,"cash_rounding":0.05,"needs_approval":false,"lines":[{"unit_price":8.0,"discount":4.04,"tax":2.0,"total":21.96},{"unit_price":3.0,"discount":3.4,"tax":0.43,"total":9.03},{"unit_price":4.25,"discount":2.01,"tax":0.53,"total":11.27},{"unit_price":10.0,"discount":0.15,"tax":0.26,"total":3.44}]})")},
                };
    for (const Case& c : cases) {
        const Json p = preview(c.body);
        Json figures = p;
        for (std::size_t i = 0; i < figures["lines"].size(); ++i) {
            EXPECT_EQ(figures["lines"][i]["variant_id"], c.body["lines"][i]["product_variant_id"]) << c.what;
            figures["lines"][i].erase("variant_id");
        }
        EXPECT_EQ(figures, c.figures) << c.what;
        Json body = c.body;
        const bool byCash = body.value("cash", false);
        body.erase("cash");
        body["payments"] = {byCash ? cash(1000) : card(p["due"].get<double>())};
        const Json row = db->find("sales", sale(body)["id"]);
        EXPECT_EQ(mw::toDouble(row["subtotal"]), p["subtotal"]) << c.what;
        EXPECT_EQ(mw::toDouble(row["discount_total"]), p["discount"]) << c.what;
        EXPECT_EQ(mw::toDouble(row["tax_total"]), p["tax"]) << c.what;
        EXPECT_EQ(mw::toDouble(row["service_charge"]), p["service_charge"]) << c.what;
        EXPECT_EQ(mw::toDouble(row["grand_total"]), p["total"]) << c.what;
        EXPECT_EQ(mw::toDouble(row["rounding"]), p["rounding"]) << c.what;
    }
}

// A preview only reads: while another connection holds the write lock (a sale being stored in
// another window), it answers at once, with the committed prices and not the other's uncommitted ones.
TEST_F(Checkout, APreviewAnswersBesideAnotherConnectionsOpenWrite) {
    const auto v = stocked("Thing", 10);
    const Json body{{"lines", {line(v, 2)}}};
    const Json before = preview(body);
    auto secondDb = mw::openShopDb(mw::databasePathOf(dir.str()), "");
    secondDb->execute("BEGIN IMMEDIATE");
    secondDb->execute("UPDATE product_variants SET sale_price = 99 WHERE id = ?", Json::array({v}));
    db->execute("PRAGMA busy_timeout = 0");  // waiting for the lock would show as "database is locked"
    Json during;
    EXPECT_NO_THROW(during = preview(body));
    EXPECT_EQ(during, before);
    EXPECT_EQ(during["total"], 20.0);
    secondDb->execute("ROLLBACK");
    db->execute("PRAGMA busy_timeout = 5000");
}
