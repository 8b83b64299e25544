/*
 * Drives the dining table routes as the owner: creating, listing, changing and deleting tables,
 * and the refusals for each. Replies are checked first, then the rows themselves where a refusal
 * must have left them alone. Deleting marks a row instead of removing it, so names, lists and
 * lookups have to pass over marked rows. The last test adds an open bill, which ties a table down
 * until the bill is gone.
 */
#include "TablesFixture.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

class DiningTables : public mwtest::TablesFixture {};

TEST_F(DiningTables, CreateListAndChange) {
    // The blanks around the name are cut before it is stored, which the clash checks below rely on
    // too.
    const Json t1 = makeTable("  T1 ");
    EXPECT_EQ(t1, (Json{{"id", t1["id"]},
                        {"name", "T1"},
                        {"seats", 4},
                        {"area", nullptr},
                        {"tab_id", nullptr},
                        {"occupied", false}}));
    makeTable("B2", Json{{"seats", 2}, {"area", "Terrace"}});
    // Seats sent as text are accepted when they spell a whole number.
    makeTable("A9", Json{{"seats", "6"}, {"area", "Terrace"}});
    makeTable("Z1", Json{{"area", "Hall"}});

    // Tables without an area first, then by area and name.
    const Json list = asOwner("GET", "/dining-tables")["data"];
    Json names = Json::array();
    for (const Json& t : list)
        names.push_back(t["name"]);
    // T1 has no area, Hall comes before Terrace, and within Terrace A9 comes before B2 though it
    // was made later.
    EXPECT_EQ(names, (Json::array({"T1", "Z1", "A9", "B2"})));

    // Its own name with blanks around it is no clash; seats kept when not sent, area cleared.
    const Json b2 = list[3];
    const Json renamed = asOwner("PUT", "/dining-tables/" + b2["id"].dump(), Json{{"name", " B2  "}})["data"];
    EXPECT_EQ(renamed["name"], "B2");
    EXPECT_EQ(renamed["seats"], 2);
    EXPECT_TRUE(renamed["area"].is_null());
    // Seats that are sent do replace the stored 2.
    EXPECT_EQ(asOwner("PUT", "/dining-tables/" + b2["id"].dump(),
                      Json{{"name", "B3"}, {"seats", 8}})["data"]["seats"],
              8);

    EXPECT_EQ(refusedForOwner("PUT", "/dining-tables/" + b2["id"].dump(), Json{{"name", "T1"}}).message,
              "There is already a table with that name.");
    // Trimmed first, "T1 " equals the existing name; compared as sent, it would slip through as a
    // second T1.
    EXPECT_EQ(refusedForOwner("POST", "/dining-tables", Json{{"name", "T1 "}}).message,
              "There is already a table with that name.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM dining_tables WHERE name = 'T1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_logs"), 0);
}

TEST_F(DiningTables, BodiesAreChecked) {
    // Each body breaks one rule, with values just past the limits: 41 characters against 40, and 0
    // and 100 seats against a range of 1 to 99.
    const struct {
        Json body;
        const char* message;
    } cases[] = {
        {Json::object(), "The name field is required."},
        {Json{{"name", std::string(41, 'x')}}, "The name field must not be greater than 40 characters."},
        {Json{{"name", "T"}, {"seats", 0}}, "The seats field must be at least 1."},
        {Json{{"name", "T"}, {"seats", 100}}, "The seats field must not be greater than 99."},
        {Json{{"name", "T"}, {"seats", 2.5}}, "The seats field must be an integer."},
        {Json{{"name", "T"}, {"area", 7}}, "The area field must be a string."},
    };
    for (const auto& c : cases) {
        const auto e = refusedForOwner("POST", "/dining-tables", c.body);
        EXPECT_EQ(e.status, 422) << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.body.dump();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM dining_tables"), 0);
}

TEST_F(DiningTables, DeletedAndForeignTablesAreGone) {
    const Json t = makeTable("T1");
    const std::string path = "/dining-tables/" + t["id"].dump();
    EXPECT_EQ(asOwner("DELETE", path)["message"], "Table deleted.");
    EXPECT_EQ(asOwner("GET", "/dining-tables")["data"], Json::array());
    // The body has a valid name, so the 404 can only be about the table.
    for (const char* method : {"PUT", "DELETE"}) {
        const auto e = refusedForOwner(method, path, Json{{"name", "X"}});
        EXPECT_EQ(e.status, 404);
        EXPECT_EQ(e.message, "No such table.");
    }
    // The deleted table's name is free again; another shop's names never clash.
    db->insert("dining_tables", Json{{"tenant_id", otherTenant}, {"name", "T2"}});
    EXPECT_NO_THROW(makeTable("T1"));
    EXPECT_NO_THROW(makeTable("T2"));
    // Put in directly, as the owner's token cannot create a table for another shop. The refusal
    // reads the same as for a deleted table and so does not give away that the row exists.
    const auto theirs = db->insert("dining_tables", Json{{"tenant_id", otherTenant}, {"name", "T3"}});
    EXPECT_EQ(refusedForOwner("DELETE", "/dining-tables/" + std::to_string(theirs)).message,
              "No such table.");
    EXPECT_EQ(count("SELECT is_deleted FROM dining_tables WHERE name = 'T3'"), 0);
}

TEST_F(DiningTables, ATableWithABillShowsItAndCannotBeDeleted) {
    const Json t = makeTable("T1");
    makeTable("T2");
    // The table is linked through the tab, and the list works out tab_id and occupied from it; T2,
    // without a tab, stays free.
    const Json tab = openTab(Json{{"table_id", t["id"]}});
    const Json list = asOwner("GET", "/dining-tables")["data"];
    EXPECT_EQ(list[0]["tab_id"], tab["id"]);
    EXPECT_EQ(list[0]["occupied"], true);
    EXPECT_EQ(list[1]["occupied"], false);

    const std::string path = "/dining-tables/" + t["id"].dump();
    const auto e = refusedForOwner("DELETE", path);
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "That table has an open bill. Close it first.");
    // Both tables are still unmarked, so the refused delete changed nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM dining_tables WHERE is_deleted = 0"), 2);

    // A rename keeps the bill on the table.
    EXPECT_EQ(asOwner("PUT", path, Json{{"name", "Window"}})["data"]["tab_id"], tab["id"]);
    // The order matters: removing the tab frees the table, and the same delete that was refused
    // above then succeeds.
    asOwner("DELETE", tabPath(tab));
    EXPECT_EQ(asOwner("DELETE", path)["message"], "Table deleted.");
}

}  // namespace
