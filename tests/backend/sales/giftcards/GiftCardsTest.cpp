/*
 * Exercises selling, looking up, switching off and listing gift cards through the API, then reads
 * the tables behind them. A sale can touch four places: the card, its move, the seller's open till
 * and the audit log, so the tests count rows in several tables to show what a request did and did
 * not write. Tills and other shops' cards are mostly inserted directly, which keeps them out of
 * the audit log and lets a test choose their owner. The clock stands still, so timestamps can be
 * compared exactly.
 */
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <string>

using mw::Json;

namespace {

class GiftCards : public mwtest::ShopFixture {
  protected:
    Json issue(const Json& body) { return asOwner("POST", "/gift-cards", body)["data"]; }
    // Written as a row instead of through the shift endpoint, so a test can open a till for any
    // user id and get the shift id back to compare.
    std::int64_t openTill(std::int64_t user) {
        return db->insert("shifts", Json{{"tenant_id", tenant},
                                         {"branch_id", branch},
                                         {"user_id", user},
                                         {"opened_at", "2026-05-01 08:00:00"},
                                         {"opening_float", 100}});
    }
    // Counts the rows of all tenants, so cards inserted for another shop are included. The name is
    // pasted into the SQL as a quoted identifier, since a bound parameter cannot stand for a
    // table.
    std::int64_t count(const std::string& table) {
        return db->scalar("SELECT COUNT(*) FROM \"" + table + "\"").get<std::int64_t>();
    }
    mwtest::FixedClock clock{"2026-05-01 10:15:00"};
};

// The shape of a code made by the server. The length is checked as well because an empty string
// also has no character outside the digits.
bool tenDigits(const Json& code) {
    const std::string s = code.get<std::string>();
    return s.size() == 10 && s.find_first_not_of("0123456789") == std::string::npos;
}

TEST_F(GiftCards, CashForACardGoesIntoTheSellersOpenTill) {
    const auto till = openTill(ownerId);
    const Json card = issue(Json{{"amount", "25"}, {"note", "Birthday"}});
    EXPECT_TRUE(tenDigits(card["code"])) << card["code"];
    // The amount was sent as the text "25" but comes back as a number. The code is not known
    // beforehand, so it is taken from the reply and its form is checked separately.
    EXPECT_EQ(card, (Json{{"id", card["id"]},
                          {"code", card["code"]},
                          {"initial_amount", 25.0},
                          {"balance", 25.0},
                          {"active", true},
                          {"note", "Birthday"},
                          {"created_at", "2026-05-01 10:15:00"}}));
    EXPECT_EQ(db->select("SELECT card_id, kind, amount, sale_id, created_at FROM gift_card_moves"),
              (Json::array({Json{{"card_id", card["id"]},
                                 {"kind", "issue"},
                                 {"amount", 25},
                                 {"sale_id", nullptr},
                                 {"created_at", "2026-05-01 10:15:00"}}})));
    // The cash lands on the shift of the user who sold the card, and the reason carries the card's
    // code.
    EXPECT_EQ(db->select("SELECT shift_id, type, amount, reason, user_id FROM cash_movements"),
              (Json::array({Json{{"shift_id", till},
                                 {"type", "in"},
                                 {"amount", 25},
                                 {"reason", "Gift card sold " + card["code"].get<std::string>()},
                                 {"user_id", ownerId}}})));
    const Json audit =
        db->selectOne("SELECT entity_type, entity_id, meta FROM audit_logs WHERE action = 'giftcard.issue'");
    EXPECT_EQ(audit["entity_type"], "gift_card");
    EXPECT_EQ(audit["entity_id"], card["id"]);
    // No paid_by was sent, so this also shows that cash is the default.
    EXPECT_EQ(Json::parse(audit["meta"].get<std::string>()), (Json{{"amount", 25.0}, {"paid_by", "cash"}}));

    // Paid by card, or in cash by someone without an open till: the card alone.
    issue(Json{{"amount", 10}, {"paid_by", "card"}});
    // The owner's till is still open at this point, while this cashier has none, so a cash
    // movement from the next sale could only come from picking the wrong till.
    const std::string cashier = userWith(owner, "cashier", Json::array({"pos.sell"}));
    call("POST", "/gift-cards", Json{{"amount", 10}, {"paid_by", "cash"}}, cashier);
    // Another user's open till is not the cashier's.
    EXPECT_EQ(count("gift_cards"), 3);
    EXPECT_EQ(count("gift_card_moves"), 3);
    // Three cards were sold, but only the first was paid in cash by someone with an open till.
    EXPECT_EQ(count("cash_movements"), 1);
}

TEST_F(GiftCards, TheTillCountsTheCashOfACardSold) {
    asOwner("POST", "/shifts/open", Json{{"opening_float", 50}});
    // Taken before the sales, so the checks look at the change alone: 25 for the cash sale and
    // nothing for the 40 paid by wallet.
    const Json before = asOwner("GET", "/shifts/current")["data"]["summary"];
    issue(Json{{"amount", 25}});
    issue(Json{{"amount", 40}, {"paid_by", "mobile_wallet"}});
    const Json after = asOwner("GET", "/shifts/current")["data"]["summary"];
    EXPECT_EQ(after["cash_in"].get<double>(), before["cash_in"].get<double>() + 25);
    EXPECT_EQ(after["expected_cash"].get<double>(), before["expected_cash"].get<double>() + 25);
}

TEST_F(GiftCards, TypedCodesAreTrimmedAndUniqueInTheShop) {
    const Json typed = issue(Json{{"amount", 5}, {"code", "  Gift-001 "}});
    EXPECT_EQ(typed["code"], "Gift-001");
    // Opened after the first sale and before the duplicate. The first sale therefore moved no
    // cash, and a refused one that still reached the till would show in the count below.
    openTill(ownerId);
    const auto e = refusedForOwner("POST", "/gift-cards", Json{{"amount", 5}, {"code", "Gift-001"}});
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "That code is already used by another gift card.");
    EXPECT_EQ(count("gift_cards"), 1);
    EXPECT_EQ(count("gift_card_moves"), 1);
    EXPECT_EQ(count("cash_movements"), 0);
    // Codes compare exactly; another shop's codes are theirs.
    EXPECT_EQ(issue(Json{{"amount", 5}, {"code", "GIFT-001"}})["code"], "GIFT-001");
    db->insert("gift_cards", Json{{"tenant_id", db->insert("tenants", Json{{"name", "O"}})},
                                  {"code", "THEIRS-1"},
                                  {"initial_amount", 9},
                                  {"balance", 9}});
    // The same code already exists under another tenant, so uniqueness has to be checked per shop.
    EXPECT_EQ(issue(Json{{"amount", 5}, {"code", "THEIRS-1"}})["code"], "THEIRS-1");
    // A code of blanks only gets a made one.
    EXPECT_TRUE(tenDigits(issue(Json{{"amount", 5}, {"code", "    "}})["code"]));
}

