/*
 * Runs a cashier's till from opening to closing and checks the money it reports. Sales, returns
 * and cash movements are booked on an open shift, the summary adds them up at any moment, and
 * closing compares the counted cash with the expected cash. Sales and movements go through the
 * routes, while returns are stored directly as rows. A cashier has one open till at a time, and
 * the clock is moved between steps so that their times differ.
 */
#include "../SalesFixture.h"
#include "core/values/Numbers.h"

#include <gtest/gtest.h>

using mw::Json;

class Shifts : public mwtest::SalesFixture {
  protected:
    // Sells one piece of a new item at the given price. The stock of 1 is just enough, and the
    // payment has to cover the price.
    void sell(double price, const Json& payment) {
        const auto v = variant("Item " + std::to_string(price), price);
        db->insert("stock_levels",
                   Json{{"branch_id", branch}, {"product_variant_id", v}, {"quantity_on_hand", 1}});
        asOwner("POST", "/sales", Json{{"lines", {line(v, 1)}}, {"payments", {payment}}});
    }
    // A return as the returns route stores it: a sales row of type "return" with a positive total,
    // and the part of it paid out of the drawer (null on returns stored before that was kept).
    void storedReturn(const Json& shiftId, double total, const Json& cashRefund = nullptr,
                      const std::string& invoice = "RET-1") {
        // Belongs to the shift through shift_id. A test with two returns passes a different
        // invoice number for each.
        db->insert("sales", Json{{"tenant_id", tenant},
                                 {"branch_id", branch},
                                 {"cashier_id", ownerId},
                                 {"shift_id", shiftId},
                                 {"invoice_number", invoice},
                                 {"sale_type", "return"},
                                 {"grand_total", total},
                                 {"cash_refund", cashRefund},
                                 {"sale_date", "2025-03-20 10:00:00"}});
    }
};

// Works one shift through by hand. The summary must be the same in the reply to a movement, in the
// current shift and in the closing report.
TEST_F(Shifts, XAndZReportsAddUpAHandWorkedShift) {
    EXPECT_TRUE(asOwner("GET", "/shifts/current")["data"].is_null());

    const Json opened = openTill(owner, 100);
    EXPECT_EQ(opened["opened_at"], "2025-03-20T10:00:00.000000Z");
    EXPECT_TRUE(opened["closed_at"].is_null());
    EXPECT_EQ(opened["opening_float"], 100.0);
    EXPECT_TRUE(opened["counted_cash"].is_null());
    EXPECT_EQ(opened["cashier"], "Olive Owner");
    // Without sales the methods are an empty list; once there are sales they become an object
    // keyed by method, as in the expected summary below.
    EXPECT_EQ(opened["summary"]["by_method"], Json::array());
    EXPECT_EQ(opened["summary"]["sales_count"], 0);
    EXPECT_EQ(opened["summary"]["expected_cash"], 100.0);

    sell(50, cash(50));
    sell(30, card(30));
    // No cash part is given, so the whole 20 counts as paid out of the drawer.
    storedReturn(opened["id"], 20);
    asOwner("POST", "/shifts/cash-movement",
            Json{{"type", "in"}, {"amount", 10}, {"reason", "Change float"}});
    // Gives the second movement a later time than the first.
    clock.advanceSeconds(60);
    const Json x = asOwner("POST", "/shifts/cash-movement",
                           Json{{"type", "out"}, {"amount", "5"}, {"reason", "Window cleaner"}})["data"];

    // Expected cash is 100 float + 50 cash sales + 10 in - 5 out - 20 refunded = 135. The card
    // sale of 30 counts in the sales total of 80 but not in the drawer. Net sales are 80 - 20 =
    // 60.
    const Json expected{{"sales_count", 2},      {"sales_total", 80.0},
                        {"returns_count", 1},    {"returns_total", 20.0},
                        {"cash_refunds", 20.0},  {"account_refunds", 0.0},
                        {"net_sales", 60.0},     {"by_method", {{"card", 30.0}, {"cash", 50.0}}},
                        {"cash_in", 10.0},       {"cash_out", 5.0},
                        {"expected_cash", 135.0}};
    EXPECT_EQ(x["summary"], expected);
    EXPECT_EQ(asOwner("GET", "/shifts/current")["data"]["summary"], expected);
    ASSERT_EQ(x["movements"].size(), 2u);
    // The newest movement comes first. Its amount is a text with two decimals, unlike the plain
    // numbers of the summary.
    EXPECT_EQ(x["movements"][0], (Json{{"type", "out"},
                                       {"amount", "5.00"},
                                       {"reason", "Window cleaner"},
                                       {"created_at", "2025-03-20T10:01:00.000000Z"}}));
    EXPECT_EQ(x["movements"][1]["type"], "in");

    clock.advanceSeconds(3600);
    const Json z = asOwner("POST", "/shifts/close", Json{{"counted_cash", 130}, {"note", "Short"}})["data"];
    EXPECT_EQ(z["closed_at"], "2025-03-20T11:01:00.000000Z");
    EXPECT_EQ(z["counted_cash"], 130.0);
    // Counted less expected: 130 - 135 = -5, so a shortage is negative.
    EXPECT_EQ(z["variance"], -5.0);
    EXPECT_EQ(z["summary"], expected);
    // The expected cash is also kept on the shift's row at closing, together with the note.
    const Json stored = db->find("shifts", opened["id"]);
    EXPECT_EQ(mw::toDouble(stored["expected_cash"]), 135.0);
    EXPECT_EQ(stored["close_note"], "Short");
    EXPECT_TRUE(asOwner("GET", "/shifts/current")["data"].is_null());

    // Restricted to entries about shifts, which leaves one for each step at the till, in the order
    // they were made.
    const Json actions =
        db->select("SELECT action, entity_id, meta FROM audit_logs WHERE entity_type = 'shift' ORDER BY id");
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0]["action"], "shift.open");
    EXPECT_EQ(actions[1]["action"], "cash.in");
    EXPECT_EQ(actions[2]["action"], "cash.out");
    EXPECT_EQ(actions[3]["action"], "shift.close");
    EXPECT_EQ(mw::decodeJson(actions[3]["meta"].get<std::string>()),
              (Json{{"expected", 135.0}, {"counted", 130.0}, {"variance", -5.0}}));

    // Closed, the cashier may open the next till.
    EXPECT_NE(openTill(owner, 0)["id"], opened["id"]);
}

