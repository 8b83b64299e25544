/*
 * Tests the /vendors routes and the /reports/vendors report by calling them as the shop's owner. A
 * product is tied to its vendor by the vendor_id in its product_extra row, and the report follows
 * that link from the sale lines to the vendor. Vendors are mostly made through the API, while
 * links and sales are written straight into the database, so a test can pick a sale's day, type
 * and shop freely. The report tests fix the clock first, because the default range depends on the
 * current day.
 */
#include "PricingFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using mw::Json;

namespace {

class Vendors : public mwtest::PricingFixture {
  protected:
    // The report's expected days are those of a shop in UTC; a test of another zone sets its own.
    mwtest::ZoneGuard utc_{"UTC"};

    Json create(const Json& body) { return asOwner("POST", "/vendors", body)["data"]; }
    // Inserts the product's product_extra row, so it is meant for a product that has none yet; a
    // link that exists is changed with an UPDATE, as ReportGroupsSalesByVendor does.
    void linkVendor(std::int64_t product, const Json& vendorId) {
        db->insert("product_extra", Json{{"product_id", product}, {"vendor_id", vendorId}});
    }
    // A sale of this shop with its lines {variant, quantity, line total}.
    void sale(const std::string& at, const Json& lines, const std::string& type = "sale", int deleted = 0,
              std::int64_t ofTenant = 0) {
        // Zero stands for the fixture's own shop and branch. For another shop a new branch is
        // inserted on each call, so that the sale's branch belongs to the same shop as the sale.
        const auto t = ofTenant ? ofTenant : tenant;
        const auto b = ofTenant ? db->insert("branches", Json{{"tenant_id", t}, {"name", "B"}}) : branch;
        // The own shop's owner is the cashier even of another shop's sale, so it is the tenant and
        // branch alone that make such a sale foreign.
        const auto cashier = db->scalar("SELECT id FROM users WHERE username = 'owner'");
        const auto id = db->insert("sales", Json{{"tenant_id", t},
                                                 {"branch_id", b},
                                                 {"cashier_id", cashier},
                                                 {"invoice_number", "INV-" + std::to_string(++invoices_)},
                                                 {"sale_type", type},
                                                 {"is_deleted", deleted},
                                                 {"sale_date", at}});
        for (const Json& l : lines) {
            // The unit price is a fixed 1 and does not match the line total, so revenue worked out
            // as quantity times price would give wrong figures: 2 units with a line total of 10
            // must count as 10.
            db->insert("sale_lines", Json{{"sale_id", id},
                                          {"product_variant_id", l[0]},
                                          {"quantity", l[1]},
                                          {"unit_price", 1},
                                          {"line_total", l[2]}});
        }
    }
    // Returns the whole reply and not just its data, because the total stands beside the data.
    Json report(const std::string& query = "") { return asOwner("GET", "/reports/vendors" + query); }

  private:
    // Numbers the invoices so that each sale of a test gets its own; GoogleTest builds a new
    // fixture for each test, so the count starts again at 0.
    int invoices_ = 0;
};

TEST_F(Vendors, NamesAreUniqueAmongLiveVendorsWhateverTheCase) {
    const Json acme =
        create(Json{{"name", "ACME"}, {"country", "DE"}, {"website", "acme.example"}, {"notes", "n"}});
    EXPECT_EQ(acme, (Json{{"id", acme["id"]},
                          {"name", "ACME"},
                          {"country", "DE"},
                          {"website", "acme.example"},
                          {"notes", "n"},
                          {"product_count", 0}}));
    // The name is trimmed and compared without regard to case, and the message quotes the spelling
    // just sent, not the stored "ACME".
    const auto e = refusedForOwner("POST", "/vendors", Json{{"name", "  Acme "}});
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "There is already a vendor called \"Acme\".");

    // Another shop's vendor of the same name is no clash; a deleted one frees the name.
    db->insert("vendors", Json{{"tenant_id", otherTenant}, {"name", "Globex"}});
    create(Json{{"name", "globex"}});
    asOwner("DELETE", "/vendors/" + acme["id"].dump());
    const Json again = create(Json{{"name", "Acme"}});
    EXPECT_EQ(again["name"], "Acme");

