/*
 * Drives the supplier account endpoints and the payables report as the shop's owner, and checks
 * both the replies and the rows left in supplier_ledger. What is owed to a supplier is the sum of
 * that supplier's signed ledger rows: bills add to it, while payments and credits are stored as
 * negative amounts. Rows come either from orders received through the fixture or straight from an
 * insert when a test needs exact dates. The clock is shared state: it dates what the endpoints
 * book, so tests set it before each posting.
 */
#include "PurchasingFixture.h"

#include <gtest/gtest.h>

using mw::Json;

class SupplierAccounts : public mwtest::PurchasingFixture {
  protected:
    // This override replaces the base version, so that one has to be called by hand, and before
    // the variants are created.
    void SetUp() override {
        PurchasingFixture::SetUp();
        tea = variant("Tea", "T-1");
        mugs = variant("Mugs", "M-1");
    }
    // The rest carries its own leading slash: account(7, "/meta") gives /supplier-accounts/7/meta.
    std::string account(std::int64_t supplierId, const std::string& rest = "") {
        return "/supplier-accounts/" + std::to_string(supplierId) + rest;
    }
    // An order received in full at the clock's current time: one bill of quantity x cost.
    Json bought(std::int64_t supplierId, std::int64_t variantId, double quantity, double cost) {
        const Json po = order(supplierId, {{variantId, quantity, cost}});
        return receive(po, Json::array({Json{{"line_id", lineId(po, 0)}, {"quantity", quantity}}}));
    }
    // Bypasses the endpoints, so nothing is rounded or checked here. The caller gives the sign: a
    // payment of 10 must be passed as -10 or it would raise the balance.
    void ledgerRow(std::int64_t supplierId, const std::string& kind, double amount, const std::string& date) {
        db->insert("supplier_ledger", Json{{"tenant_id", tenant},
                                           {"supplier_id", supplierId},
                                           {"kind", kind},
                                           {"amount", amount},
                                           {"entry_date", date},
                                           {"created_at", date}});
    }
    // An upsert, because a test may call this more than once: the second call finds the row of the
    // first and changes its decimals.
    void setDecimals(int places) {
        db->execute(
            "INSERT INTO shop_profile (tenant_id, decimals) VALUES (?, ?) "
            "ON CONFLICT(tenant_id) DO UPDATE SET decimals = excluded.decimals",
            Json::array({tenant, places}));
    }
    std::int64_t tea = 0, mugs = 0;
};

