/*
 * Drives the expense routes and the profit and loss report through requests made as the shop's
 * owner, then checks both the replies and the rows left in the database. Expenses are normally
 * made through POST, while rows of another shop are inserted directly, since the owner's requests
 * could not make them. Expected dates and default ranges rest on the fixture's clock, so a test
 * that moves it affects whatever it reads afterwards. Most unwanted rows carry large amounts such
 * as 1000, so one leaking into a list or a total shows at once.
 */
#include "ReportsFixture.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

class Expenses : public mwtest::ReportsFixture {
  protected:
    // Posts through the route, so trimming, rounding and the audit entry happen as for a real
    // request, and hands back only the reply's data part.
    Json store(const Json& body) { return asOwner("POST", "/expenses", body)["data"]; }
    // Sends only the required fields, leaving note and payment way to their defaults, and returns
    // the new id for tests that later delete or compare the expense.
    std::int64_t expense(const std::string& date, const std::string& category, double amount) {
        return store(Json{{"expense_date", date}, {"category", category}, {"amount", amount}})["id"]
            .get<std::int64_t>();
    }
    std::string path(std::int64_t id) { return "/expenses/" + std::to_string(id); }
};

TEST_F(Expenses, StoreKeepsTheFormAndStoresEveryDateAsADay) {
    const Json made = store(Json{{"expense_date", "2025-03-10"},
                                 {"category", "  Rent "},
                                 {"amount", "1200.005"},
                                 {"note", "March"},
                                 {"paid_by", "bank"}});
    const std::int64_t id = made["id"].get<std::int64_t>();
    // The category is trimmed, and 1200.005, given as text, becomes the number 1200.01. Comparing
    // the dumped text is stricter than comparing values, where 1 and 1.0 would be equal.
    EXPECT_EQ(made.dump(), Json({{"id", id},
                                 {"expense_date", "2025-03-10"},
                                 {"category", "Rent"},
                                 {"amount", 1200.01},
                                 {"note", "March"},
                                 {"paid_by", "bank"}})
                               .dump());
    const Json row = db->find("expenses", id);
    EXPECT_EQ(row["branch_id"], branch);
    EXPECT_EQ(row["created_by"], ownerId);
    EXPECT_EQ(row["created_at"], "2025-03-20 10:00:00");
    const Json audit = db->selectOne("SELECT * FROM audit_logs WHERE action = 'expense.create'");
    EXPECT_EQ(audit["entity_type"], "expense");
    EXPECT_EQ(audit["entity_id"], id);
    // The audit entry keeps the amount as it was before rounding, 1200.005, though as a number,
    // but the category as trimmed. The meta column holds JSON text, so it is parsed before
    // comparing.
    EXPECT_EQ(mw::Json::parse(audit["meta"].get<std::string>()),
              (Json{{"amount", 1200.005}, {"category", "Rent"}}));

    // Without a payment way the expense was paid in cash. Other date forms are stored as the
    // day they name, so they sort and compare with the rest.
    struct Case {
        // Json rather than a string, because one case gives the date as a bare number, 20250312.
        Json given;
        std::string stored;
    };
    for (const auto& c :
         {Case{"20250311", "2025-03-11"}, Case{20250312, "2025-03-12"},
          Case{"2025-03-13T23:30:00+05:00", "2025-03-13"}, Case{"2025-03-14 08:00", "2025-03-14"}}) {
        const Json e = store(Json{{"expense_date", c.given}, {"category", "Supplies"}, {"amount", 1}});
        EXPECT_EQ(e["expense_date"], c.stored) << c.given.dump();
        EXPECT_EQ(e["paid_by"], "cash");
        EXPECT_TRUE(e["note"].is_null());
    }
    // Both end days count: of the five expenses now stored, dated the 10th to the 14th, the 11th,
    // 12th and 13th remain, newest day first.
    const Json list = asOwner("GET", "/expenses?from=2025-03-11&to=2025-03-13")["data"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["expense_date"], "2025-03-13");
    EXPECT_EQ(list[2]["expense_date"], "2025-03-11");
}

