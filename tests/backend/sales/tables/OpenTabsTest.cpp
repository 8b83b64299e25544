/*
 * Drives the open-bill routes as a signed-in user and checks both the replies and the stored rows.
 * A bill is opened with POST /tabs, changed with PUT, sent to the kitchen in rounds, listed, and
 * ends either by DELETE or by a sale that names it. Foreign rows, damaged line texts, settings and
 * stock are written straight into the database, the rest goes through the routes. Times in the
 * replies come from the fixed clock, so a test moves the clock before a step whose time it has to
 * tell apart.
 */
#include "TablesFixture.h"

#include <gtest/gtest.h>

#include <map>

using mw::Json;

namespace {

class OpenTabs : public mwtest::TablesFixture {
  protected:
    // A member of the fixture object, so it exists before SetUp runs and each test starts at the
    // same moment. Tests move it with set or advanceSeconds.
    mwtest::FixedClock clock{"2026-03-01 18:30:00"};
};

// Three ways to settle the order type: a table gives dine_in, no table gives takeaway, and a type
// in the body wins over both defaults, here delivery with a null table.
TEST_F(OpenTabs, OpeningPicksTheOrderTypeFromTheTable) {
    const Json t = makeTable("T1");
    const Json dineIn = openTab(Json{{"table_id", t["id"]}, {"covers", 3}});
    // Compares the whole object, so a missing or an extra key fails too. The id is copied from the
    // reply because its value is not known beforehand.
    EXPECT_EQ(dineIn, (Json{{"id", dineIn["id"]},
                            {"table_id", t["id"]},
                            {"table_name", "T1"},
                            {"label", nullptr},
                            {"order_type", "dine_in"},
                            {"covers", 3},
                            {"note", nullptr},
                            {"total", 0.0},
                            {"unsent", 0},
                            {"updated_at", "2026-03-01T18:30:00.000000Z"},
                            {"lines", Json::array()}}));
    const Json takeaway = openTab(Json{{"label", "Sam"}});
    EXPECT_EQ(takeaway["order_type"], "takeaway");
    EXPECT_EQ(takeaway["covers"], 0);
    EXPECT_TRUE(takeaway["table_name"].is_null());
    EXPECT_EQ(openTab(Json{{"order_type", "delivery"}, {"table_id", nullptr}})["order_type"], "delivery");
    // The reply does not carry who opened the bill, as the full comparison above shows, so the
    // column is read from the table.
    EXPECT_EQ(db->scalar("SELECT opened_by FROM open_tabs WHERE id = ?", Json::array({dineIn["id"]})),
              ownerId);
    // One table made and three bills opened have left no audit entry.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_logs"), 0);
}

// Follows one bill through two rounds and a refused third. A line's sent flag decides what goes to
// the kitchen; sending sets it, and the client has to hand it back when it saves the lines.
TEST_F(OpenTabs, LinesGoToTheKitchenInRounds) {
    const Json t = makeTable("T4");
    const Json tab = openTab(Json{
        {"table_id", t["id"]},
        {"covers", 2},
        {"note", "Birthday"},
        {"lines", Json::array({line("Burger", 2, "3.50", {{"note", "no onion"}}), line("Soup", 1, 4.25)})}});
    // 2 x 3.50 + 1 x 4.25 = 11.25, with the first price given as text. The unsent figure counts
    // lines, not pieces: 2 here, although 3 pieces are ordered.
    EXPECT_EQ(tab["total"], 11.25);
    EXPECT_EQ(tab["unsent"], 2);

    // Moved on so that the time of sending differs from the time of opening, both on the ticket
    // and in updated_at.
    clock.set("2026-03-01 18:35:10");
    const Json first = asOwner("POST", tabPath(tab, "/send"))["data"];
    // The ticket repeats the lines as they stood before the round, which is why they still read as
    // not sent; the bill fetched afterwards has them marked.
    EXPECT_EQ(first, (Json{{"tab_id", tab["id"]},
                           {"table_name", "T4"},
                           {"label", nullptr},
                           {"order_type", "dine_in"},
                           {"covers", 2},
                           {"note", "Birthday"},
                           {"round", 1},
                           {"sent_at", "2026-03-01T18:35:10.000000Z"},
                           {"sent_by", "Olive Owner"},
                           {"lines", Json::array({tab["lines"][0], tab["lines"][1]})}}));
    EXPECT_EQ(first["lines"][0]["sent"], false);
    const Json afterFirst = asOwner("GET", tabPath(tab))["data"];
    EXPECT_EQ(afterFirst["unsent"], 0);
    EXPECT_EQ(afterFirst["lines"][1]["sent"], true);
    // Sending counts as a change of the bill and moves its updated_at.
    EXPECT_EQ(afterFirst["updated_at"], "2026-03-01T18:35:10.000000Z");

    // The till saves the whole bill with one more line; only that one goes next.
    Json lines = afterFirst["lines"];
    // The helper puts no sent key on the new line, so it counts as unsent, while the two lines
    // copied from the reply carry sent = true and stay out of round 2.
    lines.push_back(line("Cola", 3, 1.5));
    asOwner("PUT", tabPath(tab), Json{{"table_id", t["id"]}, {"lines", lines}});
    const Json second = asOwner("POST", tabPath(tab, "/send"))["data"];
    EXPECT_EQ(second["round"], 2);
    ASSERT_EQ(second["lines"].size(), 1u);
    EXPECT_EQ(second["lines"][0]["name"], "Cola");

    // All three lines are sent by now, so there is nothing for a third round. The refusal must
    // leave the round counter at 2.
    const auto e = refusedForOwner("POST", tabPath(tab, "/send"));
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "Nothing new to send to the kitchen.");
    EXPECT_EQ(db->scalar("SELECT sent_count FROM open_tabs WHERE id = ?", Json::array({tab["id"]})), 2);
    // 11.25 from before plus 3 x 1.5 = 15.75: sent and unsent lines both count in the total.
    EXPECT_EQ(asOwner("GET", tabPath(tab))["data"]["total"], 15.75);
}