// The ledger under test runs 5 opening + 25 bill - 12.5 payment - 2 credit = 15.5.
TEST_F(SupplierAccounts, ShowGivesTheLedgerWithRunningBalanceOrdersAndPrices) {
    const auto acme =
        supplier("Acme", Json{{"email", "sales@acme.test"}, {"phone", "0300-111"}, {"address", "Main St"}});
    // The opening row is dated by the clock at the save, so the details are saved before the first
    // bill to make it the earliest row.
    clock.set("2025-06-01 09:00:00");
    // The terms go in as the text "30" and must come back as the number 30.
    asOwner("PUT", account(acme, "/meta"),
            Json{{"contact_person", "Rana"},
                 {"tax_number", "NTN-1"},
                 {"terms_days", "30"},
                 {"credit_limit", 20},
                 {"notes", "Calls on Mondays"},
                 {"opening_balance", 5}});
    clock.set("2025-06-10 09:00:00");
    const Json po = bought(acme, tea, 10, 2.5);
    clock.set("2025-06-12 09:00:00");
    // The amount is sent as text too. 5 + 10 x 2.5 = 30 was owed, so 17.5 is left.
    const Json paid = asOwner("POST", account(acme, "/payments"),
                              Json{{"amount", "12.5"}, {"method", "bank"}, {"reference", "CHQ-1"}})["data"];
    EXPECT_EQ(paid["balance"], 17.5);
    clock.set("2025-06-13 09:00:00");
    const Json credited = asOwner("POST", account(acme, "/credits"), Json{{"amount", 2}})["data"];
    EXPECT_EQ(credited["balance"], 15.5);
    EXPECT_GT(credited["id"].get<std::int64_t>(), paid["id"].get<std::int64_t>());

    const Json a = asOwner("GET", account(acme))["data"];
    // The id is known only at run time and is filled in below. The balance of 15.5 is under the
    // limit of 20, hence no warning.
    const Json expectedHead =
        Json::parse(R"({"id":0,"name":"Acme","email":"sales@acme.test","phone":"0300-111",
        "address":"Main St","contact_person":"Rana","tax_number":"NTN-1","terms_days":30,"credit_limit":20.0,
        "notes":"Calls on Mondays","balance":15.5,"over_limit":false})");
    // Copies just the expected keys, so that the ledger, orders and prices in the same reply stay
    // out of this comparison.
    Json head = Json::object();
    for (auto it = expectedHead.begin(); it != expectedHead.end(); ++it)
        head[it.key()] = a[it.key()];
    Json wanted = expectedHead;
    wanted["id"] = acme;
    EXPECT_EQ(head, wanted);

    const Json ledger = a["ledger"];
    // Stops the test here on a wrong size, since the loop below indexes four rows.
    ASSERT_EQ(ledger.size(), 4u);
    // Each number is the running balance after that row, not the row's own amount.
    const std::pair<const char*, double> kinds[] = {
        {"opening", 5}, {"bill", 30}, {"payment", 17.5}, {"credit", 15.5}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ledger[i]["kind"], kinds[i].first);
        EXPECT_EQ(ledger[i]["balance"], kinds[i].second) << i;
    }
    EXPECT_EQ(ledger[0]["note"], "Opening balance");
    EXPECT_EQ(ledger[0]["date"], "2025-06-01 09:00:00");
    EXPECT_EQ(ledger[1]["reference"], po["po_number"]);
    // Compares the whole row, so an extra or missing key fails as well. The amount is negative
    // although 12.5 was posted.
    EXPECT_EQ(ledger[2], (Json{{"id", paid["id"]},
                               {"date", "2025-06-12 09:00:00"},
                               {"kind", "payment"},
                               {"amount", -12.5},
                               {"balance", 17.5},
                               {"method", "bank"},
                               {"reference", "CHQ-1"},
                               {"note", nullptr}}));
    EXPECT_EQ(ledger[3]["note"], "Credit note");
    EXPECT_EQ(ledger[3]["method"], nullptr);
    EXPECT_EQ(a["orders"], (Json::array({Json{{"id", po["id"]},
                                              {"po_number", po["po_number"]},
                                              {"status", "received"},
                                              {"subtotal", 25.0},
                                              {"created_at", "2025-06-10 09:00:00"}}})));
    // The order and its receipt are not among the supplier.* actions, so three entries are
    // expected from four postings.
    const auto audits = db->select(
        "SELECT action, meta, entity_type, entity_id FROM audit_logs "
        "WHERE action LIKE 'supplier.%' ORDER BY id");
    // The meta is compared as stored text: amounts are logged positive and as decimals, so the 2
    // that was sent reads 2.0.
    EXPECT_EQ(audits, (Json::array({Json{{"action", "supplier.update"},
                                         {"meta", nullptr},
                                         {"entity_type", "supplier"},
                                         {"entity_id", acme}},
                                    Json{{"action", "supplier.payment"},
                                         {"meta", "{\"amount\":12.5}"},
                                         {"entity_type", "supplier"},
                                         {"entity_id", acme}},
                                    Json{{"action", "supplier.credit"},
                                         {"meta", "{\"amount\":2.0}"},
                                         {"entity_type", "supplier"},
                                         {"entity_id", acme}}})));

    // Tea bought at 5, 5 and then 4; mugs always at 5.
    for (double cost : {5.0, 5.0, 4.0}) {
        // The clock stood at 09:00 on 13 June, so three steps of an hour put the last purchases at
        // 12:00.
        clock.advanceSeconds(3600);
        bought(acme, tea, 1, cost);
        bought(acme, mugs, 1, 5);
    }
    const Json prices = asOwner("GET", account(acme))["data"]["prices"];
    // One entry for each variant, however many times it was bought.
    ASSERT_EQ(prices.size(), 2u);
    // The mugs never had another cost than 5, so there is no previous one to show.
    EXPECT_EQ(prices[0], (Json{{"variant_id", mugs},
                               {"product", "Mugs"},
                               {"last_cost", 5.0},
                               {"last_date", "2025-06-13 12:00:00"},
                               {"previous_cost", nullptr}}));
    EXPECT_EQ(prices[1]["variant_id"], tea);
    EXPECT_EQ(prices[1]["last_cost"], 4.0);
    // Tea went 2.5, 5, 5, 4: the previous cost is the 5 just before the change, not the first
    // price paid.
    EXPECT_EQ(prices[1]["previous_cost"], 5.0);
}

