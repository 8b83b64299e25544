/*
 * Stores sales straight in the database and reads them back through the sales list, the
 * single-sale route and two till routes. Writing the rows directly lets a test pick times,
 * cashiers, shops and flags that selling at the till would not give it. The helpers form a short
 * chain: stored() returns a row id, list() fetches what a token may see, and ids() reduces that to
 * ids in the order received, so one comparison checks both content and sorting. Times are stored
 * in UTC, while date filters are read as local days.
 */
#include "../SalesFixture.h"

#include <gtest/gtest.h>

using mw::Json;

class SalesList : public mwtest::SalesFixture {
  protected:
    void SetUp() override {
        SalesFixture::SetUp();
        // Braces around strings make a JSON array, so even a single permission is passed as a
        // list.
        cashier = userWith(owner, "cashier", Json{"pos.sell"});
        manager = userWith(owner, "manager", Json{"pos.sell", "reports.view"});
    }
    // A sale stored as the till stores it, at a given time, by a given cashier.
    std::int64_t stored(const std::string& at, std::int64_t cashierId, const Json& extra = Json::object()) {
        // The counter numbers invoices in the order of the calls, INV-1, INV-2 and so on, starting
        // afresh for each test. Tests that search by invoice number depend on that order.
        Json row{{"tenant_id", tenant},     {"branch_id", branch},
                 {"cashier_id", cashierId}, {"invoice_number", "INV-" + std::to_string(++n_)},
                 {"sale_date", at},         {"grand_total", 10},
                 {"service_charge", 1},     {"rounding", 0.02}};
        // Keys in extra replace the defaults above, so a test can move the sale to another shop or
        // turn it into a return without repeating the row.
        row.update(extra);
        return db->insert("sales", row);
    }
    Json ids(const Json& list) {
        Json out = Json::array();
        for (const Json& s : list)
            out.push_back(s["id"]);
        return out;
    }
    Json list(const std::string& query, const std::string& token) {
        return call("GET", "/sales" + query, Json::object(), token)["data"];
    }
    std::string cashier, manager;
    int n_ = 0;
};

TEST_F(SalesList, CashiersSeeTheirOwnSalesManagersTheShopsAndNeverReturnsOrOtherShops) {
    const auto mine = stored("2025-03-20 09:00:00", idOf("cashier"));
    const auto theirs = stored("2025-03-20 09:30:00", ownerId);
    // This row and the next two each have one reason to be left out: a return, a deleted sale, and
    // a sale of another shop.
    stored("2025-03-20 09:40:00", idOf("cashier"), Json{{"sale_type", "return"}, {"parent_sale_id", mine}});
    stored("2025-03-20 09:50:00", idOf("cashier"), Json{{"is_deleted", 1}});
    stored("2025-03-20 09:55:00", ownerId, Json{{"tenant_id", otherTenant}, {"branch_id", otherBranch}});
    EXPECT_EQ(ids(list("", cashier)), Json::array({mine}));
    // Newest first: 09:30 comes before 09:00.
    EXPECT_EQ(ids(list("", manager)), Json::array({theirs, mine}));
    // A part of the number is enough: NV-2 is found inside INV-2, the second sale stored. A search
    // of one blank, in the next check, filters nothing.
    EXPECT_EQ(ids(list("?invoice_number=NV-2", manager)), Json::array({theirs}));
    EXPECT_EQ(ids(list("?invoice_number=%20", manager)), Json::array({theirs, mine}));
}

