/*
 * Checks how promotions are created, listed, replaced and deleted through owner requests, and how
 * date input becomes stored text. The tests start from one valid body, a 10 percent discount on
 * everything, and override only the keys they are about. Answers are compared with what was sent,
 * and the table and audit log are read where a request must leave a trace or none. The last test
 * needs no shop: it calls the date conversion directly, so the accepted forms can be listed
 * without a request for each.
 */
#include "PricingFixture.h"

#include "backend/catalog/DateInput.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

class Promotions : public mwtest::PricingFixture {
  protected:
    // Keys in extra replace the defaults and new ones are added, so a body with value 0 is valid
    // in all other respects and its refusal can only come from that value. A null in extra is sent
    // as null; it does not remove the key.
    static Json promo(Json extra) {
        Json body{{"name", "Spring sale"}, {"kind", "percent"}, {"value", 10}, {"scope", "all"}};
        body.update(extra);
        return body;
    }
    Json create(const Json& extra) { return asOwner("POST", "/promotions", promo(extra))["data"]; }
    // Counts across all shops, so a promotion inserted for the other tenant is included.
    std::int64_t rows() { return count("SELECT COUNT(*) FROM promotions"); }
};

TEST_F(Promotions, EachKindAndScopeIsStoredInItsOwnShape) {
    const auto kettle = item("Kettle");
    const auto drinks = db->insert("categories", Json{{"tenant_id", tenant}, {"name", "Drinks"}});

    // With scope "all" neither target applies, so both ids sent here must come back null. The
    // blanks around the name are trimmed before storing.
    const Json percent =
        create(Json{{"name", "  Ten off  "}, {"product_id", kettle.product}, {"category_id", drinks}});
    EXPECT_EQ(percent["name"], "Ten off");
    EXPECT_EQ(percent["value"], 10.0);
    EXPECT_EQ(percent["scope"], "all");
    EXPECT_TRUE(percent["product_id"].is_null());
    EXPECT_TRUE(percent["category_id"].is_null());
    EXPECT_TRUE(percent["target"].is_null());
    EXPECT_TRUE(percent["buy_qty"].is_null());
    EXPECT_EQ(percent["is_active"], true);

    // The scope decides which id is kept: the product stays and the category sent beside it is
    // dropped. The amount arrives as text and is stored as the number 1.25.
    const Json fixed = create(Json{{"kind", "fixed"},
                                   {"value", "1.25"},
                                   {"scope", "product"},
                                   {"product_id", kettle.product},
                                   {"category_id", drinks}});
    EXPECT_EQ(fixed["value"], 1.25);
    EXPECT_EQ(fixed["product_id"], kettle.product);
    EXPECT_TRUE(fixed["category_id"].is_null());
    EXPECT_EQ(fixed["target"], "Kettle");

    // This kind is described by its quantities alone, so the value 50 is stored as 0. The
    // quantities 3 and "1" are both read as whole numbers.
    const Json bxgy = create(Json{{"kind", "buy_x_get_y"},
                                  {"value", 50},
                                  {"buy_qty", 3},
                                  {"get_qty", "1"},
                                  {"scope", "category"},
                                  {"category_id", drinks}});
    EXPECT_EQ(bxgy["value"], 0.0);
    EXPECT_EQ(bxgy["buy_qty"], 3);
    EXPECT_EQ(bxgy["get_qty"], 1);
    EXPECT_EQ(bxgy["target"], "Drinks");

    // Percent and fixed keep no quantities; the target's name shows whatever its state.
    const Json noQty = create(Json{{"buy_qty", 2}, {"get_qty", 1}, {"value", 100}});
    // The default kind is percent, so the quantities sent are discarded. A value of 100 is
    // accepted, which makes the upper limit inclusive.
    EXPECT_TRUE(noQty["buy_qty"].is_null());
    EXPECT_EQ(noQty["value"], 100.0);
    // Marks all products deleted, which must not blank the target name in the list.
    db->execute("UPDATE products SET is_deleted = 1");
    const Json list = asOwner("GET", "/promotions")["data"];
    ASSERT_EQ(list.size(), 4u);
    // All four are active, so the order is newest first: the quantity-free one, the category one,
    // then the kettle's at index 2.
    EXPECT_EQ(list[2]["target"], "Kettle");

    // Four creations were logged. Ordering by id picks the first, whose name must be the trimmed
    // one.
    const Json audit =
        db->selectOne("SELECT * FROM audit_logs WHERE action = 'promotion.create' ORDER BY id");
    EXPECT_EQ(audit["entity_type"], "promotion");
    EXPECT_EQ(audit["entity_id"], percent["id"]);
    // The meta text is parsed before comparing, so its spacing does not matter.
    EXPECT_EQ(mw::decodeJson(audit["meta"].get<std::string>()), (Json{{"name", "Ten off"}}));
}