TEST_F(SupplierAccounts, SavingDetailsReplacesThemAndKeepsOneOpeningRow) {
    const auto acme = supplier("Acme");
    const auto meta = account(acme, "/meta");
    // Reads the opening rows of every supplier, which works because Acme is the only one given an
    // opening balance here.
    const auto openings = [&] {
        return db->select("SELECT amount, entry_date FROM supplier_ledger WHERE kind = 'opening'");
    };
    // With no opening row yet, a zero adds none. Further down, a zero sent when the row exists is
    // written into it instead.
    asOwner("PUT", meta, Json{{"opening_balance", 0}});
    EXPECT_TRUE(openings().empty());
    // Rounded to two decimals, with the half going up: 7.255 is stored as 7.26.
    asOwner("PUT", meta, Json{{"opening_balance", "7.255"}});
    EXPECT_EQ(openings(), Json::parse(R"([{"amount":7.26,"entry_date":"2025-06-15 10:00:00"}])"));
    // Moves the clock a day on to show that a later save changes the amount but keeps the row's
    // first date.
    clock.advanceSeconds(86400);
    asOwner("PUT", meta, Json{{"opening_balance", 0}});
    EXPECT_EQ(openings(), Json::parse(R"([{"amount":0,"entry_date":"2025-06-15 10:00:00"}])"));
    // A negative opening balance is accepted: the supplier starts out owing the shop.
    asOwner("PUT", meta, Json{{"opening_balance", -3}});
    EXPECT_EQ(openings().size(), 1u);
    EXPECT_EQ(balanceOf(acme), -3.0);

    bought(acme, tea, 2, 10);  // balance 17
    // The limit is rounded before it is stored and compared: 16.999 becomes 17.00, against a
    // balance of -3 + 20 = 17.
    Json a = asOwner("PUT", meta, Json{{"contact_person", "Rana"}, {"credit_limit", 16.999}})["data"];
    EXPECT_EQ(a["credit_limit"], 17.0);
    EXPECT_FALSE(a["over_limit"]);  // 17 is not over 17
    a = asOwner("PUT", meta, Json{{"contact_person", "Rana"}, {"credit_limit", 16.5}})["data"];
    EXPECT_TRUE(a["over_limit"]);
    EXPECT_EQ(openings().size(), 1u);  // no opening_balance in the body: the row stays as it was
    // A save without the limit clears it, and with it the warning; every detail is replaced.
    a = asOwner("PUT", meta, Json{{"notes", "New terms"}})["data"];
    // A limit of 0 means no limit: 17 is still owed, yet there is no warning.
    EXPECT_EQ(a["credit_limit"], 0.0);
    EXPECT_FALSE(a["over_limit"]);
    EXPECT_EQ(a["contact_person"], nullptr);
    EXPECT_EQ(a["terms_days"], 0);
    EXPECT_EQ(a["notes"], "New terms");

    // Float noise in the ledger never puts an account over its limit.
    const auto noisy = supplier("Noisy");
    // In doubles 0.1 + 0.2 gives 0.30000000000000004, which a plain comparison would put above the
    // limit of 0.3.
    ledgerRow(noisy, "bill", 0.1, "2025-06-01 00:00:00");
    ledgerRow(noisy, "bill", 0.2, "2025-06-02 00:00:00");
    EXPECT_FALSE(asOwner("PUT", account(noisy, "/meta"), Json{{"credit_limit", 0.3}})["data"]["over_limit"]);

    EXPECT_EQ(refusedForOwner("PUT", meta, Json{{"terms_days", 366}}).message,
              "The terms days field must not be greater than 365.");
}