TEST_F(GiftCards, BodiesAreChecked) {
    // The lengths sit one step past their limits: 3 characters against a minimum of 4, 41 against
    // 40 and 121 against 120. The amounts 0 and 1000001 do the same for the range of 0.01 to
    // 1000000.
    const struct {
        Json body;
        const char* message;
    } cases[] = {
        {Json::object(), "The amount field is required."},
        {Json{{"amount", 0}}, "The amount field must be at least 0.01."},
        {Json{{"amount", 1000001}}, "The amount field must not be greater than 1000000."},
        {Json{{"amount", "nan"}}, "The amount field must be a number."},
        {Json{{"amount", 5}, {"code", "abc"}}, "The code field must be at least 4 characters."},
        {Json{{"amount", 5}, {"code", std::string(41, '1')}},
         "The code field must not be greater than 40 characters."},
        {Json{{"amount", 5}, {"paid_by", "cheque"}}, "The selected paid by is invalid."},
        {Json{{"amount", 5}, {"note", std::string(121, 'n')}},
         "The note field must not be greater than 120 characters."},
    };
    for (const auto& c : cases) {
        const auto e = refusedForOwner("POST", "/gift-cards", c.body);
        EXPECT_EQ(e.status, 422) << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.body.dump();
    }
    // Without decimals, 0.4 passes the rule but would make a card worth nothing.
    db->execute(
        "INSERT INTO shop_profile (tenant_id, decimals) VALUES (?, 0) "
        "ON CONFLICT (tenant_id) DO UPDATE SET decimals = 0",
        Json::array({tenant}));
    EXPECT_EQ(refusedForOwner("POST", "/gift-cards", Json{{"amount", 0.4}}).message,
              "The amount must be at least 1.");
    // Without decimals the amount is rounded to a whole number, and the half goes up: 2.5 becomes
    // 3, where rounding to the nearest even number would give 2.
    EXPECT_EQ(issue(Json{{"amount", 2.5}})["balance"], 3.0);
    // The one card is the 2.5 just issued, so none of the refused bodies stored anything.
    EXPECT_EQ(count("gift_cards"), 1);
}