TEST_F(Expenses, BadBodiesAreRefusedAndWriteNothing) {
    struct Case {
        Json body;
        std::string field;
    };
    const Json good{{"expense_date", "2025-03-10"}, {"category", "Rent"}, {"amount", 10}};
    // Copies the good body and changes a single field, so a refusal can only be due to that field.
    // A null value removes the key, so those cases test a missing field and not one sent as null.
    const auto with = [&](const std::string& key, const Json& value) {
        Json b = good;
        if (value.is_null())
            b.erase(key);
        else
            b[key] = value;
        return b;
    };
    // The amounts cover different ways to fail: 0.004 would round to 0.00 at two decimals, "nan"
    // is not a number to add up, and "1e999" is beyond the range of a double. 2025-02-30 has the
    // right form but is no day of the calendar.
    const Case cases[] = {
        {with("expense_date", nullptr), "expense_date"},
        {with("expense_date", "2025-02-30"), "expense_date"},
        {with("expense_date", "10000-01-01"), "expense_date"},
        {with("category", nullptr), "category"},
        {with("category", std::string(61, 'c')), "category"},
        {with("category", 5), "category"},
        {with("amount", nullptr), "amount"},
        {with("amount", 0.004), "amount"},
        {with("amount", -5), "amount"},
        {with("amount", "nan"), "amount"},
        {with("amount", "1e999"), "amount"},
        {with("note", std::string(256, 'n')), "note"},
        {with("paid_by", "cheque"), "paid_by"},
    };
    for (const auto& c : cases) {
        const auto e = refusal("POST", "/expenses", c.body, owner);
        EXPECT_EQ(e.status, 422) << c.body.dump();
        // The error must be filed under the field at fault, not merely return a 422; is_object
        // comes first so that contains is asked only of an object.
        EXPECT_TRUE(e.errors.is_object() && e.errors.contains(c.field)) << c.body.dump() << " " << e.message;
    }
    EXPECT_EQ(refusal("POST", "/expenses", with("expense_date", "10000-01-01"), owner).message,
              "The expense date field must be a valid date.");
    // Must stay ahead of the store at the end of this test, which does write a row.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM expenses"), 0);

    // In a shop without decimals 0.4 passes the minimum but would record nothing.
    db->execute(
        "INSERT INTO shop_profile (tenant_id, decimals) VALUES (?, 0) "
        "ON CONFLICT (tenant_id) DO UPDATE SET decimals = 0",
        Json::array({tenant}));
    // With no decimals 0.4 rounds to 0 and is refused, and the message names the smallest amount
    // as 1. Just below, 0.5 rounds up to 1 and is stored.
    const auto zero = refusal("POST", "/expenses", with("amount", 0.4), owner);
    EXPECT_EQ(zero.status, 422);
    EXPECT_EQ(zero.message, "The amount must be at least 1.");
    EXPECT_EQ(store(with("amount", 0.5))["amount"], 1.0);
}

TEST_F(Expenses, UpdateAndDeleteFindOnlyLiveExpensesOfTheShop) {
    const Json made = store(Json{{"expense_date", "2025-03-10"},
                                 {"category", "Rent"},
                                 {"amount", 100},
                                 {"note", "March"},
                                 {"paid_by", "card"}});
    const auto id = made["id"].get<std::int64_t>();
    // Without a payment way the stored one stays; without a note the note is cleared.
    clock.set("2025-03-21 09:00:00");
    // 90.125 is exactly representable in binary, so this is a true tie, and it goes up to 90.13;
    // rounding half to even would give 90.12.
    const Json changed =
        asOwner("PUT", path(id),
                Json{{"expense_date", "2025-03-11"}, {"category", "Rent "}, {"amount", 90.125}})["data"];
    EXPECT_EQ(changed, (Json{{"id", id},
                             {"expense_date", "2025-03-11"},
                             {"category", "Rent"},
                             {"amount", 90.13},
                             {"note", nullptr},
                             {"paid_by", "card"}}));
    EXPECT_EQ(db->find("expenses", id)["updated_at"], "2025-03-21 09:00:00");
    EXPECT_EQ(asOwner("PUT", path(id),
                      Json{{"expense_date", "2025-03-11"},
                           {"category", "Rent"},
                           {"amount", 90},
                           {"paid_by", "other"}})["data"]["paid_by"],
              "other");

    // Inserted directly because a request by the owner would store it in the owner's own shop.
    const auto foreign = db->insert(
        "expenses",
        Json{
            {"tenant_id", otherTenant}, {"expense_date", "2025-03-10"}, {"category", "Rent"}, {"amount", 5}});
    const Json body{{"expense_date", "2025-03-11"}, {"category", "Rent"}, {"amount", 1}};
    // The expense is looked up before the body is read.
    for (const std::string& p : {path(foreign), path(999), std::string("/expenses/abc")}) {
        for (const char* method : {"PUT", "DELETE"}) {
            // The amount "bad" would earn a 422 if the body were checked first, so the 404 shows
            // the order. Another shop's id, an unused id and one that is not a number all get the
            // same message, so the reply does not reveal that the foreign expense exists.
            const auto e = refusal(method, p, Json{{"amount", "bad"}}, owner);
            EXPECT_EQ(e.status, 404) << method << " " << p;
            EXPECT_EQ(e.message, "No such expense.") << method << " " << p;
        }
    }
    EXPECT_EQ(db->find("expenses", foreign)["amount"], 5);

    EXPECT_EQ(asOwner("DELETE", path(id))["message"], "Expense deleted.");
    // Deleting only marks the row. The checks that follow show that a marked row can be neither
    // deleted again nor changed, and is no longer listed.
    EXPECT_EQ(db->find("expenses", id)["is_deleted"], 1);
    EXPECT_EQ(refusal("DELETE", path(id), Json::object(), owner).status, 404);
    // This body is valid, so only the missing expense can cause the refusal.
    EXPECT_EQ(refusal("PUT", path(id), body, owner).message, "No such expense.");
    EXPECT_EQ(asOwner("GET", "/expenses?from=2025-03-01&to=2025-03-31")["data"], Json::array());

    const Json actions = db->select(
        "SELECT action, entity_id, meta FROM audit_logs WHERE action LIKE 'expense.%' ORDER BY id");
    // One create, two updates and one delete; the refused requests above left no entry. Index 1 is
    // therefore the first update and index 3 the delete.
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[1], (Json{{"action", "expense.update"}, {"entity_id", id}, {"meta", nullptr}}));
    EXPECT_EQ(actions[3], (Json{{"action", "expense.delete"}, {"entity_id", id}, {"meta", nullptr}}));
}