TEST_F(SupplierAccounts, PaymentsAreHeldToTheBalanceAtTheShopsDecimals) {
    const auto acme = supplier("Acme");
    bought(acme, tea, 1, 1234.5);
    // Gives the balance left after the payment.
    const auto pay = [&](const Json& amount) {
        return asOwner("POST", account(acme, "/payments"), Json{{"amount", amount}})["data"]["balance"];
    };
    // The snapshots taken around the call show that a refused payment changes nothing, beyond
    // checking its status and message.
    const auto refusedPayment = [&](const Json& amount, const std::string& message) {
        const Json before = snapshot();
        const auto e = refusedForOwner("POST", account(acme, "/payments"), Json{{"amount", amount}});
        EXPECT_EQ(e.status, 422) << amount;
        EXPECT_EQ(e.message, message) << amount;
        EXPECT_EQ(snapshot(), before) << amount;
    };
    // One cent over the balance is refused, and the message formats the amount with the shop's
    // decimals.
    refusedPayment(1234.51, "That is more than the 1,234.50 owed to this supplier.");
    // Zero fails the rule on the field itself, so the message differs from the one about the
    // balance.
    refusedPayment(0, "The amount field must be at least 0.01.");
    EXPECT_EQ(pay(1234.5), 0.0);
    refusedPayment(0.01, "That is more than the 0.00 owed to this supplier.");
    // No method was sent, so cash is the default. One payment row exists, as the refused ones
    // booked nothing.
    EXPECT_EQ(db->scalar("SELECT method FROM supplier_ledger WHERE kind = 'payment'"), "cash");

    // Four decimals: one smallest unit over the balance is already too much.
    setDecimals(4);
    // The bill is fully paid by now, so this opening balance is all that is owed.
    asOwner("PUT", account(acme, "/meta"), Json{{"opening_balance", 10}});
    refusedPayment(10.0001, "That is more than the 10.0000 owed to this supplier.");
    // Rounded to four decimals before it is held to the balance: 10.00004 becomes 10.0000 and
    // clears the debt.
    EXPECT_EQ(pay("10.00004"), 0.0);

    // No decimals: 0.4 passes the rule but books nothing, so it is refused; 10.4 pays 10.
    setDecimals(0);
    // The opening row is replaced, not added to: 30 less the 10 paid above leaves 20.
    asOwner("PUT", account(acme, "/meta"), Json{{"opening_balance", 30}});  // owes 20
    refusedPayment(0.4, "The amount must be at least 1.");
    EXPECT_EQ(pay(10.4), 10.0);
    // Credits follow the same minimum after rounding, and a refused one leaves no trace either.
    const Json before = snapshot();
    EXPECT_EQ(refusedForOwner("POST", account(acme, "/credits"), Json{{"amount", 0.4}}).message,
              "The amount must be at least 1.");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SupplierAccounts, CreditsHaveNoLimitAndMayLeaveTheSupplierOwingTheShop) {
    const auto acme = supplier("Acme");
    bought(acme, tea, 1, 5);
    const Json got = asOwner("POST", account(acme, "/credits"),
                             Json{{"amount", 8}, {"reference", "CN-9"}, {"note", "Broken mugs"}})["data"];
    // 5 owed less a credit of 8.
    EXPECT_EQ(got["balance"], -3.0);
    EXPECT_EQ(db->selectOne("SELECT kind, amount, reference, note FROM supplier_ledger WHERE id = ?",
                            Json::array({got["id"]})),
              (Json{{"kind", "credit"}, {"amount", -8}, {"reference", "CN-9"}, {"note", "Broken mugs"}}));
    // With a negative balance even the smallest payment is too much, and the message shows the
    // sign.
    EXPECT_EQ(refusedForOwner("POST", account(acme, "/payments"), Json{{"amount", 1}}).message,
              "That is more than the -3.00 owed to this supplier.");
}