TEST_F(GiftCards, LookupFindsActiveCardsByExactCode) {
    const Json card = issue(Json{{"amount", 5}, {"code", "ABCD-1"}});
    // No WHERE is needed, as this is the only card in the table so far.
    db->execute("UPDATE gift_cards SET balance = 0");
    // The blanks around the code are trimmed before the lookup, as they are when a card is issued.
    const Json found = asOwner("GET", "/gift-cards/lookup/%20ABCD-1%20")["data"];
    EXPECT_EQ(found["id"], card["id"]);
    EXPECT_EQ(found["balance"], 0.0);  // a spent card is still found
    // A different case, a mere prefix and a blank code each miss, so the match is on the whole
    // code.
    for (const char* code : {"abcd-1", "ABCD", "%20"}) {
        const auto e = refusedForOwner("GET", std::string("/gift-cards/lookup/") + code);
        EXPECT_EQ(e.status, 404) << code;
        EXPECT_EQ(e.message, "No active gift card with that code.");
    }

    EXPECT_EQ(asOwner("POST", "/gift-cards/" + card["id"].dump() + "/deactivate")["data"]["active"], false);
    // Switching the card off hides it from the lookup, which an empty balance did not.
    EXPECT_EQ(refusedForOwner("GET", "/gift-cards/lookup/ABCD-1").status, 404);
    // Switching off again is no error; each is audited.
    EXPECT_EQ(asOwner("POST", "/gift-cards/" + card["id"].dump() + "/deactivate")["data"]["balance"], 0.0);
    EXPECT_EQ(
        db->scalar("SELECT COUNT(*) FROM audit_logs WHERE action = 'giftcard.deactivate' AND entity_id = ?",
                   Json::array({card["id"]})),
        2);
    const auto theirs =
        db->insert("gift_cards", Json{{"tenant_id", db->insert("tenants", Json{{"name", "O"}})},
                                      {"code", "THEIRS-1"},
                                      {"initial_amount", 9},
                                      {"balance", 9}});
    EXPECT_EQ(refusedForOwner("GET", "/gift-cards/lookup/THEIRS-1").status, 404);
    // Another shop's card and an id that does not exist get the same answer, so the reply does not
    // reveal that the card exists.
    for (const std::string& id : {std::to_string(theirs), std::string("999999")}) {
        const auto e = refusedForOwner("POST", "/gift-cards/" + id + "/deactivate");
        EXPECT_EQ(e.status, 404);
        EXPECT_EQ(e.message, "No such gift card.");
    }
    // The insert left is_active out, so the 1 is the column's default, untouched by the refused
    // call.
    EXPECT_EQ(db->scalar("SELECT is_active FROM gift_cards WHERE id = ?", Json::array({theirs})), 1);
}

TEST_F(GiftCards, ListShowsTheLatest200AndWhatActiveCardsStillHold) {
    // Card i gets the code "C" + i. The three oldest hold 1000 each, so counting any of them would
    // throw the total far off; the rest hold 1.10, and each i ending in 9 is switched off.
    db->transaction([&] {
        for (int i = 0; i < 203; ++i) {
            db->insert("gift_cards", Json{{"tenant_id", tenant},
                                          {"code", std::string("C").append(std::to_string(i))},
                                          {"initial_amount", 10},
                                          {"balance", i < 3 ? 1000 : 1.1},
                                          {"is_active", i % 10 == 9 ? 0 : 1}});
        }
    });
    const Json reply = asOwner("GET", "/gift-cards");
    ASSERT_EQ(reply["data"].size(), 200u);
    // Newest first: C202 down to C3 makes 200 cards, which leaves out C0, C1 and C2.
    EXPECT_EQ(reply["data"][0]["code"], "C202");
    EXPECT_EQ(reply["data"][199]["code"], "C3");
    // 200 listed, of which 20 switched off: 180 x 1.10; the three oldest are past the list.
    EXPECT_EQ(reply["outstanding"], 198.0);
}

}  // namespace
