/*
 * Drives the settings, custom field and custom value routes through real requests and checks both
 * the answers and the rows left behind. Each test starts from a shop made in SetUp, sends requests
 * with the owner's token or that of a user with fewer permissions, and compares what comes back
 * with a later read. Refused requests are paired with a check that nothing from them was stored.
 * Custom fields are defined first and values are then sent under the keys the field route made
 * from their labels. Rows of a second shop go straight into the database, to show that they stay
 * out of reach.
 */
#include "core/api/settings/CustomFieldController.h"
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using mw::Json;

namespace {

// Shared base for the route tests. The helpers send their requests as the owner, so a test about
// permissions has to call the routes itself with another token. Rows inserted by hand use
// tenant_id 1 for the shop that SetUp creates.
class AppSettingsRoutes : public mwtest::ApiFixture {
  protected:
    void SetUp() override {
        ApiFixture::SetUp();
        owner = setupShop();
    }

    // Reads the settings back with a fresh GET, so a comparison with the PUT reply shows that the
    // reply matches what was stored.
    Json settings() { return call("GET", "/app-settings", {}, owner)["data"]; }
    // Takes the bare map and wraps it under "values", the form the route demands. Tests of a
    // malformed body bypass this helper, because it cannot leave the wrapper out.
    Json putSettings(const Json& values) {
        return call("PUT", "/app-settings", Json{{"values", values}}, owner);
    }

    // Returns the created field as the route reports it, including the id and the key that later
    // requests need.
    Json field(const Json& body) { return call("POST", "/custom-fields", body, owner)["data"]; }

    // A second shop in the same file, to show that nothing of it is reachable.
    std::int64_t otherShop() { return db->insert("tenants", Json{{"name", "Other Shop"}}); }