TEST_F(Promotions, ActiveFlagReadsEveryBooleanFormAsWhatItSays) {
    // Null counts as active, the same as leaving the key out. This differs from track_serial on
    // product extras, where null means false.
    const struct {
        Json sent;
        bool active;
    } cases[] = {
        {false, false}, {0, false},  {"0", false},   {"false", false}, {true, true},
        {1, true},      {"1", true}, {"true", true}, {nullptr, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(create(Json{{"is_active", c.sent}})["is_active"], c.active) << c.sent.dump();
    }
    EXPECT_EQ(create(Json::object())["is_active"], true);
    EXPECT_EQ(refusedForOwner("POST", "/promotions", promo(Json{{"is_active", "yes"}})).message,
              "The is active field must be true or false.");
}

TEST_F(Promotions, ListShowsActiveOnesFirstThenNewest) {
    const auto a = create(Json{{"name", "A"}})["id"];
    const auto b = create(Json{{"name", "B"}, {"is_active", false}})["id"];
    const auto c = create(Json{{"name", "C"}})["id"];
    const auto d = create(Json{{"name", "D"}})["id"];
    // The id is a JSON number, so dump gives bare digits that fit in a path. A string id would
    // come out with quotes.
    asOwner("DELETE", "/promotions/" + d.dump());
    const Json list = asOwner("GET", "/promotions")["data"];
    ASSERT_EQ(list.size(), 3u);
    // B is newer than A but inactive, so it falls to the end: C, A, B. D is deleted and not
    // listed.
    EXPECT_EQ(list[0]["id"], c);
    EXPECT_EQ(list[1]["id"], a);
    EXPECT_EQ(list[2]["id"], b);
}

TEST_F(Promotions, UpdateReplacesEveryColumn) {
    const auto kettle = item("Kettle");
    // Fills the optional columns with values that differ from the defaults, so anything the update
    // fails to reset is noticed.
    const Json made = create(Json{{"kind", "buy_x_get_y"},
                                  {"buy_qty", 2},
                                  {"get_qty", 1},
                                  {"scope", "product"},
                                  {"product_id", kettle.product},
                                  {"starts_on", "2025-01-01"},
                                  {"is_active", false}});
    const std::string path = "/promotions/" + made["id"].dump();
    // The body names no quantities, product, start date or active flag. An update does not merge:
    // the first three become null and the inactive promotion turns active again.
    const Json updated = asOwner("PUT", path, promo(Json{{"name", "Renamed"}, {"value", 5}}))["data"];
    EXPECT_EQ(updated["name"], "Renamed");
    EXPECT_EQ(updated["kind"], "percent");
    EXPECT_EQ(updated["value"], 5.0);
    EXPECT_TRUE(updated["buy_qty"].is_null());
    EXPECT_TRUE(updated["product_id"].is_null());
    EXPECT_TRUE(updated["starts_on"].is_null());
    EXPECT_EQ(updated["is_active"], true);
    // One create and one update have run, and the single row is the create's, so an update adds no
    // audit entry.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'promotion%'"), 1);

    EXPECT_EQ(asOwner("DELETE", path)["message"], "Promotion deleted.");
    // Once deleted, the promotion can be neither updated nor deleted again; both are answered as
    // not found.
    EXPECT_EQ(refusedForOwner("PUT", path, promo(Json::object())).message, "No such promotion.");
    EXPECT_EQ(refusedForOwner("DELETE", path).status, 404);
}

TEST_F(Promotions, RefusalsWriteNothing) {
    const auto theirs = item("Their kettle", otherTenant);
    const auto theirCategory = db->insert("categories", Json{{"tenant_id", otherTenant}, {"name", "Theirs"}});
    // The other shop's promotion is the only row in the table, which is why the count after the
    // refusals is 1 and not 0.
    const auto theirPromo =
        db->insert("promotions", Json{{"tenant_id", otherTenant}, {"name", "X"}, {"kind", "percent"}});
    const struct {
        Json body;
        const char* message;
    } cases[] = {
        {promo(Json{{"value", 0}}), "A percentage discount must be between 0 and 100."},
        {promo(Json{{"value", 150}}), "A percentage discount must be between 0 and 100."},
        {promo(Json{{"value", nullptr}}), "A percentage discount must be between 0 and 100."},
        {promo(Json{{"kind", "fixed"}, {"value", nullptr}}), "Enter the amount taken off each item."},
        {promo(Json{{"kind", "fixed"}, {"value", 0}}), "Enter the amount taken off each item."},
        {promo(Json{{"kind", "buy_x_get_y"}, {"buy_qty", 2}}),
         "Enter how many to buy and how many are free."},
        {promo(Json{{"kind", "buy_x_get_y"}, {"buy_qty", 2}, {"get_qty", nullptr}}),
         "Enter how many to buy and how many are free."},
        {promo(Json{{"kind", "buy_x_get_y"}, {"buy_qty", 100}, {"get_qty", 1}}),
         "The buy qty field must not be greater than 99."},
        {promo(Json{{"scope", "product"}}), "Choose the product this promotion is for."},
        {promo(Json{{"scope", "product"}, {"product_id", theirs.product}}),
         "Choose the product this promotion is for."},
        {promo(Json{{"scope", "product"}, {"product_id", 999}}), "Choose the product this promotion is for."},
        {promo(Json{{"scope", "category"}, {"category_id", theirCategory}}),
         "Choose the category this promotion is for."},
        {promo(Json{{"starts_on", "2025-03-10"}, {"ends_on", "2025-03-01"}}),
         "The end date is before the start date."},
        {promo(Json{{"starts_on", "20250310"}, {"ends_on", "2025-03-09"}}),
         "The end date is before the start date."},
        {promo(Json{{"starts_on", "2025-02-30"}}), "The starts on field must be a valid date."},
        {promo(Json{{"ends_on", "12025-01-01"}}), "The ends on field must be a valid date."},
        {promo(Json{{"kind", "half"}}), "The selected kind is invalid."},
        {promo(Json{{"scope", "shelf"}}), "The selected scope is invalid."},
        {promo(Json{{"value", "inf"}}), "The value field must be a number."},
    };
    for (const auto& c : cases) {
        const auto e = refusedForOwner("POST", "/promotions", c.body);
        EXPECT_EQ(e.status, 422) << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.body.dump();
    }
    EXPECT_EQ(rows(), 1);
    // The body is valid, so the 404 comes from the owner of the row. The name is read again below
    // to show it is still "X".
    EXPECT_EQ(
        refusedForOwner("PUT", "/promotions/" + std::to_string(theirPromo), promo(Json::object())).status,
        404);
    EXPECT_EQ(db->scalar("SELECT name FROM promotions WHERE id = ?", Json::array({theirPromo})), "X");
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'promotion%'"), 0);
}

TEST_F(Promotions, DatesAreStoredAsYearMonthDay) {
    // A promotion may start and end on the same day; only an end before the start is refused.
    const Json same = create(Json{{"starts_on", "2025-03-10"}, {"ends_on", "2025-03-10"}});
    EXPECT_EQ(same["starts_on"], "2025-03-10");
    EXPECT_EQ(same["ends_on"], "2025-03-10");

    // A compact date is the same day as its dashed form and compares like one.
    const Json compact = create(Json{{"starts_on", "20250301"}, {"ends_on", "2025-03-10T22:30:00-05:00"}});
    // As raw text "20250301" sorts after "2025-03-10", because '0' is greater than '-' at the
    // fifth character. The pair is accepted only because both are brought to the dashed form
    // before they are compared.
    EXPECT_EQ(compact["starts_on"], "2025-03-01");
    // In UTC this moment is already 03:30 on March 11. The day is taken as written, without
    // applying the offset.
    EXPECT_EQ(compact["ends_on"], "2025-03-10");
    // Only the compact promotion covers March 5; the first one starts on the 10th. The query
    // compares text, which works because the stored dates share one form.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM promotions WHERE starts_on <= '2025-03-05' AND ends_on >= '2025-03-05'"),
        1);

    const Json open = create(Json{{"starts_on", nullptr}, {"ends_on", "2025-12-31"}});
    EXPECT_TRUE(open["starts_on"].is_null());
    EXPECT_EQ(open["ends_on"], "2025-12-31");
}