    // Renaming to the own name in another case is fine; to another vendor's name is not.
    const std::string path = "/vendors/" + again["id"].dump();
    // The uniqueness check has to leave out the vendor being changed, otherwise its own row would
    // clash with the new spelling.
    const Json renamed = asOwner("PUT", path, Json{{"name", "ACME"}, {"country", "FR"}})["data"];
    EXPECT_EQ(renamed["name"], "ACME");
    EXPECT_EQ(renamed["country"], "FR");
    EXPECT_EQ(refusedForOwner("PUT", path, Json{{"name", "GLOBEX"}}).message,
              "There is already a vendor called \"GLOBEX\".");

    const Json audits = db->select(
        "SELECT action, entity_type, meta FROM audit_logs WHERE action LIKE 'vendor.%' ORDER BY id");
    ASSERT_EQ(audits.size(), 4u);  // three creations and one delete; updates write none
    // In order of id the entries are the creations of ACME and globex, the delete, then the
    // creation of Acme, so index 2 is the delete. The meta column is compared as raw text, so its
    // spacing counts too.
    EXPECT_EQ(
        audits[2],
        (Json{{"action", "vendor.delete"}, {"entity_type", "vendor"}, {"meta", "{\"name\":\"ACME\"}"}}));
}

TEST_F(Vendors, UpdateClearsFieldsNotSentAndCountsNoProducts) {
    const Json v = create(Json{{"name", "Initech"}, {"country", "US"}, {"notes", "old"}});
    linkVendor(item("Stapler").product, v["id"]);
    // PUT replaces the whole vendor: country and notes are missing from the body and therefore
    // become null instead of keeping "US" and "old".
    const Json updated = asOwner("PUT", "/vendors/" + v["id"].dump(), Json{{"name", "Initech"}})["data"];
    EXPECT_TRUE(updated["country"].is_null());
    EXPECT_TRUE(updated["notes"].is_null());
    // The reply to an update gives 0 although one product is linked; the list on the next line has
    // the real count.
    EXPECT_EQ(updated["product_count"], 0);
    EXPECT_EQ(asOwner("GET", "/vendors")["data"][0]["product_count"], 1);
}

TEST_F(Vendors, ListCountsLiveProductsAndDeleteUnlinksThem) {
    const Json acme = create(Json{{"name", "Acme"}});
    const Json bare = create(Json{{"name", "Bare"}});
    const auto a = item("A");
    const auto b = item("B");
    linkVendor(a.product, acme["id"]);
    linkVendor(b.product, acme["id"]);
    linkVendor(item("C").product, acme["id"]);
    linkVendor(item("Gone", 0, Json{{"is_deleted", 1}}).product, acme["id"]);
    const Json list = asOwner("GET", "/vendors")["data"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "Acme");
    // Four products are linked, but the deleted one is not counted.
    EXPECT_EQ(list[0]["product_count"], 3);
    EXPECT_EQ(list[1]["product_count"], 0);

    EXPECT_EQ(asOwner("DELETE", "/vendors/" + acme["id"].dump())["message"], "Vendor deleted.");
    // This looks at the links of all products, so the delete must also have cleared the link of
    // the deleted product, which the count of 3 left out.
    EXPECT_EQ(count("SELECT COUNT(*) FROM product_extra WHERE vendor_id IS NOT NULL"), 0);
    // Comparing with the reply kept from the creation shows that a new vendor and a listed one
    // have the same fields.
    EXPECT_EQ(asOwner("GET", "/vendors")["data"], Json::array({bare}));
    EXPECT_EQ(refusedForOwner("DELETE", "/vendors/" + acme["id"].dump()).message, "No such vendor.");
}