TEST_F(SalesList, EachSaleCarriesItsLinesPaymentsCustomerAndCashierButNoHiddenFigures) {
    const auto customer =
        db->insert("customers", Json{{"tenant_id", tenant}, {"name", "Ada"}, {"credit_limit", 50}});
    const auto v = variant("Lamp", 12.5);
    const auto sale = stored("2025-03-20 09:00:00", idOf("cashier"), Json{{"customer_id", customer}});
    db->insert("sale_lines", Json{{"sale_id", sale},
                                  {"product_variant_id", v},
                                  {"quantity", 2},
                                  {"unit_price", 12.5},
                                  {"line_total", 25}});
    // A line whose variant row is gone (older data).
    db->execute("PRAGMA foreign_keys = OFF");
    // With foreign key checks off, SQLite accepts a variant id that has no row. They go back on
    // right after, so later writes are checked as usual.
    db->insert("sale_lines", Json{{"sale_id", sale},
                                  {"product_variant_id", 9999},
                                  {"quantity", 1},
                                  {"unit_price", 1},
                                  {"line_total", 1}});
    db->execute("PRAGMA foreign_keys = ON");
    db->insert(
        "payments",
        Json{{"sale_id", sale}, {"method", "cash"}, {"amount", 26}, {"paid_at", "2025-03-20 09:00:00"}});
    // With a pin really stored, its absence from the reply shows that the field is left out and
    // not merely empty.
    db->execute("UPDATE users SET pin = 'secret-hash' WHERE username = 'cashier'");

    const Json s = list("", manager).at(0);
    // stored() wrote 1 and 0.02 into these two columns, so they are held back on purpose by the
    // route, not missing from the row.
    EXPECT_FALSE(s.contains("service_charge"));
    EXPECT_FALSE(s.contains("rounding"));
    EXPECT_EQ(s["grand_total"], "10.00");
    EXPECT_EQ(s["is_deleted"], false);
    ASSERT_EQ(s["lines"].size(), 2u);
    // Quantities come as text with three decimals, money as text with two.
    EXPECT_EQ(s["lines"][0]["quantity"], "2.000");
    EXPECT_EQ(s["lines"][0]["product_variant"]["sale_price"], "12.50");
    EXPECT_EQ(s["lines"][0]["product_variant"]["product"]["name"], "Lamp");
    // The line stays in the reply with a null variant; dropping it would leave lines that no
    // longer add up to the 26 paid.
    EXPECT_TRUE(s["lines"][1]["product_variant"].is_null());
    EXPECT_EQ(s["payments"][0]["amount"], "26.00");
    EXPECT_EQ(s["customer"]["name"], "Ada");
    EXPECT_EQ(s["customer"]["credit_limit"], "50.00");
    EXPECT_EQ(s["cashier"]["name"], "cashier");
    EXPECT_FALSE(s["cashier"].contains("pin"));
    EXPECT_FALSE(s["cashier"].contains("password"));
    EXPECT_FALSE(s.contains("returns"));
}

TEST_F(SalesList, AModifiersTextThatIsNoJsonListReadsAsNoOptions) {
    const auto v = variant("Latte", 10);
    const auto sale = stored("2025-03-20 09:00:00", ownerId);
    // In turn: a JSON list, text that is not JSON, and valid JSON that is an object. Just the
    // first comes back as stored; the other two read as an empty list and do not make the request
    // fail.
    for (const char* text : {R"([{"id":3,"name":"Large","price":5}])", "Large, +5", R"({"name":"Large"})"}) {
        db->insert("sale_lines", Json{{"sale_id", sale},
                                      {"product_variant_id", v},
                                      {"quantity", 1},
                                      {"unit_price", 10},
                                      {"line_total", 10},
                                      {"modifiers", text}});
    }
    // No modifiers at all is a different case: it reads as null, not as an empty list.
    db->insert("sale_lines", Json{{"sale_id", sale},
                                  {"product_variant_id", v},
                                  {"quantity", 1},
                                  {"unit_price", 10},
                                  {"line_total", 10}});
    const Json one = call("GET", "/sales/" + std::to_string(sale), Json::object(), owner)["data"];
    // The list and the single-sale route must agree, so the same checks run on both replies.
    for (const Json& s : {list("", owner).at(0), one}) {
        ASSERT_EQ(s["lines"].size(), 4u);
        EXPECT_EQ(s["lines"][0]["modifiers"], Json::parse(R"([{"id":3,"name":"Large","price":5}])"));
        EXPECT_EQ(s["lines"][1]["modifiers"], Json::array());
        EXPECT_EQ(s["lines"][2]["modifiers"], Json::array());
        EXPECT_TRUE(s["lines"][3]["modifiers"].is_null());
    }
}

