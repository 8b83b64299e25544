// A write and its audit row are one: when the audit row cannot be written, the write it
// records is rolled back too, so no caller is told "failed" about something that was stored.
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <string>

using mw::Json;

namespace {

// Compares the whole database before and after a request, so a leftover row is found in whatever
// table it landed, without a list of tables per route.
class AuditAtomicity : public mwtest::ShopFixture {
  protected:
    // Every row of every table but the audit log, in a stable order.
    std::string contents() {
        std::string out;
        // The audit log is left out because the second pass must detect the write itself, not
        // merely its audit row. Names starting with sqlite_ belong to SQLite's own tables.
        for (const Json& t : db->select("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> "
                                        "'audit_logs' AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
            const std::string name = t["name"].get<std::string>();
            // A table without row ids (the kept sums) is read in the order of its key.
            const bool keyed = db->scalar("SELECT wr FROM pragma_table_list(?) WHERE schema = 'main'",
                                          Json::array({name})) == 1;
            // ORDER BY rowid is an error on a table declared WITHOUT ROWID, which wr = 1 reports,
            // so the clause is added only for the others.
            out += name + ":" +
                   db->select("SELECT * FROM \"" + name + "\"" + (keyed ? "" : " ORDER BY rowid")).dump() +
                   "\n";
        }
        return out;
    }
};

// One audited request. The list is run twice, first with the audit log blocked and then with it
// open.
struct WriteCase {
    const char* method;
    std::string path;
    Json body;
};

TEST_F(AuditAtomicity, RefusedAuditRowRollsTheWriteBack) {
    const Json product =
        asOwner("POST", "/products", Json{{"name", "Tea"}, {"cost_price", 1}, {"sale_price", 2}});
    const auto variant = product["data"]["variants"][0]["id"].get<std::int64_t>();
    const auto supplier = db->insert("suppliers", Json{{"tenant_id", tenant}, {"name", "Acme"}});
    const Json expense =
        asOwner("POST", "/expenses",
                Json{{"expense_date", "2025-03-11"}, {"category", "Rent"}, {"amount", 90}})["data"];
    const std::string expensePath = "/expenses/" + std::to_string(expense["id"].get<std::int64_t>());
    // Switches a module on, so the case that sends an empty list has something to switch off in
    // the first pass.
    asOwner("PUT", "/shop-profile/features", Json{{"modules", {"loyalty"}}});
    db->insert("app_settings", Json{{"tenant_id", tenant}, {"key", "loyalty.enabled"}, {"value", "1"}});

    // In the second pass the writes stay, so order counts: the expense is changed before it is
    // deleted, as the reverse would find it gone.
    const std::vector<WriteCase> cases{
        {"POST", "/expenses", {{"expense_date", "2025-03-12"}, {"category", "Water"}, {"amount", 5}}},
        {"PUT", expensePath, {{"expense_date", "2025-03-12"}, {"category", "Rent"}, {"amount", 95}}},
        {"DELETE", expensePath, Json::object()},
        {"POST",
         "/stock/adjust",
         {{"product_variant_id", variant}, {"quantity_delta", 2}, {"reason", "Broken"}}},
        {"PUT",
         "/settings",
         {{"name", "Renamed"}, {"currency_symbol", "Rs"}, {"currency_code", "PKR"}, {"default_tax_rate", 5}}},
        {"POST", "/roles/starters", Json::object()},
        {"PUT",
         "/shop-profile",
         {{"language", "ur"},
          {"tax_name", "GST"},
          {"decimals", 0},
          {"decimal_sep", "."},
          {"group_sep", ","},
          {"group_style", "lakh"},
          {"symbol_position", "after"},
          {"symbol_space", true}}},
        {"POST", "/shop-profile/apply-preset", {{"profile", "restaurant"}}},
        {"PUT", "/shop-profile/features", {{"modules", Json::array()}}},
        {"PUT",
         "/supplier-accounts/" + std::to_string(supplier) + "/meta",
         {{"contact_person", "Ann"}, {"opening_balance", 40}}},
        {"POST", "/supplier-accounts/" + std::to_string(supplier) + "/credits", {{"amount", 10}}},
        {"POST", "/roles", {{"name", "Till"}, {"permissions", {"pos.sell"}}}},
    };

    // Created after the setup, whose own requests write audit rows too. ABORT undoes only the
    // failing INSERT and leaves an open transaction open, so undoing the earlier write is left to
    // the code under test.
    db->execute(
        "CREATE TEMP TRIGGER refuse_audit BEFORE INSERT ON main.audit_logs "
        "BEGIN SELECT RAISE(ABORT, 'audit refused'); END");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const std::string before = contents();
        try {
            asOwner(c.method, c.path, c.body);
            ADD_FAILURE() << "stored although its audit row was refused";
        } catch (const std::exception& e) {
            // Checks the reason, since a request refused by validation would also leave the
            // contents unchanged and prove nothing.
            EXPECT_NE(std::string(e.what()).find("audit refused"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(contents() == before) << "the write stayed";
        // A transaction left open would take in the next case and blur its result.
        EXPECT_EQ(db->transactionDepth(), 0);
    }

    // With the audit log writable again the same writes go through and each is recorded.
    db->execute("DROP TRIGGER refuse_audit");
    // Counted after the setup, so only rows from the loop below add to it.
    const auto audited = db->scalar("SELECT COUNT(*) FROM audit_logs").get<std::int64_t>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const std::string before = contents();
        EXPECT_NO_THROW(asOwner(c.method, c.path, c.body));
        // Shows that each request really changes data outside the audit log; otherwise the
        // unchanged contents in the first pass would mean nothing.
        EXPECT_FALSE(contents() == before) << "nothing was written";
    }
    // The total must grow by the number of cases, 12 here, so a request that wrote two audit rows
    // would fail as well.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM audit_logs").get<std::int64_t>(),
              audited + static_cast<std::int64_t>(cases.size()));
}

}  // namespace
