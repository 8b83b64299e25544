/*
 * Checks the activity log's endpoint: its filter on the start of an action, its order and size
 * limit, and what each row carries about its users. Rows are inserted straight into audit_logs and
 * read back through /audit as the owner. They share one timestamp, so the order expected here
 * rests on their ids.
 */
#include "ReportsFixture.h"

#include <gtest/gtest.h>

#include <vector>

using mw::Json;

namespace {

class ActivityLog : public mwtest::ReportsFixture {
  protected:
    // A shop of 0 stands for the fixture's own. The extra fields are merged last, so they can
    // replace a default, for instance to set user_id to null.
    std::int64_t entry(const std::string& action, const Json& extra = Json::object(), std::int64_t shop = 0) {
        Json row{{"tenant_id", shop ? shop : tenant},
                 {"user_id", ownerId},
                 {"action", action},
                 {"created_at", "2025-03-20 09:00:00"},
                 {"updated_at", "2025-03-20 09:00:00"}};
        row.update(extra);
        return db->insert("audit_logs", row);
    }
    std::vector<std::string> actions(const std::string& query) {
        std::vector<std::string> out;
        const Json reply = asOwner("GET", "/audit" + query);
        for (const Json& row : reply["data"])
            out.push_back(row["action"].get<std::string>());
        return out;
    }
};

TEST_F(ActivityLog, ActionFilterIsALiteralPrefix) {
    db->execute("DELETE FROM audit_logs");
    // Near twins: read as LIKE wildcards, the underscore and the percent sign would also match
    // taxXclass.update and 1000.done.
    for (const char* a : {"tax_class.update", "taxXclass.update", "tax_class.delete", "vendor.delete",
                          "vendor.create", "vendorsale.create", "100%.done", "1000.done", "a\\b.x", "aXb.x"})
        entry(a);
    // Fits the vendor. prefix but belongs to another shop, so it must not show up.
    entry("vendor.update", Json::object(), otherTenant);
    using V = std::vector<std::string>;
    // Newest first: the delete was inserted after the update.
    EXPECT_EQ(actions("?action=tax_class."), (V{"tax_class.delete", "tax_class.update"}));
    EXPECT_EQ(actions("?action=vendor."), (V{"vendor.create", "vendor.delete"}));
    // %25 decodes to a percent sign, and %5C below to a backslash.
    EXPECT_EQ(actions("?action=100%25"), (V{"100%.done"}));
    EXPECT_EQ(actions("?action=a%5Cb"), (V{"a\\b.x"}));
    EXPECT_EQ(actions("?action=_"), V{});
    // Bytes that are not valid text give an empty list, not an error.
    EXPECT_EQ(actions("?action=%FF%00"), V{});
    // A blank filter counts as none, so all ten rows of the shop come back.
    EXPECT_EQ(actions("?action=%20").size(), 10u);
    EXPECT_EQ(actions("").size(), 10u);
}

TEST_F(ActivityLog, TheNewestRowsAreReadWithoutSortingTheLog) {
    // A shop's log of years: its newest 200 rows are read from an index, newest first, rather
    // than every row of the shop sorted.
    const Json plan = db->select(
        "EXPLAIN QUERY PLAN SELECT * FROM audit_logs WHERE tenant_id = ? "
        "ORDER BY id DESC LIMIT 200",
        Json::array({tenant}));
    std::string steps;
    for (const Json& step : plan)
        steps += step.value("detail", std::string()) + "; ";
    // SQLite names a temporary B-tree in the plan when it has to sort rows itself.
    EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << steps;
    EXPECT_NE(steps.find("ix_audit_logs_shop"), std::string::npos) << steps;
}

TEST_F(ActivityLog, RowsCarryTheirUsersNewestFirstAtMost200) {
    userWith(owner, "mgr", Json{"*"});
    const auto manager = idOf("mgr");
    // Emptied after the manager is created, so that only the rows below are left.
    db->execute("DELETE FROM audit_logs");
    // With the three rows added below this makes 208, enough to pass the limit of 200.
    for (int i = 0; i < 205; ++i)
        entry("stock.adjust");
    const auto approved = entry("sale.discount", Json{{"approver_id", manager},
                                                      {"meta", R"({"percent":15})"},
                                                      {"entity_type", "sale"},
                                                      {"entity_id", 7}});
    // A row without a user and one whose approver no longer exists.
    const auto anonymous = entry("backup.run", Json{{"user_id", nullptr}});
    // Approver 99999 does not exist, so the insert would fail with foreign keys enforced.
    db->execute("PRAGMA foreign_keys = OFF");
    const auto orphan = entry("sale.void", Json{{"approver_id", 99999}});
    db->execute("PRAGMA foreign_keys = ON");
    // Has the highest id of all, so it would come first if shops were mixed.
    entry("vendor.delete", Json::object(), otherTenant);

    const Json rows = asOwner("GET", "/audit")["data"];
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows[0]["id"], orphan);
    EXPECT_EQ(rows[1]["id"], anonymous);
    EXPECT_EQ(rows[2]["id"], approved);
    // The missing approver becomes null and the row itself is kept.
    EXPECT_TRUE(rows[0]["approver"].is_null());
    EXPECT_EQ(rows[0]["user"], (Json{{"id", ownerId}, {"name", "Olive Owner"}}));
    EXPECT_TRUE(rows[1]["user"].is_null());
    EXPECT_EQ(rows[2]["approver"], (Json{{"id", manager}, {"name", "mgr"}}));
    // Stored as text, returned as parsed JSON.
    EXPECT_EQ(rows[2]["meta"], (Json{{"percent", 15}}));
    EXPECT_EQ(rows[2]["created_at"], "2025-03-20T09:00:00.000000Z");
    EXPECT_EQ(rows[2]["entity_type"], "sale");
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_GT(rows[i - 1]["id"].get<std::int64_t>(), rows[i]["id"].get<std::int64_t>());
}

}  // namespace