// Whatever types the client uses, lines are brought to one shape before they are stored. Line A
// covers figures as text and keys to drop, B rounding and modifiers, C a false flag and a kept
// note.
TEST_F(OpenTabs, LinesAreStoredInOneForm) {
    const Json tab = openTab(Json{
        {"lines",
         Json::array({
             line("A", "2", "1.25",
                  {{"sent", "1"}, {"note", ""}, {"modifiers", Json::array()}, {"product_id", 9}}),
             line("B", 0.0015, 2, {{"sent", "true"}, {"modifiers", Json::array({Json{{"name", "Large"}}})}}),
             line("C", 1, 0, {{"sent", 0}, {"note", "well done"}}),
         })}});
    const Json lines = tab["lines"];
    // The empty note, the empty modifiers and the product_id, which is not part of a line, are
    // gone; the text figures have become numbers.
    EXPECT_EQ(lines[0], (Json{{"product_variant_id", variant},
                              {"name", "A"},
                              {"quantity", 2.0},
                              {"unit_price", 1.25},
                              {"sent", true}}));
    // Json equality takes 2 and 2.0 as the same, their dumps differ. Comparing the texts therefore
    // shows that the reply and the stored line agree in number form too. The query needs no WHERE
    // because this test has one bill.
    EXPECT_EQ(lines[0].dump(),
              Json::parse(db->scalar("SELECT lines FROM open_tabs").get<std::string>())[0].dump());
    // Ticked boxes read as ticked whichever way the till spells them; quantities to the thousandth.
    EXPECT_EQ(lines[1]["sent"], true);
    // 0.0015 is rounded to three decimals, giving 0.002 rather than being cut to 0.001.
    EXPECT_EQ(lines[1]["quantity"], 0.002);
    EXPECT_EQ(lines[1]["modifiers"], (Json::array({Json{{"name", "Large"}}})));
    EXPECT_EQ(lines[2]["note"], "well done");
    EXPECT_EQ(lines[2]["sent"], false);
    // A and B are ticked as sent, so C alone is left.
    EXPECT_EQ(tab["unsent"], 1);
    // 2 x 1.25 + 0.002 x 2 + 1 x 0 = 2.504, shown as 2.5: the total is rounded although the
    // quantity keeps its thousandths.
    EXPECT_EQ(tab["total"], 2.5);
}

