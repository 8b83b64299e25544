/*
 * Drives the customer endpoints as the shop owner and checks both the reply and the rows left in
 * the database. Accepted requests go through asOwner, which gives back the JSON reply; refused
 * ones go through refusedForOwner, which gives back a status and message. States the API is not
 * asked to make here, such as a debt, a past sale or another shop's customer, are written straight
 * through db. The fixture's clock fixes the timestamps that the tests compare, so a test that
 * needs a later time sets it before sending the request.
 */
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <string>

using mw::Json;

namespace {

// GoogleTest builds a new fixture for each TEST_F, so the clock and the invoice counter start
// afresh in every test.
class Customers : public mwtest::ShopFixture {
  protected:
    Json create(const Json& body) { return asOwner("POST", "/customers", body)["data"]; }
    // The id is a JSON number, so dump() gives its bare digits; rest is appended as it stands and
    // must bring its own slash, as in "/ledger".
    std::string path(const Json& customer, const std::string& rest = "") {
        return "/customers/" + customer["id"].dump() + rest;
    }
    // Sets the balance outright instead of adding to it, and goes round the payment endpoint, so
    // it leaves no audit row or cash movement for a test to miscount.
    void owes(const Json& customer, double balance) {
        db->execute("UPDATE customers SET credit_balance = ? WHERE id = ?",
                    Json::array({balance, customer["id"]}));
    }
    // The defaults describe a plain sale of 12.50. Keys in extra replace those of the same name or
    // add new ones, so a return can pass its own negative grand_total. Returns the new row's id.
    std::int64_t sale(const Json& customer, const std::string& date, const Json& extra = Json::object()) {
        Json row{{"tenant_id", tenant},
                 {"branch_id", branch},
                 {"customer_id", customer["id"]},
                 {"cashier_id", ownerId},
                 {"invoice_number", "INV-" + std::to_string(++invoices)},
                 {"grand_total", 12.5},
                 {"sale_date", date}};
        row.update(extra);
        return db->insert("sales", row);
    }
    mwtest::FixedClock clock{"2026-04-01 09:00:00"};
    // Raised before use, so the first sale of a test is INV-1 and the numbers follow the order of
    // insertion, not the sale dates.
    int invoices = 0;
};

TEST_F(Customers, StoreAnswersWhatWasSent) {
    const Json bare = create(Json{{"name", "Ann"}});
    // The whole object is compared, so a key that was not sent, such as phone or credit_limit,
    // must be absent from the reply and not merely null.
    EXPECT_EQ(bare, (Json{{"id", bare["id"]},
                          {"tenant_id", tenant},
                          {"name", "Ann"},
                          {"created_at", "2026-04-01T09:00:00.000000Z"},
                          {"updated_at", "2026-04-01T09:00:00.000000Z"}}));

    const Json full = create(Json{{"name", "Bob"}, {"phone", "0300 1234567"}, {"credit_limit", "150.5"}});
    EXPECT_EQ(full["phone"], "0300 1234567");
    EXPECT_EQ(full["credit_limit"], "150.50");
    EXPECT_FALSE(full.contains("credit_balance"));

    // A limit sent as null means the default, never a failed insert.
    const Json nullLimit = create(Json{{"name", "Cy"}, {"credit_limit", nullptr}});
    EXPECT_EQ(nullLimit["credit_limit"], "0.00");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM customers"), 3);
    // The pattern takes in any action that starts with "customer", so creating customers must
    // write none of them.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'customer%'"), 0);
}

TEST_F(Customers, UpdateWritesTheKeysSent) {
    const Json c =
        create(Json{{"name", "Ann"}, {"phone", "123"}, {"email", "ann@x.test"}, {"credit_limit", 200}});
    // Moved on a day so that updated_at can be told apart from the time of creation.
    clock.set("2026-04-02 10:00:00");
    // The two nulls act differently: a null phone clears the column, while a null credit limit
    // leaves 200.00 in place.
    const Json changed = asOwner(
        "PUT", path(c), Json{{"name", "Ann B"}, {"phone", nullptr}, {"credit_limit", nullptr}})["data"];
    EXPECT_EQ(changed["name"], "Ann B");
    EXPECT_TRUE(changed["phone"].is_null());
    EXPECT_EQ(changed["email"], "ann@x.test");     // not sent, kept
    EXPECT_EQ(changed["credit_limit"], "200.00");  // null keeps the old limit
    EXPECT_EQ(changed["credit_balance"], "0.00");
    EXPECT_EQ(changed["loyalty_points"], 0);
    EXPECT_EQ(changed["is_deleted"], false);
    EXPECT_EQ(changed["updated_at"], "2026-04-02T10:00:00.000000Z");
    // Zero is a real limit, unlike null, and must replace the old 200.00.
    EXPECT_EQ(asOwner("PUT", path(c), Json{{"name", "Ann"}, {"credit_limit", 0}})["data"]["credit_limit"],
              "0.00");

    const struct {
        Json body;
        const char* message;
    } cases[] = {
        {Json{{"phone", "1"}}, "The name field is required."},
        {Json{{"name", "A"}, {"email", "not-mail"}}, "The email field must be a valid email address."},
        {Json{{"name", "A"}, {"credit_limit", -1}}, "The credit limit field must be at least 0."},
        {Json{{"name", "A"}, {"credit_limit", "1e13"}},
         "The credit limit field must not be greater than 1000000000000."},
        {Json{{"name", "A"}, {"credit_limit", "inf"}}, "The credit limit field must be a number."},
        {Json{{"name", std::string(256, 'a')}}, "The name field must not be greater than 255 characters."},
    };
    // Each body is sent both to create and to update, so the two routes must share their rules and
    // messages. The count after the loop shows that no refused POST left a row behind Ann's.
    for (const auto& k : cases) {
        for (const char* method : {"POST", "PUT"}) {
            const auto e =
                refusedForOwner(method, std::string(method) == "POST" ? "/customers" : path(c), k.body);
            EXPECT_EQ(e.status, 422) << k.body.dump();
            EXPECT_EQ(e.message, k.message) << k.body.dump();
        }
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM customers"), 1);
}

TEST_F(Customers, SearchMatchesNameOrPhone) {
    create(Json{{"name", "Zed Smith"}, {"phone", "555"}});
    create(Json{{"name", "Amy"}, {"phone", "0300 777"}});
    // Two rows that "smith" would match but must not return: this one is deleted through the API,
    // and the next belongs to another tenant.
    const Json gone = create(Json{{"name", "Smithers"}});
    asOwner("DELETE", path(gone));
    db->insert("customers",
               Json{{"tenant_id", db->insert("tenants", Json{{"name", "Other"}})}, {"name", "Smith"}});

    // Keeps the order of the reply, so the comparisons also check sorting: Amy was created after
    // Zed Smith but comes first.
    const auto names = [&](const std::string& query) {
        const Json list = asOwner("GET", "/customers" + query)["data"];
        Json out = Json::array();
        for (const Json& c : list)
            out.push_back(c["name"]);
        return out;
    };
    EXPECT_EQ(names(""), (Json::array({"Amy", "Zed Smith"})));
    // A search of blanks only counts as no search and lists everyone.
    EXPECT_EQ(names("?search=%20%20"), (Json::array({"Amy", "Zed Smith"})));
    // Case is ignored here, as "smith" finds "Zed Smith".
    EXPECT_EQ(names("?search=smith"), (Json::array({"Zed Smith"})));
    EXPECT_EQ(names("?search=777"), (Json::array({"Amy"})));
    // The text is searched as typed: a leading blank must stand in the name or phone.
    EXPECT_EQ(names("?search=%20Smith"), (Json::array({"Zed Smith"})));
    EXPECT_EQ(names("?search=%20Amy"), Json::array());
    EXPECT_EQ(asOwner("GET", "/customers")["data"][0]["credit_balance"], "0.00");
}

TEST_F(Customers, DeleteAndTheLedgerOfEveryKnownRow) {
    const Json c = create(Json{{"name", "Ann"}, {"credit_limit", 100}});
    owes(c, 40.5);
    // Written out of date order: the ledger sorts them.
    for (int i = 0; i < 52; ++i) {
        char date[32];
        // 7 and 26 share no factor, so each run of 26 sales hits every day from 1 to 26 once, in
        // mixed order: i = 0, 1, 2, 3, 4 gives days 1, 8, 15, 22, 3. The hour is 10 for the first
        // run and 11 for the second, so no two dates are equal.
        std::snprintf(date, sizeof date, "2026-03-%02d %02d:00:00", 1 + (i * 7) % 26, 10 + i / 26);
        sale(c, date);
    }
    const auto newest = sale(c, "2026-03-31 12:00:00", Json{{"sale_type", "return"}, {"grand_total", -5}});
    // Later than the return above, so it would head the ledger if deleted sales were not left out.
    sale(c, "2026-03-31 13:00:00", Json{{"is_deleted", 1}});

    const Json ledger = asOwner("GET", path(c, "/ledger"))["data"];
    EXPECT_EQ(ledger["credit_limit"], "100.00");
    EXPECT_EQ(ledger["credit_balance"], "40.50");
    EXPECT_EQ(ledger["loyalty_points"], 0);
    // 53 sales are not deleted, so the ledger stops at the 50 latest.
    ASSERT_EQ(ledger["recent_sales"].size(), 50u);
    EXPECT_EQ(ledger["recent_sales"][0], (Json{{"id", newest},
                                               {"invoice_number", "INV-53"},
                                               {"sale_type", "return"},
                                               {"grand_total", "-5.00"},
                                               {"sale_date", "2026-03-31T12:00:00.000000Z"}}));
    // The dates are ISO strings of one width, so comparing them as text compares them in time.
    for (std::size_t i = 1; i < 50; ++i)
        EXPECT_GE(ledger["recent_sales"][i - 1]["sale_date"], ledger["recent_sales"][i]["sale_date"]);

    // Deleting twice says the same; the row, its balance and its ledger stay.
    EXPECT_EQ(asOwner("DELETE", path(c))["message"], "Customer deleted.");
    EXPECT_EQ(asOwner("DELETE", path(c))["message"], "Customer deleted.");
    EXPECT_EQ(asOwner("GET", path(c, "/ledger"))["data"]["credit_balance"], "40.50");

    // An id that does not exist gives 404, while a customer of another shop gives 403 below.
    auto e = refusedForOwner("GET", "/customers/999999/ledger");
    EXPECT_EQ(e.status, 404);
    EXPECT_EQ(e.message, "No query results for model [App\\Models\\Customer] 999999");
    const auto theirs = db->insert(
        "customers", Json{{"tenant_id", db->insert("tenants", Json{{"name", "O"}})}, {"name", "Theirs"}});
    for (const char* method : {"PUT", "DELETE"}) {
        e = refusedForOwner(method, "/customers/" + std::to_string(theirs), Json{{"name", "Mine"}});
        EXPECT_EQ(e.status, 403);
        EXPECT_EQ(e.message, "");
    }
    // Joining the two columns checks both refusals at once: the name survived the PUT and
    // is_deleted is still 0 after the DELETE.
    EXPECT_EQ(db->scalar("SELECT name || is_deleted FROM customers WHERE id = ?", Json::array({theirs})),
              "Theirs0");
}

TEST_F(Customers, PaymentsLowerTheBalanceUpToWhatIsOwed) {
    const Json c = create(Json{{"name", "Ann"}});
    const struct {
        double balance;
        Json amount;
        Json after;  // null: refused with the message
        const char* message;
    } cases[] = {
        {12.5, 12.5, 0.0, nullptr},
        {12.5, "12.504", 0.0, nullptr},
        {12.5, 5, 7.5, nullptr},
        {12.5, 12.51, nullptr, "That is more than the customer owes (12.50)."},
        {1234.5, 2000, nullptr, "That is more than the customer owes (1,234.50)."},
        {0, 0.01, nullptr, "That is more than the customer owes (0.00)."},
        {12.5, 0, nullptr, "The amount field must be at least 0.01."},
        {12.5, 1000001, nullptr, "The amount field must not be greater than 1000000."},
    };
    for (const auto& k : cases) {
        // Reset for every case, so no case depends on what an earlier one paid.
        owes(c, k.balance);
        const Json body{{"amount", k.amount}, {"method", "cash"}, {"note", "at the counter"}};
        // The message decides the branch. "12.504" is accepted against 12.50 because it rounds to
        // 12.50, while 12.51 is a cent too much.
        if (k.message) {
            const auto e = refusedForOwner("POST", path(c, "/payments"), body);
            EXPECT_EQ(e.status, 422) << k.amount;
            EXPECT_EQ(e.message, k.message) << k.amount;
            EXPECT_EQ(db->scalar("SELECT credit_balance FROM customers"), k.balance) << k.amount;
        } else {
            EXPECT_EQ(asOwner("POST", path(c, "/payments"), body)["data"],
                      (Json{{"credit_balance", k.after}}))
                << k.amount;
        }
    }
    const Json audits =
        db->select("SELECT entity_type, entity_id, meta FROM audit_logs WHERE action = 'customer.payment'");
    // Only the three accepted cases are audited. They stand first in the table, so index 2 is the
    // payment of 5 that took 12.50 down to 7.50; an accepted case added above it would shift that
    // index.
    ASSERT_EQ(audits.size(), 3u);
    EXPECT_EQ(audits[2]["entity_type"], "customer");
    EXPECT_EQ(audits[2]["entity_id"], c["id"]);
    EXPECT_EQ(
        Json::parse(audits[2]["meta"].get<std::string>()),
        (Json{{"amount", 5.0}, {"method", "cash"}, {"note", "at the counter"}, {"balance_after", 7.5}}));

    EXPECT_EQ(
        refusedForOwner("POST", path(c, "/payments"), Json{{"amount", 1}, {"method", "cheque"}}).message,
        "The selected method is invalid.");
    // Without decimals, 0.4 passes the rule but would pay nothing.
    db->execute(
        "INSERT INTO shop_profile (tenant_id, decimals) VALUES (?, 0) "
        "ON CONFLICT (tenant_id) DO UPDATE SET decimals = 0",
        Json::array({tenant}));
    // With nothing owed, 0.4 rounded to 0 is not more than the balance, so the refusal has to come
    // from the minimum of 1.
    owes(c, 0);
    EXPECT_EQ(
        refusedForOwner("POST", path(c, "/payments"), Json{{"amount", 0.4}, {"method", "card"}}).message,
        "The amount must be at least 1.");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM audit_logs WHERE action = 'customer.payment'"), 3);
}

TEST_F(Customers, CashPaidOnTheAccountReachesTheOpenTillsExpectedCash) {
    const Json c = create(Json{{"name", "Ann"}});
    owes(c, 100);
    // Without an open till the payment lowers the balance and moves no cash.
    asOwner("POST", path(c, "/payments"), Json{{"amount", 5}, {"method", "cash"}});
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM cash_movements"), 0);

    // Opened after the first payment, so those 5 in cash stay out of this till's summary.
    asOwner("POST", "/shifts/open", Json{{"opening_float", 50}});
    asOwner("POST", path(c, "/payments"), Json{{"amount", "20.25"}, {"method", "cash"}});
    asOwner("POST", path(c, "/payments"), Json{{"amount", 10}, {"method", "card"}});
    asOwner("POST", path(c, "/payments"), Json{{"amount", 4}, {"method", "mobile_wallet"}});
    const Json summary = asOwner("GET", "/shifts/current")["data"]["summary"];
    EXPECT_EQ(summary["cash_in"], 20.25);
    // The float of 50 plus the 20.25 paid in cash; the card and wallet payments add nothing.
    EXPECT_EQ(summary["expected_cash"], 70.25);
    EXPECT_EQ(
        db->select("SELECT type, amount, reason, user_id FROM cash_movements"),
        (Json::array({Json{
            {"type", "in"}, {"amount", 20.25}, {"reason", "Account payment Ann"}, {"user_id", ownerId}}})));
    // Every method lowers the debt: 100 - 5 - 20.25 - 10 - 4 = 60.75.
    EXPECT_EQ(db->scalar("SELECT credit_balance FROM customers"), 60.75);
}

}  // namespace