TEST_F(Expenses, ListCoversTheRangeOfDaysWithItsTotal) {
    // The clock stands at 2025-03-20 10:00 UTC: the default range is 2025-02-18 to 2025-03-20.
    expense("2025-02-17", "Rent", 1000);
    // The default range reaches 30 days back from the clock's day, and both of its end days count.
    // This expense and the next lie exactly on them, while those of 1000 lie a day outside, are
    // deleted or belong to another shop.
    expense("2025-02-18", "Rent", 10.1);
    expense("2025-03-20", "Utilities", 20.2);
    expense("2025-03-21", "Rent", 1000);
    const auto gone = expense("2025-03-01", "Rent", 1000);
    asOwner("DELETE", path(gone));
    db->insert("expenses", Json{{"tenant_id", otherTenant},
                                {"expense_date", "2025-03-01"},
                                {"category", "Rent"},
                                {"amount", 1000}});

    // An empty, unreadable or impossible date is not refused: each of these queries falls back to
    // the default range, so all four give the same two rows and the total 10.1 + 20.2 = 30.3.
    for (const std::string query : {"", "?from=&to=", "?from=yesterday&to=2025-02-30", "?from=%20"}) {
        const Json r = asOwner("GET", "/expenses" + query);
        ASSERT_EQ(r["data"].size(), 2u) << query;
        EXPECT_EQ(r["data"][0]["expense_date"], "2025-03-20") << query;
        EXPECT_EQ(r["data"][1]["expense_date"], "2025-02-18") << query;
        EXPECT_EQ(r["total"], 30.3) << query;
        // Rent and Utilities are in use here, yet each appears only once in the list.
        EXPECT_EQ(r["categories"], (Json{"Rent", "Utilities", "Salaries & wages", "Supplies",
                                         "Transport & delivery", "Repairs & maintenance", "Marketing",
                                         "Taxes & fees", "Bank & card charges", "Other"}));
    }
    // Same day twice: newest id first. A first day after the last is an empty list.
    const auto later = expense("2025-03-20", "Supplies", 1);
    EXPECT_EQ(asOwner("GET", "/expenses?from=2025-03-20&to=2025-03-20")["data"][0]["id"], later);
    const Json empty = asOwner("GET", "/expenses?from=2025-03-20&to=2025-03-01");
    EXPECT_EQ(empty["data"], Json::array());
    EXPECT_EQ(empty["total"], 0.0);
}