TEST(PromotionDateInput, GivesTheDateAsWritten) {
    // The number 20250310 is read like its compact text. Extra leading zeros in the year are
    // dropped, so 002025 is 2025, but a real fifth digit or a minus sign is refused. February 29
    // fails because 2025 is not a leap year.
    const struct {
        Json in;
        const char* out;  // nullptr: no stored form
    } cases[] = {
        {"2025-03-10", "2025-03-10"},
        {"20250310", "2025-03-10"},
        {20250310, "2025-03-10"},
        {"2025-03-10T23:59:59+14:00", "2025-03-10"},
        {"2025-03-10 08:00", "2025-03-10"},
        {"20250310T0800Z", "2025-03-10"},
        {"+2025-03-10", "2025-03-10"},
        {"0099-01-02", "0099-01-02"},
        {"002025-03-10", "2025-03-10"},
        {"12025-03-10", nullptr},
        {"-2025-03-10", nullptr},
        {"2025-02-29", nullptr},
        {"10/03/2025", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
        {true, nullptr},
        {2025.5, nullptr},
    };
    for (const auto& c : cases) {
        const auto got = mw::dateInputText(c.in);
        if (c.out) {
            // The fallback text makes a missing result show up as a plain mismatch, without
            // reading an empty value.
            EXPECT_EQ(got.value_or("(none)"), c.out) << c.in.dump();
        } else {
            EXPECT_FALSE(got.has_value()) << c.in.dump() << " gave " << got.value_or("");
        }
    }
}

}  // namespace