// A table holds at most one open bill, whether the second claim comes from opening a bill or from
// moving one. The test then checks the ways a table becomes free and the ids that name no usable
// table.
TEST_F(OpenTabs, ATableCarriesOneBill) {
    const Json t1 = makeTable("T1");
    const Json t2 = makeTable("T2");
    const Json a = openTab(Json{{"table_id", t1["id"]}});
    const Json b = openTab(Json{{"table_id", t2["id"]}, {"label", "Party"}, {"covers", 5}});

    // The same clash by both routes: first a new bill on T1, then bill b moving there from T2. The
    // count of 2 shows that the refused POST left no row behind.
    auto e = refusedForOwner("POST", "/tabs", Json{{"table_id", t1["id"]}});
    EXPECT_EQ(e.message, "That table already has an open bill.");
    e = refusedForOwner("PUT", tabPath(b), Json{{"table_id", t1["id"]}});
    EXPECT_EQ(e.message, "That table already has an open bill.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM open_tabs"), 2);

    // Its own table is no clash; order type and covers stay when not sent.
    const Json same = asOwner("PUT", tabPath(b), Json{{"table_id", t2["id"]}})["data"];
    EXPECT_EQ(same["order_type"], "dine_in");
    EXPECT_EQ(same["covers"], 5);
    // The label was not sent either, but unlike covers and order type it is cleared: "Party" is
    // gone.
    EXPECT_TRUE(same["label"].is_null());

    // A save without a table moves the bill off it and frees the table.
    asOwner("PUT", tabPath(a), Json{{"order_type", "takeaway"}});
    // The first table in the list is T1, which bill a held until the save above.
    EXPECT_EQ(asOwner("GET", "/dining-tables")["data"][0]["occupied"], false);
    EXPECT_NO_THROW(openTab(Json{{"table_id", t1["id"]}}));

    // Missing, deleted and foreign tables.
    const Json t3 = makeTable("T3");
    asOwner("DELETE", "/dining-tables/" + t3["id"].dump());
    const auto theirs = db->insert("dining_tables", Json{{"tenant_id", otherTenant}, {"name", "X"}});
    // A deleted table, one of another shop and an id that does not exist all get the same answer,
    // so the reply does not tell which of the three it was.
    for (const Json& id : {t3["id"], Json(theirs), Json(999999)}) {
        e = refusedForOwner("POST", "/tabs", Json{{"table_id", id}});
        EXPECT_EQ(e.status, 422);
        EXPECT_EQ(e.message, "Unknown table.") << id;
    }
}

// A save treats absent fields differently: without a lines key the stored lines stay, while an
// absent note is cleared. An explicit null for lines empties them.
TEST_F(OpenTabs, SavingReplacesLinesOnlyWhenSent) {
    const Json tab = openTab(Json{{"lines", Json::array({line("A", 1, 2)})}, {"note", "Call me"}});
    Json saved = asOwner("PUT", tabPath(tab), Json{{"label", "Sam"}})["data"];
    EXPECT_EQ(saved["lines"].size(), 1u);
    EXPECT_TRUE(saved["note"].is_null());
    EXPECT_EQ(saved["label"], "Sam");
    saved = asOwner("PUT", tabPath(tab), Json{{"lines", nullptr}})["data"];
    EXPECT_EQ(saved["lines"], Json::array());
    // Emptied lines are stored as an empty JSON list, not as SQL NULL.
    EXPECT_EQ(db->scalar("SELECT lines FROM open_tabs"), "[]");
}