TEST_F(SalesList, DateFiltersAreWholeLocalDaysAcrossADaylightSavingChange) {
    // Days are cut in this zone for as long as the guard lives, which is to the end of the test.
    mwtest::ZoneGuard newYork("America/New_York");
    const auto me = idOf("manager");
    // New York moved its clocks on 2025-03-09: these are 23:30 local on the 8th and on the 9th.
    const auto saturday = stored("2025-03-09 04:30:00", me);
    const auto sunday = stored("2025-03-10 03:30:00", me);
    const auto monday = stored("2025-03-10 04:00:00", me);  // 00:00 on the 10th there
    // Sunday the 9th lasts 23 hours here, from 05:00 UTC to 04:00 UTC on the 10th. Adding a flat
    // 24 hours to its start would reach 05:00 and wrongly take in the Monday sale.
    EXPECT_EQ(ids(list("?from=2025-03-09&to=2025-03-09", manager)), Json::array({sunday}));
    EXPECT_EQ(ids(list("?to=2025-03-08", manager)), Json::array({saturday}));
    EXPECT_EQ(ids(list("?from=2025-03-10", manager)), Json::array({monday}));
    // A word and an impossible date are both ignored as filters, not refused, so all three sales
    // come back.
    EXPECT_EQ(ids(list("?from=someday&to=2025-13-45", manager)), Json::array({monday, sunday, saturday}));
}

TEST_F(SalesList, DateFiltersReachEveryDayOfTheCalendar) {
    // Runs in the suite's zone: the local days of these times are the same in all of them.
    const auto me = idOf("manager");
    const auto now = stored("2025-03-20 12:00:00", me);
    // A 64-bit count of nanoseconds since 1970 ends in 2262, so a time kept that way could not
    // hold this date.
    const auto far = stored("2300-01-01 12:00:00", me);
    EXPECT_EQ(ids(list("?to=2300-01-01", manager)), Json::array({far, now}));
    EXPECT_EQ(ids(list("?to=2299-12-31", manager)), Json::array({now}));
    // The day after this upper limit falls in the year 10000, which as text sorts before 2300. A
    // limit built that way would lose the far sale.
    EXPECT_EQ(ids(list("?from=2300-01-01&to=9999-12-31", manager)), Json::array({far}));
    EXPECT_EQ(ids(list("?from=0001-01-01&to=2025-03-20", manager)), Json::array({now}));
}

TEST_F(SalesList, TheListHoldsTheNewest200) {
    // One transaction spares a commit for each of the 201 rows.
    db->transaction([&] {
        for (int i = 0; i < 201; ++i)
            stored("2025-03-01 10:00:00", ownerId);
    });
    const Json page = list("", owner);
    ASSERT_EQ(page.size(), 200u);
    // All the sales share one time, so the id has to break the tie: the lowest id is the one that
    // drops out, and the page runs from higher to lower ids.
    const auto oldest = db->scalar("SELECT MIN(id) FROM sales");
    for (const Json& s : page)
        EXPECT_NE(s["id"], oldest);
    EXPECT_GT(page[0]["id"].get<std::int64_t>(), page[199]["id"].get<std::int64_t>());
}