TEST_F(Expenses, ProfitAndLossNetsReturnsAndSubtractsTheExpenses) {
    // The second argument is the unit cost. A sale line below gives variant, quantity, total with
    // tax, and tax, so {tea, 2, 23, 3} brings revenue 23 - 3 = 20 at cost 2 * 4 = 8.
    const auto tea = variant("Tea", 4);
    const auto cake = variant("Cake", 2.5);
    // In the range: revenue 20 + 15 - 10 = 25, cost 8 + 7.5 - 4 = 11.5.
    sale({.at = "2025-03-01 00:00:00", .lines = {{tea, 2, 23, 3}}});
    // The last second of the last day still counts; the sale at midnight on 1 April does not.
    sale({.at = "2025-03-31 23:59:59", .lines = {{cake, 3, 15.75, 0.75}}});
    sale({.at = "2025-03-10 12:00:00", .lines = {{tea, 1, 11.5, 1.5}}, .type = "return"});
    // Outside the range, deleted, or another shop's.
    sale({.at = "2025-02-28 23:59:59", .lines = {{tea, 5, 100}}});
    sale({.at = "2025-04-01 00:00:00", .lines = {{tea, 5, 100}}});
    sale({.at = "2025-03-05 00:00:00", .lines = {{tea, 5, 100}}, .deleted = 1});
    sale({.at = "2025-03-05 00:00:00",
          .lines = {{variant("Theirs", 1, otherTenant), 5, 100}},
          .shop = otherTenant});

    // Rent on the first and last day gives 10 + 2.5 = 12.5, and Utilities brings the expenses to
    // 16.75. The three of 1000 are a day outside the range or deleted.
    expense("2025-03-01", "Rent", 10);
    expense("2025-03-31", "Rent", 2.5);
    expense("2025-03-15", "Utilities", 4.25);
    expense("2025-02-28", "Rent", 1000);
    expense("2025-04-01", "Rent", 1000);
    asOwner("DELETE", path(expense("2025-03-15", "Marketing", 1000)));

    const Json r = asOwner("GET", "/reports/pnl?from=2025-03-01&to=2025-03-31");
    EXPECT_EQ(r["from"], "2025-03-01");
    EXPECT_EQ(r["to"], "2025-03-31");
    // Gross profit is 25 - 11.5 = 13.5, which is 54% of 25. Net profit is 13.5 - 16.75 = -3.25, or
    // -13% of 25, so a loss gives a negative margin. Comparing text also requires whole figures to
    // be reals, 25.0 and not 25.
    EXPECT_EQ(r["data"].dump(),
              Json({{"revenue", 25.0},
                    {"cost_of_goods", 11.5},
                    {"gross_profit", 13.5},
                    {"gross_margin", 54.0},
                    {"expenses", 16.75},
                    {"expenses_by_category", Json::array({Json{{"category", "Rent"}, {"total", 12.5}},
                                                          Json{{"category", "Utilities"}, {"total", 4.25}}})},
                    {"net_profit", -3.25},
                    {"net_margin", -13.0}})
                  .dump());
}

TEST_F(Expenses, ProfitAndLossWithoutRevenueHasNoMargins) {
    // A sale of 115 with 15 tax at cost 60, and its return, within the default range.
    const auto kettle = variant("Kettle", 60);
    // Revenue leaves out the tax: 115 - 15 = 100, which the return takes back to 0, as it does the
    // cost of 60.
    sale({.at = "2025-03-19 09:00:00", .lines = {{kettle, 1, 115, 15}}});
    sale({.at = "2025-03-19 10:00:00", .lines = {{kettle, 1, 115, 15}}, .type = "return"});
    expense("2025-03-19", "Rent", 30);

    const Json r = asOwner("GET", "/reports/pnl");
    EXPECT_EQ(r["from"], "2025-02-18");
    EXPECT_EQ(r["to"], "2025-03-20");
    const Json& d = r["data"];
    EXPECT_EQ(d["revenue"], 0.0);
    EXPECT_EQ(d["cost_of_goods"], 0.0);
    // A margin is a share of revenue, so with revenue 0 it is null rather than 0, even though
    // there is a loss of 30 from the rent.
    EXPECT_TRUE(d["gross_margin"].is_null());
    EXPECT_EQ(d["net_profit"], -30.0);
    EXPECT_TRUE(d["net_margin"].is_null());

    // With nothing at all every figure is 0.
    const Json none = asOwner("GET", "/reports/pnl?from=2024-01-01&to=2024-01-31")["data"];
    EXPECT_EQ(none["revenue"], 0.0);
    EXPECT_EQ(none["expenses"], 0.0);
    EXPECT_EQ(none["expenses_by_category"], Json::array());
    // The margin stays null here too, while the sums are 0 and the category list is an empty
    // array.
    EXPECT_TRUE(none["net_margin"].is_null());
}

}  // namespace