// Each bad body is tried both as a new bill and as a save of an existing one, and both must refuse
// it with the same message and leave the table as it was.
TEST_F(OpenTabs, BadBodiesWriteNothing) {
    const Json tab = openTab(Json{{"lines", Json::array({line("A", 1, 2)})}});
    // Joins the lines and the time of change into one text, so a single comparison at the end
    // covers both.
    const std::string before = db->scalar("SELECT lines || updated_at FROM open_tabs").get<std::string>();
    // Without this step a refused save that still touched the row would write the same time again
    // and go unnoticed.
    clock.advanceSeconds(60);
    // The messages name the line by its index from 0, so a bad second line reads lines.1. The case
    // on the total needs two lines: 1e6 x 1e6 is exactly the limit of 1e12, and line B adds the 1
    // that goes over it.
    const struct {
        Json body;
        const char* message;
    } cases[] = {
        {Json{{"covers", 100}}, "The covers field must not be greater than 99."},
        {Json{{"order_type", "drive_in"}}, "The selected order type is invalid."},
        {Json{{"lines", Json::array({line("A", 0, 2)})}},
         "The lines.0.quantity field must be at least 0.001."},
        {Json{{"lines", Json::array({line("A", 1, -1)})}},
         "The lines.0.unit_price field must be at least 0."},
        {Json{{"lines", Json::array({line("A", "nan", 1)})}}, "The lines.0.quantity field must be a number."},
        {Json{{"lines", Json::array({line("A", 1e13, 1)})}},
         "The lines.0.quantity field must not be greater than 1000000000000."},
        {Json{{"lines", Json::array({line("A", 1e6, 1e6), line("B", 1, 1)})}},
         "The total of the lines must not be greater than 1000000000000."},
        {Json{{"lines", Json::array({Json{{"name", "A"}, {"quantity", 1}, {"unit_price", 1}}})}},
         "The lines.0.product_variant_id field is required."},
        {Json{{"lines",
               Json::array({line("A", 1, 1), line("B", 1, 1, {{"product_variant_id", otherVariant}})})}},
         "The selected lines.1.product_variant_id is invalid."},
        {Json{{"lines", Json::array({line("A", 1, 1, {{"product_variant_id", 999999}})})}},
         "The selected lines.0.product_variant_id is invalid."},
    };
    for (const auto& c : cases) {
        for (const char* method : {"POST", "PUT"}) {
            const auto e =
                refusedForOwner(method, std::string(method) == "POST" ? "/tabs" : tabPath(tab), c.body);
            EXPECT_EQ(e.status, 422) << method << " " << c.body.dump();
            EXPECT_EQ(e.message, c.message) << method << " " << c.body.dump();
        }
    }
    // The refused POSTs have added no bill to the one opened at the start.
    EXPECT_EQ(count("SELECT COUNT(*) FROM open_tabs"), 1);
    EXPECT_EQ(db->scalar("SELECT lines || updated_at FROM open_tabs"), before);
}

// Text in the lines column that cannot be read as lines must not break a bill: it shows none,
// totals 0 and has nothing to send. The three texts are no JSON, JSON that is not a list, and a
// list whose items are not objects.
TEST_F(OpenTabs, UnreadableStoredLinesAreNoLines) {
    const Json tab = openTab(Json::object());
    for (const char* stored : {"not json", "{\"a\":1}", "[1, \"x\"]"}) {
        db->execute("UPDATE open_tabs SET lines = ?", Json::array({stored}));
        const Json shown = asOwner("GET", tabPath(tab))["data"];
        EXPECT_EQ(shown["lines"], Json::array()) << stored;
        EXPECT_EQ(shown["total"], 0.0);
        EXPECT_EQ(refusedForOwner("POST", tabPath(tab, "/send")).message,
                  "Nothing new to send to the kitchen.");
    }
    // A NULL column is the fourth form, checked through the list instead of the single bill.
    db->execute("UPDATE open_tabs SET lines = NULL");
    EXPECT_EQ(asOwner("GET", "/tabs")["data"][0]["unsent"], 0);
}