TEST_F(SupplierAccounts, PayablesSettleOldestBillsFirstAndAgeByTheClock) {
    const auto alpha = supplier("Alpha");
    const auto bravo = supplier("Bravo");
    const auto charlie = supplier("Charlie");
    supplier("Delta");  // no ledger rows
    const auto echo = supplier("Echo");
    const auto gone = supplier("Gone", Json{{"is_deleted", 1}});

    // Alpha: 100 forty days ago, 50 ten days ago, 120 paid today: 30 of the newer bill is open.
    clock.set("2025-05-06 10:00:00");
    // The bill is dated by the clock at receipt, which is why the clock is set before each
    // purchase.
    bought(alpha, tea, 100, 1);
    clock.set("2025-06-05 10:00:00");
    bought(alpha, mugs, 50, 1);
    clock.set("2025-06-15 10:00:00");
    // The 120 clears the bill of 100 first; the other 20 goes to the bill of 50 and leaves 30, ten
    // days old.
    asOwner("POST", account(alpha, "/payments"), Json{{"amount", 120}});

    // Bravo: one bill at each edge of the bands, and an opening credit of 3 that settles part of
    // the oldest.
    ledgerRow(bravo, "bill", 1, "2025-05-16 08:00:00");   // 30 days 2 hours
    ledgerRow(bravo, "bill", 2, "2025-05-15 10:00:00");   // 31 days
    ledgerRow(bravo, "bill", 4, "2025-04-16 10:00:00");   // 60 days
    ledgerRow(bravo, "bill", 8, "2025-04-15 10:00:00");   // 61 days
    ledgerRow(bravo, "bill", 16, "2025-03-17 10:00:00");  // 90 days
    ledgerRow(bravo, "bill", 32, "2025-03-16 10:00:00");  // 91 days
    // Dated after every bill, yet it still comes off the oldest: 32 - 3 = 29 in the last band. The
    // others hold 1, 2 + 4 = 6 and 8 + 16 = 24.
    ledgerRow(bravo, "opening", -3, "2025-06-01 00:00:00");
    // Charlie is paid up, Echo is in credit, Gone is deleted: none of them is listed.
    ledgerRow(charlie, "bill", 10, "2025-01-01 00:00:00");
    ledgerRow(charlie, "payment", -10, "2025-02-01 00:00:00");
    ledgerRow(echo, "bill", 5, "2025-01-01 00:00:00");
    ledgerRow(echo, "credit", -8, "2025-02-01 00:00:00");
    ledgerRow(gone, "bill", 5, "2025-01-01 00:00:00");

    const Json report = asOwner("GET", "/reports/payables");
    EXPECT_EQ(report["data"], (Json::array({
                                  Json{{"supplier_id", alpha},
                                       {"supplier", "Alpha"},
                                       {"current", 30.0},
                                       {"days_31_60", 0.0},
                                       {"days_61_90", 0.0},
                                       {"over_90", 0.0},
                                       {"total", 30.0}},
                                  Json{{"supplier_id", bravo},
                                       {"supplier", "Bravo"},
                                       {"current", 1.0},
                                       {"days_31_60", 6.0},
                                       {"days_61_90", 24.0},
                                       {"over_90", 29.0},
                                       {"total", 60.0}},
                              })));
    // Sums each band over the listed suppliers only: 30 + 1 = 31 current, 30 + 60 = 90 in all.
    EXPECT_EQ(report["totals"], (Json{{"current", 31.0},
                                      {"days_31_60", 6.0},
                                      {"days_61_90", 24.0},
                                      {"over_90", 29.0},
                                      {"total", 90.0}}));

    // A day later the 30-day bill has moved on.
    clock.advanceSeconds(86400);
    // Bravo is the second row. Its bill of 1 is now 31 days old and joins the 2, while the 4
    // reaches 61 days and leaves the band: 1 + 2 = 3.
    const Json later = asOwner("GET", "/reports/payables")["data"][1];
    EXPECT_EQ(later["current"], 0.0);
    EXPECT_EQ(later["days_31_60"], 3.0);
}

TEST_F(SupplierAccounts, PayablesAgeByTheShopsCalendarDays) {
    // 30 days and 21 hours on the clock, but 31 calendar days both in Karachi (from the 16th to
    // the 16th of next month there) and in New York (from the 15th to the 15th).
    const auto alpha = supplier("Alpha");
    // This is 07:00 on 16 May in Karachi and 22:00 on 15 May in New York.
    ledgerRow(alpha, "bill", 5, "2025-05-16 02:00:00");
    clock.set("2025-06-15 23:00:00");
    for (const char* zone : {"Asia/Karachi", "America/New_York"}) {
        // Made anew on each pass, so each zone applies to one request only.
        mwtest::ZoneGuard guard(zone);
        const Json row = asOwner("GET", "/reports/payables")["data"][0];
        EXPECT_EQ(row["current"], 0.0) << zone;
        EXPECT_EQ(row["days_31_60"], 5.0) << zone;
    }
}