TEST_F(Vendors, RefusalsWriteNothing) {
    const auto theirs = db->insert("vendors", Json{{"tenant_id", otherTenant}, {"name", "Theirs"}});
    // The text lengths are one past their limits, 121 for 120 and 256 for 255. Another shop's
    // vendor gets the same 404 as id 0, so the answer does not tell that it exists.
    const struct {
        const char* method;
        std::string path;
        Json body;
        int status;
        const char* message;
    } cases[] = {
        {"POST", "/vendors", Json{{"country", "DE"}}, 422, "The name field is required."},
        {"POST", "/vendors", Json{{"name", std::string(121, 'x')}}, 422,
         "The name field must not be greater than 120 characters."},
        {"POST", "/vendors", Json{{"name", "N"}, {"notes", std::string(256, 'x')}}, 422,
         "The notes field must not be greater than 255 characters."},
        {"POST", "/vendors", Json{{"name", "N"}, {"country", 49}}, 422,
         "The country field must be a string."},
        {"PUT", "/vendors/" + std::to_string(theirs), Json{{"name", "Mine"}}, 404, "No such vendor."},
        {"DELETE", "/vendors/" + std::to_string(theirs), Json::object(), 404, "No such vendor."},
        {"PUT", "/vendors/0", Json{{"name", "Mine"}}, 404, "No such vendor."},
    };
    for (const auto& c : cases) {
        const auto e = refusedForOwner(c.method, c.path, c.body);
        EXPECT_EQ(e.status, c.status) << c.method << " " << c.path;
        EXPECT_EQ(e.message, c.message) << c.method << " " << c.path;
    }
    // The one row is the other shop's vendor inserted above, so no refused POST has added any.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vendors"), 1);
    EXPECT_EQ(count("SELECT is_deleted FROM vendors WHERE id = ?", Json::array({theirs})), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'vendor.%'"), 0);
}

TEST_F(Vendors, ReportGroupsSalesByVendor) {
    mwtest::FixedClock clock("2025-03-31 12:00:00");
    // With no sales the report is an empty list with a total of 0.0, so working out shares must
    // not trip over a zero total.
    EXPECT_EQ(report(), (Json{{"data", Json::array()}, {"total", 0.0}}));

    const Json acme = create(Json{{"name", "Acme"}});
    const Json globex = create(Json{{"name", "Globex"}});
    const Json gone = create(Json{{"name", "Gone"}});
    const auto a1 = item("A1");
    const auto a2 = item("A2");
    const auto g1 = item("G1");
    const auto loose = item("Loose");
    const auto old = item("Old");
    linkVendor(a1.product, acme["id"]);
    linkVendor(a2.product, acme["id"]);
    linkVendor(g1.product, globex["id"]);
    linkVendor(old.product, gone["id"]);
    // The deleted vendor's products join the group without a vendor (the link is written
    // back so the row still names it).
    asOwner("DELETE", "/vendors/" + gone["id"].dump());
    db->execute("UPDATE product_extra SET vendor_id = ? WHERE product_id = ?",
                Json::array({gone["id"], old.product}));

    sale("2025-03-10 09:00:00",
         Json::array({Json::array({a1.variant, 2, 10}), Json::array({a2.variant, 1.5, "10.004"})}));
    sale("2025-03-11 10:00:00",
         Json::array({Json::array({a1.variant, 1, 5}), Json::array({g1.variant, 1, 10})}));
    sale("2025-03-12 23:59:59",
         Json::array({Json::array({loose.variant, 1, 3.5}), Json::array({old.variant, 1, 6})}));
    // None of these count: a return, a deleted sale, another shop's sale, a day outside.
    sale("2025-03-11 11:00:00", Json::array({Json::array({a1.variant, 9, 90})}), "return");
    sale("2025-03-11 12:00:00", Json::array({Json::array({a1.variant, 9, 90})}), "sale", 1);
    sale("2025-03-11 12:00:00", Json::array({Json::array({a1.variant, 9, 90})}), "sale", 0, otherTenant);
    sale("2025-03-13 00:00:00", Json::array({Json::array({g1.variant, 9, 90})}));

    // The two days are written in different forms, with and without dashes, and both are accepted.
    // Both days count in full: the sale at 23:59:59 on the 12th is in, the one at midnight on the
    // 13th is out.
    const Json r = report("?from=2025-03-10&to=20250312");
    // The lines add up to 25.004 for Acme, 10 for Globex and 9.5 without a vendor, 44.504
    // together, which is shown as 44.5.
    EXPECT_EQ(r["total"], 44.5);
    ASSERT_EQ(r["data"].size(), 3u);
    // A1 was sold twice but counts once, so products is 2. Units are 2 + 1.5 + 1 = 4.5, and the
    // share is 25 of 44.5, or 56.18 percent, rounded to one decimal.
    EXPECT_EQ(r["data"][0], (Json{{"vendor_id", acme["id"]},
                                  {"vendor", "Acme"},
                                  {"products", 2},
                                  {"units", 4.5},
                                  {"revenue", 25.0},
                                  {"share", 56.2}}));
    EXPECT_EQ(r["data"][1], (Json{{"vendor_id", globex["id"]},
                                  {"vendor", "Globex"},
                                  {"products", 1},
                                  {"units", 1.0},
                                  {"revenue", 10.0},
                                  {"share", 22.5}}));
    // Loose has no link at all and Old names a deleted vendor; both fall into one group with a
    // null id and name, 3.5 + 6 = 9.5.
    EXPECT_EQ(r["data"][2], (Json{{"vendor_id", nullptr},
                                  {"vendor", nullptr},
                                  {"products", 2},
                                  {"units", 2.0},
                                  {"revenue", 9.5},
                                  {"share", 21.3}}));
}

TEST_F(Vendors, ReportRangeDefaultsToTheLastThirtyDays) {
    mwtest::FixedClock clock("2025-03-31 12:00:00");
    const auto loose = item("Loose");
    // The sales of 100 lie one second before the range and right at its end, so a boundary that
    // slipped would show at once in the total of 3.
    sale("2025-02-28 23:59:59", Json::array({Json::array({loose.variant, 1, 100})}));
    sale("2025-03-01 00:00:00", Json::array({Json::array({loose.variant, 1, 1})}));
    // Later than the fixed time of noon but still counted, since the range ends with the day and
    // not with the current moment.
    sale("2025-03-31 23:59:59", Json::array({Json::array({loose.variant, 1, 2})}));
    sale("2025-04-01 00:00:00", Json::array({Json::array({loose.variant, 1, 100})}));
    // Words, blanks and impossible dates fall back to the default range without an error. If 30
    // February rolled over to 2 March, the sale of 1 March would be lost and the total would be 2.
    // Thirty days before 31 March is 1 March, so both end days are included.
    for (const std::string query : {"", "?from=yesterday&to=", "?from=2025-02-30", "?to=%20"}) {
        const Json r = report(query);
        EXPECT_EQ(r["total"], 3.0) << query;
        ASSERT_EQ(r["data"].size(), 1u) << query;
        EXPECT_EQ(r["data"][0]["share"], 100.0) << query;
        EXPECT_TRUE(r["data"][0]["vendor_id"].is_null()) << query;
    }
    // A last day before the first is an empty range.
    EXPECT_EQ(report("?from=2025-03-31&to=2025-03-01")["data"], Json::array());
}

TEST_F(Vendors, ReportDaysAreTheShopsLocalDays) {
    // Replaces the fixture's UTC for this test. Karachi is five hours ahead, so 23:00 UTC on the
    // 9th is 04:00 on the 10th there and counts, while 23:30 UTC on the 10th is already the 11th
    // and does not: 100 + 1 = 101.
    mwtest::ZoneGuard zone("Asia/Karachi");
    mwtest::FixedClock clock("2025-03-31 20:00:00");  // already 1 April in Karachi
    const auto loose = item("Loose");
    sale("2025-03-09 23:00:00", Json::array({Json::array({loose.variant, 1, 100})}));
    sale("2025-03-10 00:30:00", Json::array({Json::array({loose.variant, 1, 1})}));
    sale("2025-03-10 23:30:00", Json::array({Json::array({loose.variant, 1, 2})}));
    // 10 March there runs from 19:00 UTC on the 9th to 19:00 UTC on the 10th.
    EXPECT_EQ(report("?from=2025-03-10&to=2025-03-10")["total"], 101.0);
    // The default range ends with the local day of now, 1 April.
    sale("2025-04-01 01:00:00", Json::array({Json::array({loose.variant, 1, 1000})}));
    // 19:00 UTC on 1 April is midnight of 2 April in Karachi, so this sale falls just outside; the
    // others give 100 + 1 + 2 + 1000 = 1103.
    sale("2025-04-01 19:00:00", Json::array({Json::array({loose.variant, 1, 5000})}));
    EXPECT_EQ(report()["total"], 1103.0);
}

}  // namespace