// Bill a is opened first and b five seconds later, but a is saved again after another five, so a
// has the later updated_at and leads the list.
TEST_F(OpenTabs, ListShowAndClose) {
    const Json t = makeTable("T1");
    const Json a = openTab(Json{{"table_id", t["id"]}, {"lines", Json::array({line("A", 1, 2)})}});
    clock.advanceSeconds(5);
    const Json b = openTab(Json{{"label", "Sam"}});
    clock.advanceSeconds(5);
    // The body names the table because a save without one would take the bill off T1. It has no
    // lines, so the stored line stays and the total below is still 2.0.
    asOwner("PUT", tabPath(a), Json{{"table_id", t["id"]}});

    const Json list = asOwner("GET", "/tabs")["data"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["id"], a["id"]);  // the most recently changed first
    EXPECT_EQ(list[0]["table_name"], "T1");
    EXPECT_EQ(list[0]["total"], 2.0);
    EXPECT_FALSE(list[0].contains("lines"));
    EXPECT_EQ(list[1]["id"], b["id"]);

    // A bill outlives its table's deletion only by name: the list and the bill still show it.
    db->execute("UPDATE dining_tables SET is_deleted = 1");
    EXPECT_EQ(asOwner("GET", tabPath(a))["data"]["table_name"], "T1");

    EXPECT_EQ(asOwner("DELETE", tabPath(b))["message"], "Open bill closed.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM open_tabs"), 1);
    const auto theirs = db->insert("open_tabs", Json{{"tenant_id", otherTenant}, {"lines", "[]"}});
    // A closed bill and a bill of another shop must look alike: the same 404 and message for each
    // method and for sending.
    for (const std::string& path : {tabPath(b), "/tabs/" + std::to_string(theirs)}) {
        for (const char* method : {"GET", "PUT", "DELETE"}) {
            const auto e = refusedForOwner(method, path);
            EXPECT_EQ(e.status, 404) << method << " " << path;
            EXPECT_EQ(e.message, "No such open bill.");
        }
        EXPECT_EQ(refusedForOwner("POST", path + "/send").message, "No such open bill.");
    }
    // Bill a and the foreign bill are left, so the refused DELETE did not reach into the other
    // shop.
    EXPECT_EQ(count("SELECT COUNT(*) FROM open_tabs"), 2);
}