TEST_F(SupplierAccounts, ListSearchesAndTotalsWhatIsOwed) {
    const auto acme = supplier("Acme Traders", Json{{"phone", "0300 555"}, {"email", "orders@acme.test"}});
    const auto bolt = supplier("Bolt Supply");
    const auto cobalt = supplier("Cobalt");
    supplier("Gone", Json{{"is_deleted", 1}});
    // The contact person and the opening balance are saved through the account details, not with
    // the supplier itself.
    asOwner("PUT", account(bolt, "/meta"), Json{{"contact_person", "Zara Khan"}, {"opening_balance", 10}});
    clock.set("2025-06-10 08:00:00");
    bought(acme, tea, 10, 2.5);
    clock.set("2025-06-11 08:00:00");
    bought(acme, tea, 1, 0.1);
    asOwner("POST", account(cobalt, "/credits"), Json{{"amount", 5}});

    const Json all = asOwner("GET", "/supplier-accounts");
    ASSERT_EQ(all["data"].size(), 3u);
    // 25.1 for Acme plus 10 for Bolt. Cobalt's -5 is left out rather than taken off the total.
    EXPECT_EQ(all["total_owed"], 35.1);
    EXPECT_EQ(all["data"][0]["name"], "Acme Traders");
    EXPECT_EQ(all["data"][0]["bought"], 25.1);
    EXPECT_EQ(all["data"][0]["last_bill"], "2025-06-11 08:00:00");
    // An opening balance is owed but is not a purchase, so Bolt has bought nothing and has no last
    // bill.
    EXPECT_EQ(all["data"][1]["bought"], 0.0);
    EXPECT_EQ(all["data"][1]["last_bill"], nullptr);
    EXPECT_EQ(all["data"][2]["balance"], -5.0);
    EXPECT_FALSE(all["data"][0].contains("ledger"));

    // The first term decodes to "  ACME ": outer spaces and letter case are ignored. The terms
    // reach the name, phone, email and contact person.
    const std::pair<std::string, std::string> searches[] = {
        {"%20%20ACME%20", "Acme Traders"}, {"555", "Acme Traders"}, {"ORDERS@", "Acme Traders"},
        {"zara", "Bolt Supply"},           {"cobalt", "Cobalt"},
    };
    for (const auto& [term, name] : searches) {
        const Json found = asOwner("GET", "/supplier-accounts?search=" + term);
        ASSERT_EQ(found["data"].size(), 1u) << term;
        EXPECT_EQ(found["data"][0]["name"], name) << term;
    }
    // A deleted supplier is not found by name, and the total covers the matches only, so it falls
    // to 0.
    const Json none = asOwner("GET", "/supplier-accounts?search=gone");
    EXPECT_EQ(none["data"], Json::array());
    EXPECT_EQ(none["total_owed"], 0.0);
}

TEST_F(SupplierAccounts, OnlyTheShopsLiveSuppliersHaveAccounts) {
    const auto otherTenant = db->insert("tenants", Json{{"name", "Other Shop"}});
    const auto theirs = supplier("Theirs", Json::object(), otherTenant);
    const auto gone = supplier("Gone", Json{{"is_deleted", 1}});
    // Another shop's supplier, a deleted one, an unknown id and one that is no number must all get
    // the same answer.
    for (const std::string& id :
         {std::to_string(theirs), std::to_string(gone), std::string("99999"), std::string("x")}) {
        for (const auto& [method, rest] : std::vector<std::pair<std::string, std::string>>{
                 {"GET", ""}, {"PUT", "/meta"}, {"POST", "/payments"}, {"POST", "/credits"}}) {
            // The supplier is looked up before the (empty) body is checked.
            const auto e = refusedForOwner(method, "/supplier-accounts/" + id + rest);
            EXPECT_EQ(e.status, 404) << method << " " << id << rest;
            EXPECT_EQ(e.message, "No such supplier.") << method << " " << id << rest;
        }
    }
    // None of the sixteen refused calls may have booked anything.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM supplier_ledger"), 0);
}