// The summary splits returns into the part paid in cash and the part put on the customer's
// account.
TEST_F(Shifts, OnlyTheCashPartOfAReturnLeavesTheDrawer) {
    // 30 returned of which 18 went back to the customer's account, and a return stored before the
    // cash part was kept, paid out whole.
    const Json opened = openTill(owner, 100);
    // The first return gives 12 in cash and 18 to the account, the second counts as 5 in cash.
    // That makes 17 in cash, and the drawer should hold 100 - 17 = 83.
    storedReturn(opened["id"], 30, 12, "RET-1");
    storedReturn(opened["id"], 5, nullptr, "RET-2");
    const Json x = asOwner("GET", "/shifts/current")["data"]["summary"];
    EXPECT_EQ(x["returns_total"], 35.0);
    EXPECT_EQ(x["cash_refunds"], 17.0);
    EXPECT_EQ(x["account_refunds"], 18.0);
    // Both parts of a return lower net sales: with no sales at all, 0 - 35 = -35.
    EXPECT_EQ(x["net_sales"], -35.0);
    EXPECT_EQ(x["expected_cash"], 83.0);

    const Json z = asOwner("POST", "/shifts/close", Json{{"counted_cash", 83}})["data"];
    EXPECT_EQ(z["summary"], x);
    EXPECT_EQ(z["variance"], 0.0);
    EXPECT_EQ(mw::toDouble(db->find("shifts", opened["id"])["expected_cash"]), 83.0);
}

// A till opened and closed without any business expects exactly its float.
TEST_F(Shifts, CountingTheExpectedCashLeavesNoVariance) {
    openTill(owner, 12.5);
    EXPECT_EQ(asOwner("POST", "/shifts/close", Json{{"counted_cash", 12.5}})["data"]["variance"], 0.0);
}