// Asked with "priced", the list carries each bill's total as the sale would price it: the
// catalogue's price (5, not the till's copy on the line), tax, and the service charge of a
// dine-in bill only. A bill the sale would refuse as it stands has none; the plain list keeps
// its form.
TEST_F(OpenTabs, ListPricesEachBillWhenAsked) {
    db->execute("UPDATE tenants SET default_tax_rate = 16");
    db->execute("INSERT INTO app_settings (tenant_id, key, value) VALUES (?, 'sales.service_percent', '10')",
                Json::array({tenant}));
    const Json t = makeTable("T1");
    // The till's copy of the price is 4 while the catalogue has 5, so total gives 2 x 4 = 8 and
    // priced_total starts from 2 x 5 = 10.
    const Json dineIn = openTab(Json{{"table_id", t["id"]}, {"lines", Json::array({line("Burger", 2, 4)})}});
    const Json takeaway = openTab(Json{{"label", "Sam"}, {"lines", Json::array({line("Burger", 1, 5)})}});
    // The modifier id matches no row, which makes this the bill that cannot be priced. Its plain
    // total still comes from the line itself.
    const Json gone = openTab(
        Json{{"label", "Old"},
             {"lines",
              Json::array({line("Burger", 1, 5,
                                {{"modifiers", Json::array({Json{{"id", 999999}, {"name", "Gone"}}})}})})}});
    const Json empty = openTab(Json{{"label", "New"}});

    // The clock stands still, so the four bills share one updated_at and their order says nothing.
    // They are looked up by id instead.
    std::map<std::string, Json> listed;
    const Json priced = asOwner("GET", "/tabs?priced=1")["data"];
    for (const Json& tab : priced)
        listed[tab["id"].dump()] = tab;
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[dineIn["id"].dump()]["priced_total"], 12.6);  // 10 + 1.60 tax + 1 service
    EXPECT_EQ(listed[dineIn["id"].dump()]["total"], 8.0);
    // 5 + 16 % tax of 0.80 = 5.80; a takeaway bill has no service charge.
    EXPECT_EQ(listed[takeaway["id"].dump()]["priced_total"], 5.8);
    EXPECT_TRUE(listed[gone["id"].dump()]["priced_total"].is_null());
    EXPECT_EQ(listed[gone["id"].dump()]["total"], 5.0);
    EXPECT_EQ(listed[empty["id"].dump()]["priced_total"], 0.0);
    const Json plain = asOwner("GET", "/tabs")["data"];
    ASSERT_EQ(plain.size(), 4u);
    for (const Json& tab : plain)
        EXPECT_FALSE(tab.contains("priced_total"));
}

// The owner opens the bill and a cashier with pos.sell alone sends and closes it. The ticket names
// whoever sent it, not whoever opened it.
TEST_F(OpenTabs, AnyCashierWorksOnAnyBill) {
    const std::string cashier = userWith(owner, "cashier", Json::array({"pos.sell"}));
    const Json tab = openTab(Json{{"lines", Json::array({line("A", 1, 2)})}});
    const Json ticket = call("POST", tabPath(tab, "/send"), Json::object(), cashier)["data"];
    EXPECT_EQ(ticket["sent_by"], "cashier");
    EXPECT_EQ(call("DELETE", tabPath(tab), Json::object(), cashier)["message"], "Open bill closed.");
}

// Takes a bill from opening to payment. The sale carries the bill's tab_id, and that link is what
// closes the bill and frees its table.
TEST_F(OpenTabs, PayingTheBillClosesItAndFreesTheTable) {
    const Json t = makeTable("T1");
    const Json tab = openTab(Json{{"table_id", t["id"]}, {"lines", Json::array({line("Burger", 2, 5)})}});
    asOwner("POST", tabPath(tab, "/send"));
    asOwner("POST", "/shifts/open", Json{{"opening_float", 0}});
    // Ten in stock cover the two sold.
    db->insert("stock_levels",
               Json{{"branch_id", branch}, {"product_variant_id", variant}, {"quantity_on_hand", 10}});
    const Json sale{{"tab_id", tab["id"]},
                    {"order_type", "dine_in"},
                    {"lines", Json::array({Json{{"product_variant_id", variant}, {"quantity", 2}}})}};
    // The amount to pay is asked from the preview of the same sale, so the payment fits without
    // the test working out the price itself.
    const double due = asOwner("POST", "/sales/preview", sale)["data"]["due"].get<double>();
    Json paid = sale;
    paid["payments"] = Json::array({Json{{"method", "cash"}, {"amount", due}}});
    asOwner("POST", "/sales", paid);

    // The bill's row is gone after payment, not merely marked, and the sale has taken its place.
    EXPECT_EQ(count("SELECT COUNT(*) FROM open_tabs"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales"), 1);
    EXPECT_EQ(refusedForOwner("GET", tabPath(tab)).status, 404);
    const Json table = asOwner("GET", "/dining-tables")["data"][0];
    EXPECT_EQ(table["occupied"], false);
    EXPECT_TRUE(table["tab_id"].is_null());
    EXPECT_NO_THROW(openTab(Json{{"table_id", t["id"]}}));
}

}  // namespace