    // Token sent with the requests; it is filled by SetUp and is not valid before that.
    std::string owner;
};

// The second PUT works on what the first one left: of three stored keys, backup.copy_dir and
// shop.tax_number are deleted, printer.port survives unsent and backup.auto is added, which leaves
// two.
TEST_F(AppSettingsRoutes, WritesDeletesAndKeepsUnsentKeys) {
    putSettings(
        Json{{"backup.copy_dir", "/mnt/usb"}, {"printer.port", "9100"}, {"shop.tax_number", "NTN-1"}});
    // "1" is stored, the empty text and a value of blanks delete, unsent keys stay.
    Json reply = putSettings(Json{{"backup.auto", "1"}, {"backup.copy_dir", ""}, {"shop.tax_number", "   "}});
    EXPECT_EQ(reply["data"], (Json{{"backup.auto", "1"}, {"printer.port", "9100"}}));
    EXPECT_EQ(settings(), reply["data"]);

    // Values that are not texts are stored in their text form.
    putSettings(Json{{"printer.cut", true},
                     {"kitchen.port", 9100},
                     {"loyalty.point_value", 0.5},
                     {"printer.drawer", nullptr}});
    // Four values were sent but only three arrive: null counts as no value, so printer.drawer gets
    // no row at all instead of the text "null".
    Json stored = settings();
    EXPECT_EQ(stored["printer.cut"], "true");
    EXPECT_EQ(stored["kitchen.port"], "9100");
    EXPECT_EQ(stored["loyalty.point_value"], "0.5");
    EXPECT_FALSE(stored.contains("printer.drawer"));

    // Keys of other routes are listed too.
    db->execute(
        "INSERT INTO app_settings (tenant_id, key, value) VALUES (1, 'role.2.discount_percent', '15')");
    EXPECT_EQ(settings()["role.2.discount_percent"], "15");
    // Another shop's settings are not listed.
    const auto other = otherShop();
    // The other shop uses the same key with the opposite value, "0" against "1". A query that
    // forgot the tenant would therefore show up as a wrong value and not just as an extra key.
    db->execute("INSERT INTO app_settings (tenant_id, key, value) VALUES (?, 'backup.auto', '0')",
                Json::array({other}));
    EXPECT_EQ(settings()["backup.auto"], "1");
}

TEST_F(AppSettingsRoutes, RefusesBadKeysLongValuesAndNonMapsWithoutWritingAnything) {
    putSettings(Json{{"backup.auto", "1"}});
    // 200 characters is the longest value taken; the table below sends 201 to show that the next
    // length is refused.
    const std::string exactly200(200, 'x');
    putSettings(Json{{"printer.name", exactly200}});
    EXPECT_EQ(settings()["printer.name"], exactly200);
    // Two-byte characters count once each.
    std::string accented;
    // Gives 200 characters in 400 bytes, so a limit that counted bytes would refuse it. The table
    // reuses the text with one more letter, which makes 201 characters.
    for (int i = 0; i < 200; ++i)
        accented += "é";
    putSettings(Json{{"printer.host", accented}});

    struct Case {
        Json body;
        std::string message;
    };
    // Each map with a bad entry also holds a.b, a valid one, so that a partial write can be
    // detected afterwards. The bad keys differ from a valid key in one respect each: a capital, no
    // dot, a second dot, a trailing line break or a leading underscore. The last three bodies have
    // an array, a text or nothing where the map belongs.
    const std::vector<Case> cases = {
        {Json{{"values", Json{{"a.b", "early"}, {"Backup.auto", "1"}}}}, "Unknown setting \"Backup.auto\"."},
        {Json{{"values", Json{{"a.b", "early"}, {"backup", "1"}}}}, "Unknown setting \"backup\"."},
        {Json{{"values", Json{{"a.b", "early"}, {"role.2.discount_percent", "5"}}}},
         "Unknown setting \"role.2.discount_percent\"."},
        {Json{{"values", Json{{"a.b", "early"}, {"printer.port.x", "1"}}}},
         "Unknown setting \"printer.port.x\"."},
        {Json{{"values", Json{{"a.b", "early"}, {"backup.auto\n", "1"}}}},
         "Unknown setting \"backup.auto\n\"."},
        {Json{{"values", Json{{"a.b", "early"}, {"_a.b", "1"}}}}, "Unknown setting \"_a.b\"."},
        {Json{{"values", Json{{"a.b", "early"}, {"backup.auto", std::string(201, 'x')}}}},
         "The setting \"backup.auto\" is too long."},
        {Json{{"values", Json{{"a.b", "early"}, {"backup.auto", accented + "e"}}}},
         "The setting \"backup.auto\" is too long."},
        {Json{{"values", Json::array({"backup.auto"})}}, "Send the settings as values."},
        {Json{{"values", "backup.auto=1"}}, "Send the settings as values."},
        {Json::object(), "Send the settings as values."},
    };
    for (const auto& c : cases) {
        auto e = refusal("PUT", "/app-settings", c.body, owner);
        EXPECT_EQ(e.status, 422) << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.body.dump();
    }
    // The valid entries before the refused one were not stored either.
    Json stored = settings();
    // a.b would pass if sent alone, so its absence shows that one bad entry refuses the whole
    // request. backup.auto keeps the "1" from the start of the test.
    EXPECT_FALSE(stored.contains("a.b"));
    EXPECT_EQ(stored["backup.auto"], "1");

    // The key is judged by its form and not looked up in a fixed list: this one is used nowhere
    // else, yet its inner underscore and its digit are accepted.
    EXPECT_EQ(putSettings(Json{{"a_b.c9", "ok"}})["data"]["a_b.c9"], "ok");
}

// Covers settings that are read as numbers. Each has its own range, and two of them take 0 or a
// number from a small minimum upwards, with a gap between.
TEST_F(AppSettingsRoutes, NumberSettingsOutsideTheirRangeAreRefused) {
    struct Case {
        const char* key;
        const char* value;
        bool taken;
    };
    // The rows sit on and just beyond the limits: 100 is taken and 100.01 refused; for
    // loyalty.earn_per 0 and 0.01 are taken, but 0.000001 falls in the gap. A decimal comma is
    // accepted here, unlike in custom number fields. "nan" matters because a NaN compares false
    // with both limits, so a check for too small or too large alone would let it through.
    const Case cases[] = {
        {"sales.service_percent", "0", true},      {"sales.service_percent", "12,5", true},
        {"sales.service_percent", "100", true},    {"sales.service_percent", "100.01", false},
        {"sales.service_percent", "1e300", false}, {"sales.service_percent", "-1", false},
        {"sales.service_percent", "ten", false},   {"sales.service_percent", "nan", false},
        {"sales.cash_rounding", "0.05", true},     {"sales.cash_rounding", "5", true},
        {"sales.cash_rounding", "1.0", true},      {"sales.cash_rounding", "-0.05", false},
        {"sales.cash_rounding", "1e12", false},    {"loyalty.earn_per", "10", true},
        {"loyalty.earn_per", "0", true},           {"loyalty.earn_per", "0.01", true},
        {"loyalty.earn_per", "0.000001", false},   {"loyalty.earn_per", "-10", false},
        {"loyalty.earn_per", "1e9", false},        {"loyalty.point_value", "0.01", true},
        {"loyalty.point_value", "0", true},        {"loyalty.point_value", "0.015", true},
        {"loyalty.point_value", "1e-300", false},  {"loyalty.point_value", "1e300", false},
    };
    // Wording of the refusal for each key. It is read with at(), which throws on a missing key, so
    // a new refused case for another setting needs an entry here as well.
    const std::map<std::string, std::string> ranges = {
        {"sales.service_percent", "a number between 0 and 100"},
        {"sales.cash_rounding", "a number between 0 and 1000"},
        {"loyalty.earn_per", "0 or a number between 0.01 and 1000000"},
        {"loyalty.point_value", "0 or a number between 0.0001 and 1000000"},
    };
    for (const Case& c : cases) {
        const Json body{{"values", Json{{c.key, c.value}}}};
        if (c.taken) {
            // The text is stored as typed and not rewritten from the parsed number: "12,5" comes
            // back with its comma and "1.0" keeps its zero.
            EXPECT_EQ(putSettings(body["values"])["data"][c.key], c.value) << c.key;
            continue;
        }
        const auto e = refusal("PUT", "/app-settings", body, owner);
        EXPECT_EQ(e.status, 422) << c.key << c.value;
        EXPECT_EQ(e.message, "The setting \"" + std::string(c.key) + "\" must be " + ranges.at(c.key) + ".");
    }
    // The empty text still deletes.
    EXPECT_FALSE(putSettings(Json{{"loyalty.earn_per", ""}})["data"].contains("loyalty.earn_per"));
}

TEST_F(AppSettingsRoutes, PrinterPortsAreWholeNumbersFrom1To65535) {
    // Sets one port as text and one as a number. Both must still be there after the refusals
    // below.
    putSettings(Json{{"printer.port", "9100"}, {"kitchen.port", 9101}});
    // Covers just above and just below the range, a negative number, a fraction and "91OO", which
    // has letters in place of the zeros. A parser that stopped at the first non-digit would read
    // that as 91, a valid port.
    for (const Json& port : {Json("70000"), Json(65536), Json("0"), Json(-1), Json("91OO"), Json(9100.5)}) {
        for (const char* key : {"printer.port", "kitchen.port"}) {
            // backup.auto is valid and travels with every bad port; its absence after the loops
            // shows that no part of these requests was kept.
            auto e = refusal("PUT", "/app-settings",
                             Json{{"values", Json{{"backup.auto", "1"}, {key, port}}}}, owner);
            EXPECT_EQ(e.status, 422) << key << " " << port.dump();
            EXPECT_EQ(e.message, std::string("The setting \"") + key + "\" must be a port from 1 to 65535.");
        }
    }
    Json stored = settings();
    EXPECT_EQ(stored["printer.port"], "9100");
    EXPECT_EQ(stored["kitchen.port"], "9101");
    EXPECT_FALSE(stored.contains("backup.auto"));

    // Both ends of the range are themselves allowed, sent once as text and once as a number.
    stored = putSettings(Json{{"printer.port", "1"}, {"kitchen.port", 65535}})["data"];
    EXPECT_EQ(stored["printer.port"], "1");
    EXPECT_EQ(stored["kitchen.port"], "65535");
    // Clearing a port goes back to the printer's default.
    EXPECT_FALSE(putSettings(Json{{"printer.port", ""}})["data"].contains("printer.port"));
}

TEST_F(AppSettingsRoutes, ReadingNeedsSignInAndWritingNeedsTheSettingsPermission) {
    // This user is signed in but lacks settings.edit, which separates the 401 of a missing token
    // from the 403 of a missing permission. The refused bodies are well formed, so the permission
    // is what stops them.
    const std::string cashier = userWith(owner, "cashier", Json::array({"pos.sell"}));
    EXPECT_EQ(refusal("GET", "/app-settings").status, 401);
    EXPECT_NO_THROW(call("GET", "/app-settings", {}, cashier));
    EXPECT_EQ(refusal("PUT", "/app-settings", Json{{"values", Json{{"a.b", "1"}}}}, cashier).status, 403);
    EXPECT_EQ(
        refusal("POST", "/custom-fields", Json{{"entity", "product"}, {"label", "Brand"}}, cashier).status,
        403);
    // settings.edit is this user's only permission, so it is enough for writing without being the
    // owner.
    const std::string editor = userWith(owner, "editor", Json::array({"settings.edit"}));
    EXPECT_NO_THROW(call("PUT", "/app-settings", Json{{"values", Json{{"a.b", "1"}}}}, editor));
}

// A label is lowercased, each run of characters outside a to z and 0 to 9 becomes one underscore,
// and underscores at the ends are dropped. "Shelf / aisle" has a run of three and gives
// shelf_aisle. The result is cut at 40 characters, and a label that leaves nothing gives "field",
// so a key is not empty.
TEST(FieldKeySlug, FollowsTheKeyAlphabet) {
    struct Case {
        std::string label, key;
    };
    const std::vector<Case> cases = {
        {"Brand", "brand"},
        {"Shelf / aisle", "shelf_aisle"},
        {"Café Name", "caf_name"},
        {"  --Warranty (months)--  ", "warranty_months"},
        {"%%%", "field"},
        {"", "field"},
        {std::string(80, 'A'), std::string(40, 'a')},
        {"Tax 2 rate", "tax_2_rate"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mw::fieldKeySlug(c.label), c.key) << c.label;
}

TEST_F(AppSettingsRoutes, FieldsGetUniqueKeysPositionsAndCleanOptions) {
    // Three inputs are normalized here: the label loses its blanks, on_receipt "1" becomes a real
    // true, and the missing required becomes false. The request names the type field_type, but the
    // answer calls it type.
    Json brand =
        field(Json{{"entity", "product"}, {"label", " Brand "}, {"field_type", "text"}, {"on_receipt", "1"}});
    EXPECT_EQ(brand, (Json{{"id", brand["id"]},
                           {"entity", "product"},
                           {"key", "brand"},
                           {"label", "Brand"},
                           {"type", "text"},
                           {"options", Json::array()},
                           {"required", false},
                           {"on_receipt", true},
                           {"sort_order", 1}}));
    // The same label in the same entity is not refused; the key gets a number appended. Keys have
    // to differ because values are sent and stored under them.
    Json brand2 = field(Json{{"entity", "product"}, {"label", "Brand"}, {"field_type", "text"}});
    EXPECT_EQ(brand2["key"], "brand_2");
    // Another entity has keys of its own; positions count over every entity.
    field(Json{{"entity", "product"}, {"label", "Shelf"}, {"field_type", "text"}});
    Json supplierBrand = field(Json{{"entity", "supplier"}, {"label", "Brand"}, {"field_type", "text"}});
    EXPECT_EQ(supplierBrand["key"], "brand");
    // Brand, the second Brand and Shelf took positions 1 to 3 under product, so the first supplier
    // field gets 4 and not 1.
    EXPECT_EQ(supplierBrand["sort_order"], 4);

    // After brand is deleted a third Brand gets its key again; the position still counts it.
    EXPECT_EQ(call("DELETE", "/custom-fields/" + std::to_string(brand["id"].get<int>()), {}, owner),
              (Json{{"message", "Field removed."}}));
    Json brand3 = field(Json{{"entity", "product"}, {"label", "Brand"}, {"field_type", "text"}});
    EXPECT_EQ(brand3["key"], "brand");
    // Positions 1 to 4 were given out, and the deleted field's 1 is not reused. The new field
    // reuses the key of the first Brand but goes to the end of the order.
    EXPECT_EQ(brand3["sort_order"], 5);

    // Options are trimmed, empty ones dropped and the number 3 turned into text, while the
    // repeated "A" stays. Five entries go in and four come out, in the order sent.
    Json choice = field(Json{{"entity", "customer"},
                             {"label", "Customer type"},
                             {"field_type", "choice"},
                             {"options", Json::array({"  A ", "", "B", 3, "A"})},
                             {"required", true}});
    EXPECT_EQ(choice["options"], (Json{"A", "B", "3", "A"}));
    EXPECT_EQ(choice["required"], true);
    // The column holds the cleaned list as JSON text, so code that reads it directly has to parse
    // it.
    EXPECT_EQ(db->scalar("SELECT options FROM custom_fields WHERE id = ?", Json::array({choice["id"]})),
              "[\"A\",\"B\",\"3\",\"A\"]");

    // Listing: live fields by entity, position, id; the entity filter is not checked.
    Json all = call("GET", "/custom-fields", {}, owner)["data"];
    std::vector<std::string> keys;
    for (const auto& f : all)
        keys.push_back(f["entity"].get<std::string>() + ":" + f["key"].get<std::string>());
    // The customer field was made last but leads, because the entity name sorts first. Within
    // product the order is by position, 2, 3, 5, which puts the newer Brand after Shelf.
    EXPECT_EQ(keys, (std::vector<std::string>{"customer:customer_type", "product:brand_2", "product:shelf",
                                              "product:brand", "supplier:brand"}));
    EXPECT_EQ(call("GET", "/custom-fields?entity=supplier", {}, owner)["data"].size(), 1u);
    EXPECT_EQ(call("GET", "/custom-fields?entity=vendor", {}, owner)["data"], Json::array());
    // An empty filter means no filter and returns all five live fields, whereas an unknown entity
    // above gives an empty list and no error.
    EXPECT_EQ(call("GET", "/custom-fields?entity=", {}, owner)["data"].size(), 5u);
}

TEST_F(AppSettingsRoutes, FieldUpdateRewritesEverythingButEntityKeyAndPosition) {
    Json f = field(Json{{"entity", "product"},
                        {"label", "Grade"},
                        {"field_type", "choice"},
                        {"options", Json::array({"A", "B"})},
                        {"required", true},
                        {"on_receipt", true}});
    const std::string path = "/custom-fields/" + std::to_string(f["id"].get<int>());
    // The update replaces the field instead of merging: required and on_receipt are not sent and
    // fall back to false, and the options go away with the choice type. The key remains grade
    // under the new label, so values stored under it keep their name.
    Json updated = call("PUT", path, Json{{"label", "Quality"}, {"field_type", "text"}}, owner)["data"];
    EXPECT_EQ(updated, (Json{{"id", f["id"]},
                             {"entity", "product"},
                             {"key", "grade"},
                             {"label", "Quality"},
                             {"type", "text"},
                             {"options", Json::array()},
                             {"required", false},
                             {"on_receipt", false},
                             {"sort_order", 1}}));

    struct Case {
        std::string method, path;
        Json body;
        int status;
        std::string message;
    };
    const auto other = otherShop();
    // Inserted directly, since the owner's requests can only create fields in the owner's shop.
    // The routes must answer for it exactly as for an id that does not exist, which reveals
    // nothing about the other shop.
    const auto foreign =
        db->insert("custom_fields",
                   Json{{"tenant_id", other}, {"entity", "product"}, {"field_key", "x"}, {"label", "X"}});
    const std::string foreignPath = "/custom-fields/" + std::to_string(foreign);
    const Json ok{{"label", "L"}, {"field_type", "text"}};
    // Options are cleaned before they are counted, so a list of an empty text, blanks and null is
    // refused like a missing one. A JSON object is refused where a text or a list is expected. The
    // label limit is 80 characters, tested with 81. An id that is not a number gives 404 and not
    // 422.
    const std::vector<Case> cases = {
        {"POST", "/custom-fields", Json{{"entity", "product"}, {"label", "Kind"}, {"field_type", "choice"}},
         422, "Add at least one choice for a choice field."},
        {"POST", "/custom-fields",
         Json{{"entity", "product"},
              {"label", "Kind"},
              {"field_type", "choice"},
              {"options", Json::array({"", "  ", nullptr})}},
         422, "Add at least one choice for a choice field."},
        {"PUT", path, Json{{"label", "Kind"}, {"field_type", "choice"}}, 422,
         "Add at least one choice for a choice field."},
        {"POST", "/custom-fields", Json{{"entity", "vendor"}, {"label", "Kind"}, {"field_type", "text"}}, 422,
         "The selected entity is invalid."},
        {"POST", "/custom-fields",
         Json{{"entity", "product"}, {"label", Json{{"a", 1}}}, {"field_type", "text"}}, 422,
         "The label field must be a string."},
        {"POST", "/custom-fields",
         Json{{"entity", "product"}, {"label", "K"}, {"field_type", "text"}, {"options", Json{{"a", "b"}}}},
         422, "The options field must be an array."},
        {"POST", "/custom-fields",
         Json{{"entity", "product"}, {"label", std::string(81, 'a')}, {"field_type", "text"}}, 422,
         "The label field must not be greater than 80 characters."},
        {"PUT", "/custom-fields/999", ok, 404, "No such field."},
        {"PUT", "/custom-fields/abc", ok, 404, "No such field."},
        {"PUT", foreignPath, ok, 404, "No such field."},
        {"DELETE", foreignPath, Json::object(), 404, "No such field."},
    };
    for (const auto& c : cases) {
        auto e = refusal(c.method, c.path, c.body, owner);
        EXPECT_EQ(e.status, c.status) << c.method << " " << c.path << " " << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.method << " " << c.path << " " << c.body.dump();
    }
    EXPECT_EQ(db->scalar("SELECT label FROM custom_fields WHERE id = ?", Json::array({foreign})), "X");
    // Only the field made at the top counts for this shop, so none of the refused POST requests
    // left a row.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM custom_fields WHERE tenant_id = 1"), 1);

    call("DELETE", path, {}, owner);
    // Once removed, a field is treated as unknown: a second DELETE does not succeed quietly, and a
    // PUT cannot bring it back.
    EXPECT_EQ(refusal("DELETE", path, {}, owner).message, "No such field.");
    EXPECT_EQ(refusal("PUT", path, ok, owner).message, "No such field.");
}

// Adds a product, a customer and one product field of each type to the shop. Their keys follow
// from the labels: weight, packed_on, halal, note and grade. The customer has no fields until a
// test adds one.
class CustomValueRoutes : public AppSettingsRoutes {
  protected:
    void SetUp() override {
        // Has to run first, because the inserts need the database and field() needs the owner's
        // token.
        AppSettingsRoutes::SetUp();
        product = db->insert("products", Json{{"tenant_id", 1}, {"name", "Tea"}});
        customer = db->insert("customers", Json{{"tenant_id", 1}, {"name", "Ann"}});
        for (const auto& [label, type] : std::vector<std::pair<std::string, std::string>>{
                 {"Weight", "number"}, {"Packed on", "date"}, {"Halal", "yesno"}, {"Note", "text"}}) {
            field(Json{{"entity", "product"}, {"label", label}, {"field_type", type}});
        }
        field(Json{{"entity", "product"},
                   {"label", "Grade"},
                   {"field_type", "choice"},
                   {"options", Json::array({"A", "B"})}});
    }
    std::string productPath() const { return "/custom-values/product/" + std::to_string(product); }
    // An empty token means the owner, so this helper cannot send a request without sign-in.
    Json putValues(const Json& values, const std::string& token = "") {
        return call("PUT", productPath(), Json{{"values", values}}, token.empty() ? owner : token)["data"];
    }
    std::int64_t product = 0, customer = 0;
};

TEST_F(CustomValueRoutes, ValuesAreCheckedAndStoredByType) {
    struct Case {
        std::string key;
        Json value;
        Json stored;  // null: no stored value
    };
    // The rows run in order against one product, and later rows overwrite earlier ones, so the
    // order decides what the check after the loop finds. Whatever the type, the stored value is
    // text: the number 7 becomes "7". A yesno field takes words, booleans and numbers and stores
    // "1" or "0"; "maybe" is not refused but becomes "0", and only the empty text clears the
    // field.
    const std::vector<Case> cases = {
        {"weight", "12", "12"},
        {"weight", "-0.25", "-0.25"},
        {"weight", 7, "7"},
        {"packed_on", "2024-03-05", "2024-03-05"},
        {"halal", "Yes", "1"},
        {"halal", "TRUE", "1"},
        {"halal", true, "1"},
        {"halal", 1, "1"},
        {"halal", "no", "0"},
        {"halal", "maybe", "0"},
        {"halal", "", nullptr},
        {"grade", "B", "B"},
        {"note", std::string(500, 'n'), std::string(500, 'n')},
        {"note", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        Json data = putValues(Json{{c.key, c.value}});
        if (c.stored.is_null()) {
            EXPECT_FALSE(data.contains(c.key)) << c.key << " " << c.value.dump();
        } else {
            EXPECT_EQ(data[c.key], c.stored) << c.key << " " << c.value.dump();
        }
    }
    // Keys that name no field are ignored; fields left out keep their values.
    Json data = putValues(Json{{"colour", "red"}, {"weight", "3"}});
    // weight was just set to "3"; packed_on and grade keep their last values from the table. halal
    // and note are missing because their last rows cleared them.
    EXPECT_EQ(data, (Json{{"weight", "3"}, {"packed_on", "2024-03-05"}, {"grade", "B"}}));
    EXPECT_EQ(call("GET", productPath(), {}, owner)["data"], data);
}

TEST_F(CustomValueRoutes, RefusedValuesWriteNothingAndNameEachField) {
    // Known starting values; the read after the refusals must find exactly these two.
    putValues(Json{{"weight", "1"}, {"grade", "A"}});
    struct Case {
        Json values;
        std::string message;
    };
    // Messages name the field by its label, not its key. "1e999" is written like a number but is
    // too large for a double. Choices are compared with case, so "a" does not match the option
    // "A", and a text may have 500 characters but not 501.
    const std::vector<Case> cases = {
        {Json{{"weight", "1,5"}}, "The Weight must be a number."},
        {Json{{"weight", "nan"}}, "The Weight must be a number."},
        {Json{{"weight", "1e999"}}, "The Weight must be a number."},
        {Json{{"packed_on", "someday"}}, "The Packed on must be a valid date."},
        {Json{{"grade", "a"}}, "The selected Grade is invalid."},
        {Json{{"note", std::string(501, 'n')}}, "The Note may not be greater than 500 characters."},
    };
    for (const auto& c : cases) {
        auto e = refusal("PUT", productPath(), Json{{"values", c.values}}, owner);
        EXPECT_EQ(e.status, 422) << c.values.dump();
        EXPECT_EQ(e.message, c.message) << c.values.dump();
    }
    // Several failures: the first message, every failing key, and the valid entry not stored.
    auto e = refusal("PUT", productPath(),
                     Json{{"values", Json{{"grade", "Z"}, {"weight", "x"}, {"note", "fine"}}}}, owner);
    // grade is sent first, yet the message is about Weight: failures follow the order of the
    // fields, where Weight was created first. errors is keyed by field key and holds a list of
    // messages for each.
    EXPECT_EQ(e.message, "The Weight must be a number.");
    EXPECT_EQ(e.errors, (Json{{"weight", {"The Weight must be a number."}},
                              {"grade", {"The selected Grade is invalid."}}}));
    EXPECT_EQ(call("GET", productPath(), {}, owner)["data"], (Json{{"weight", "1"}, {"grade", "A"}}));

    // A required field must be sent; once sent it is written with the rest.
    const auto req =
        field(Json{{"entity", "product"}, {"label", "Origin"}, {"field_type", "text"}, {"required", true}});
    // weight is valid on its own, but a required field that is absent from the request refuses
    // everything. This applies to a product that already had values before the field was made.
    e = refusal("PUT", productPath(), Json{{"values", Json{{"weight", "2"}}}}, owner);
    EXPECT_EQ(e.message, "The Origin field is required.");
    EXPECT_EQ(e.errors, (Json{{"origin", {"The Origin field is required."}}}));
    EXPECT_EQ(putValues(Json{{"weight", "2"}, {"origin", "PK"}})["origin"], "PK");

    // The null entry stands for a body without "values". A list, a text and a missing map all get
    // the same message.
    for (const auto& bad : {Json::array({"weight"}), Json("weight=1"), Json()}) {
        Json body = bad.is_null() ? Json::object() : Json{{"values", bad}};
        EXPECT_EQ(refusal("PUT", productPath(), body, owner).message, "Send the field values.") << bad.dump();
    }
}

TEST_F(CustomValueRoutes, RecordsAndPermissionsAreChecked) {
    const auto other = otherShop();
    const auto foreignProduct = db->insert("products", Json{{"tenant_id", other}, {"name", "Not ours"}});
    // Marked as deleted but belonging to this shop. The GET further down answers with an empty map
    // and not 404, so reading does not depend on is_deleted.
    const auto deleted = db->insert("products", Json{{"tenant_id", 1}, {"name", "Gone"}, {"is_deleted", 1}});
    struct Case {
        std::string path;
        int status;
        std::string message;
    };
    // Sent as the owner, who passes the permission check, so these reach the checks on the record.
    // Another shop's product gets the same answer as an id that does not exist; an unknown entity
    // has a message of its own.
    const std::vector<Case> cases = {
        {"/custom-values/product/abc", 404, "No such record."},
        {"/custom-values/product/99999", 404, "No such record."},
        {"/custom-values/product/" + std::to_string(foreignProduct), 404, "No such record."},
        {"/custom-values/vendor/" + std::to_string(product), 404, "Unknown record type."},
    };
    for (const auto& c : cases) {
        for (const std::string method : {"GET", "PUT"}) {
            auto e = refusal(method, c.path, Json{{"values", Json::object()}}, owner);
            EXPECT_EQ(e.status, c.status) << method << " " << c.path;
            EXPECT_EQ(e.message, c.message) << method << " " << c.path;
        }
    }
    // A deleted record still holds its values.
    EXPECT_EQ(call("GET", "/custom-values/product/" + std::to_string(deleted), {}, owner)["data"],
              Json::object());

    // Without this field the key tier would name nothing and be ignored, and the clerk's write
    // would store no value.
    field(Json{{"entity", "customer"}, {"label", "Tier"}, {"field_type", "text"}});
    const std::string customerPath = "/custom-values/customer/" + std::to_string(customer);
    const std::string clerk = userWith(owner, "clerk", Json::array({"customers.edit"}));
    EXPECT_EQ(call("PUT", customerPath, Json{{"values", Json{{"tier", "Gold"}}}}, clerk)["data"],
              (Json{{"tier", "Gold"}}));
    // The permission depends on the entity in the path: customers.edit let the same user write to
    // a customer just before, but a product needs catalog.edit, which the stock user below has.
    auto e = refusal("PUT", productPath(), Json{{"values", Json{{"weight", "1"}}}}, clerk);
    EXPECT_EQ(e.status, 403);
    EXPECT_EQ(e.message, "This action is unauthorized.");
    // The permission comes first: an unknown entity is tested against the catalogue's.
    EXPECT_EQ(refusal("PUT", "/custom-values/vendor/1", Json{{"values", Json::object()}}, clerk).status, 403);
    // Reading needs only sign-in.
    EXPECT_EQ(call("GET", customerPath, {}, clerk)["data"], (Json{{"tier", "Gold"}}));
    const std::string stock = userWith(owner, "stock", Json::array({"catalog.edit"}));
    EXPECT_EQ(putValues(Json{{"note", "ok"}}, stock)["note"], "ok");
}

}  // namespace