// Refused calls must give the right status and message and leave the counts as they were. The
// cases come in two groups because the answer depends on whether a till is open.
TEST_F(Shifts, RefusalsChangeNothing) {
    struct Case {
        std::string path;
        Json body;
        int status;
        std::string message;
    };
    // Without a till first: the bad bodies are reported before the missing till.
    const Case noTill[] = {
        {"/shifts/cash-movement", Json{{"type", "in"}, {"amount", 5}, {"reason", "Float"}}, 409,
         "Open the till first."},
        {"/shifts/close", Json{{"counted_cash", 5}}, 409, "There is no open till to close."},
        {"/shifts/close", Json::object(), 422, "The counted cash field is required."},
        {"/shifts/cash-movement", Json{{"type", "sideways"}, {"amount", 5}, {"reason", "Float"}}, 422,
         "The selected type is invalid."},
        {"/shifts/open", Json{{"opening_float", -1}}, 422, "The opening float field must be at least 0."},
        {"/shifts/open", Json{{"opening_float", "nan"}}, 422, "The opening float field must be a number."},
    };
    // The values sit just past a limit, as with 0.004 against a minimum of 0.01 or a reason of two
    // characters against three, or far past it, as with 1e13 against 10000000.
    const Case withTill[] = {
        {"/shifts/open", Json{{"opening_float", 10}}, 422, "You already have an open till."},
        {"/shifts/cash-movement", Json{{"type", "in"}, {"amount", 0.004}, {"reason", "Float"}}, 422,
         "The amount field must be at least 0.01."},
        {"/shifts/cash-movement", Json{{"type", "out"}, {"amount", 1}, {"reason", "ab"}}, 422,
         "The reason field must be at least 3 characters."},
        {"/shifts/close", Json{{"counted_cash", 1e13}}, 422,
         "The counted cash field must not be greater than 10000000."},
    };
    // Takes the counts before and after the call. The path and body are printed with a failure, as
    // the cases share this code.
    auto run = [&](const Case& c) {
        const auto before = counts();
        const mw::ApiError e = refusedForOwner("POST", c.path, c.body);
        EXPECT_EQ(e.status, c.status) << c.path << " " << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.path << " " << c.body.dump();
        EXPECT_EQ(counts(), before) << c.path << " " << c.body.dump();
    };
    for (const Case& c : noTill)
        run(c);
    // Must stand between the two loops: the first group expects no open till, the second expects
    // one.
    openTill(owner, 10);
    for (const Case& c : withTill)
        run(c);
}

// First checks that tills are kept apart by cashier, then fills the table to test the limit and
// order of the report.
TEST_F(Shifts, EachCashierHasTheirOwnTillAndTheReportListsTheNewestFifty) {
    const std::string cashier = userWith(owner, "cashier", Json{"pos.sell"});
    const Json mine = openTill(owner, 1);
    const Json theirs = openTill(cashier, 2);
    EXPECT_NE(mine["id"], theirs["id"]);
    // The 3 goes into the cashier's own till, so the owner's summary still shows 0.
    call("POST", "/shifts/cash-movement", Json{{"type", "in"}, {"amount", 3}, {"reason", "Coins"}}, cashier);
    EXPECT_EQ(asOwner("GET", "/shifts/current")["data"]["summary"]["cash_in"], 0.0);
    EXPECT_EQ(call("GET", "/shifts/current", Json::object(), cashier)["data"]["summary"]["cash_in"], 3.0);

    // Together with the two open tills this makes 57 shifts in the shop, more than the report
    // shows.
    for (int i = 0; i < 55; ++i)
        db->insert("shifts", Json{{"tenant_id", tenant},
                                  {"branch_id", branch},
                                  {"user_id", ownerId},
                                  {"opened_at", "2025-03-01 08:00:00"},
                                  {"closed_at", "2025-03-01 18:00:00"}});
    // The foreign shift has the highest id of all and names the same user, so the tenant is what
    // must keep it out of the list.
    db->insert("shifts", Json{{"tenant_id", otherTenant},
                              {"branch_id", otherBranch},
                              {"user_id", ownerId},
                              {"opened_at", "2025-03-01 08:00:00"}});
    const Json list = asOwner("GET", "/reports/shifts")["data"];
    ASSERT_EQ(list.size(), 50u);
    // Newest means the highest id, not the latest opening: the shift expected first was opened on
    // an earlier day than the two open tills. The maximum is taken within the shop, leaving out
    // the foreign row.
    const auto newest = db->scalar("SELECT MAX(id) FROM shifts WHERE tenant_id = ?", Json::array({tenant}));
    EXPECT_EQ(list[0]["id"], newest);
    EXPECT_GT(list[0]["id"].get<std::int64_t>(), list[49]["id"].get<std::int64_t>());
}