TEST_F(SalesList, OneSaleWithItsReturnsAndTheRefusals) {
    const auto sale = stored("2025-03-20 09:00:00", ownerId);
    const auto back =
        stored("2025-03-20 10:00:00", ownerId,
               Json{{"sale_type", "return"}, {"parent_sale_id", sale}, {"return_reason", "Broken"}});
    // The cashier can open the owner's sale by its id, although the list would not show it to
    // them.
    const Json s = call("GET", "/sales/" + std::to_string(sale), Json::object(), cashier)["data"];
    ASSERT_EQ(s["returns"].size(), 1u);
    EXPECT_EQ(s["returns"][0]["id"], back);
    EXPECT_EQ(s["returns"][0]["return_reason"], "Broken");
    // A return inside its sale comes without lines, and the sale itself comes without its cashier,
    // unlike in the list.
    EXPECT_FALSE(s["returns"][0].contains("lines"));
    EXPECT_FALSE(s.contains("cashier"));
    EXPECT_TRUE(s["customer"].is_null());
    EXPECT_EQ(s["lines"], Json::array());

    const auto foreign =
        stored("2025-03-20 09:00:00", ownerId, Json{{"tenant_id", otherTenant}, {"branch_id", otherBranch}});
    struct Case {
        std::string path;
        int status;
        std::string message;
    };
    // An id that is not a number is looked up as -1 and so not found. A sale of another shop does
    // exist, and is answered with 403, not 404.
    const Case cases[] = {
        {"/sales/424242", 404, "No query results for model [App\\Models\\Sale] 424242"},
        {"/sales/abc", 404, "No query results for model [App\\Models\\Sale] -1"},
        {"/sales/" + std::to_string(foreign), 403, "This action is unauthorized."},
    };
    for (const Case& c : cases) {
        const mw::ApiError e = refusedForOwner("GET", c.path);
        EXPECT_EQ(e.status, c.status) << c.path;
        EXPECT_EQ(e.message, c.message) << c.path;
    }
}

TEST_F(SalesList, TillConfigurationAndCustomerSearch) {
    db->execute(
        "UPDATE tenants SET currency_symbol = 'Rs', currency_code = 'PKR', default_tax_rate = 17 WHERE id = "
        "?",
        Json::array({tenant}));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(call("GET", "/pos/config", Json::object(), cashier)["data"],
              (Json{{"shop_name", "Corner Shop"},
                    {"currency_symbol", "Rs"},
                    {"currency_code", "PKR"},
                    {"default_tax_rate", "17.00"},
                    {"max_cashier_discount_percent", 10},
                    {"can_discount_unlimited", false}}));
    EXPECT_EQ(asOwner("GET", "/pos/config")["data"]["can_discount_unlimited"], true);

    // Only Zed should match 555, and by phone: the two other rows with 555 in the name are a
    // deleted customer and one of another shop.
    db->insert("customers", Json{{"tenant_id", tenant}, {"name", "Zed"}, {"phone", "0300-555"}});
    db->insert("customers", Json{{"tenant_id", tenant}, {"name", "Amir"}, {"phone", "0311-777"}});
    db->insert("customers", Json{{"tenant_id", tenant}, {"name", "Gone 555"}, {"is_deleted", 1}});
    db->insert("customers", Json{{"tenant_id", otherTenant}, {"name", "Their 555"}});
    const Json found = call("GET", "/pos/customers?search=555", Json::object(), cashier)["data"];
    ASSERT_EQ(found.size(), 1u);
    // The id is taken from the reply itself, so what this checks is that no field beyond these
    // three is sent.
    EXPECT_EQ(found[0], (Json{{"id", found[0]["id"]}, {"name", "Zed"}, {"phone", "0300-555"}}));
    const Json all = call("GET", "/pos/customers", Json::object(), cashier)["data"];
    ASSERT_EQ(all.size(), 2u);
    // Sorted by name: Amir comes first though Zed was added earlier.
    EXPECT_EQ(all[0]["name"], "Amir");
    db->transaction([&] {
        for (int i = 0; i < 30; ++i)
            db->insert("customers", Json{{"tenant_id", tenant}, {"name", "C" + std::to_string(i)}});
    });
    // 32 customers now qualify, and the reply stops at 25.
    EXPECT_EQ(call("GET", "/pos/customers", Json::object(), cashier)["data"].size(), 25u);
}
