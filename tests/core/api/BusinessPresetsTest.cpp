// The built-in business presets, units and features, and seeding a preset into a shop.
#include "core/api/settings/BusinessPresets.h"
#include "core/db/OpenDb.h"
#include "core/values/Numbers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using mw::Json;
using Names = std::vector<std::string>;

// Scans the table in order and compares names exactly, case included. The pointer refers into the
// table itself, and null means that no unit has that name, so callers assert it before they read
// through it.
const mw::UnitDefinition* unitNamed(const std::string& name) {
    for (const auto& u : mw::unitDefinitions()) {
        if (u.name == name) {
            return &u;
        }
    }
    return nullptr;
}

// Builds the reply that seedPreset gives: how many rows it added, not how many the shop now holds.
// The arguments are all plain ints and run units, categories, fields, while the Shape table below
// lists categories first: its grocery row 21, 32, 8 is counts(32, 21, 8) here.
Json counts(int units, int categories, int fields) {
    return Json{{"units", units}, {"categories", categories}, {"fields", fields}};
}

// A plain shop database with one shop in it, and a second shop beside it.
class SeedPreset : public ::testing::Test {
  protected:
    // Two shops share one database, so a query or lookup in the seeding that forgot the tenant
    // would show up as rows found or written in the wrong shop.
    void SetUp() override {
        db = mw::openShopDb((dir / "shop.sqlite").string(), "");
        tenant = db->insert("tenants", Json{{"name", "Corner Shop"}});
        otherTenant = db->insert("tenants", Json{{"name", "Other Shop"}});
    }

    // Seeds the first shop in a transaction of its own and passes no language, so the default one
    // applies. Tests that need the other shop, a language or a failing transaction call
    // mw::seedPreset directly.
    Json seed(const std::string& key) {
        return db->transaction([&] { return mw::seedPreset(*db, tenant, key, kNow); });
    }

    // A count over this shop's rows where the query names the shop ("?"), over all rows otherwise.
    std::int64_t count(const std::string& sql) {
        // The tenant is bound once, so a query given to this helper may hold at most one
        // placeholder.
        const bool perShop = sql.find('?') != std::string::npos;
        return mw::toInt(db->scalar(sql, perShop ? Json::array({tenant}) : Json::array()));
    }

    std::int64_t unitId(const std::string& name) {
        // Deleted units are left out, because a shop can hold a deleted and a live unit of the
        // same name, as the "Bottle" rows below show.
        return mw::toInt(db->scalar("SELECT id FROM uoms WHERE tenant_id = ? AND name = ? AND is_deleted = 0",
                                    Json::array({tenant, name})));
    }

    // Goes from the name to the live unit's id and from there to its metadata row. The result is
    // null when the unit has no such row, which several tests check for.
    Json metaOf(const std::string& name) {
        return db->selectOne("SELECT * FROM uom_meta WHERE uom_id = ?", Json::array({unitId(name)}));
    }

    // A fixed time, so that the stamps written by the seeding can be compared exactly.
    static constexpr const char* kNow = "2026-01-15 09:30:00";
    // Declared before db on purpose: members are destroyed in reverse order, so the database is
    // closed before its directory object goes.
    mwtest::TempDir dir;
    std::unique_ptr<mw::Db> db;
    std::int64_t tenant = 0;
    std::int64_t otherTenant = 0;
};

TEST(BusinessPresets, TablesHoldTheirRowsInOrder) {
    // These sizes are asserted rather than expected, since the code below calls front() and back()
    // and indexes the presets up to 13, which would be undefined on a shorter list.
    ASSERT_EQ(mw::capabilities().size(), 16u);
    ASSERT_EQ(mw::unitDefinitions().size(), 47u);
    ASSERT_EQ(mw::businessPresets().size(), 14u);

    const auto& first = mw::capabilities().front();
    EXPECT_EQ(first.key, "promotions");
    EXPECT_EQ(first.label, "Promotions");
    EXPECT_EQ(first.description, "Automatic discounts: percent off, amount off, buy X get Y.");
    EXPECT_EQ(first.group, "selling");
    const auto& last = mw::capabilities().back();
    EXPECT_EQ(last.key, "kitchen_tickets");
    EXPECT_EQ(last.label, "Kitchen tickets");
    EXPECT_EQ(last.group, "kitchen");
    EXPECT_EQ(mw::featureKeys().size(), 16u);
    EXPECT_EQ(mw::featureKeys().count("core"), 0u);

    struct Unit {
        std::string name, abbreviation, group;
        std::optional<std::string> base;
        double factor;
    };
    // The factor says how many base units make one of this unit: a half dozen is 6 pieces, a
    // quarter kilo 250 grams, an inch 0.0254 metres. A unit without a base is itself the base of
    // its group and has factor 1.
    for (const Unit& e : std::vector<Unit>{{"Piece", "pc", "count", std::nullopt, 1},
                                           {"Half dozen", "½ doz", "count", "Piece", 6},
                                           {"Quarter kilo", "¼ kg", "weight", "Gram", 250},
                                           {"Tola", "tola", "weight", "Gram", 11.6638},
                                           {"Litre", "L", "volume", "Millilitre", 1000},
                                           {"Inch", "in", "length", "Metre", 0.0254},
                                           {"Pot", "pot", "portion", std::nullopt, 1}}) {
        SCOPED_TRACE(e.name);
        const auto* u = unitNamed(e.name);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->abbreviation, e.abbreviation);
        EXPECT_EQ(u->group, e.group);
        EXPECT_EQ(u->baseName, e.base);
        // Compared without a tolerance: both sides come from the same decimal literal, so they are
        // the same double. A factor worked out by arithmetic could differ in its last bit and fail
        // here.
        EXPECT_EQ(u->factor, e.factor);
    }
    EXPECT_EQ(mw::unitDefinitions().back().name, "Pot");

    // Key, then the numbers of categories, units, fields and features.
    struct Shape {
        std::string key;
        std::size_t categories, units, fields, modules;
    };
    // The rows stand in the order of businessPresets(), because the loop pairs them by index.
    // Moving a preset in the built-in list means moving its row here.
    const std::vector<Shape> shapes = {
        {"grocery", 21, 32, 8, 8},    {"restaurant", 16, 22, 7, 9},  {"food_vendor", 7, 18, 2, 3},
        {"general", 12, 19, 4, 8},    {"supermarket", 20, 25, 5, 8}, {"bakery", 9, 12, 3, 5},
        {"cafe", 9, 12, 2, 8},        {"pharmacy", 10, 9, 5, 5},     {"clothing", 8, 7, 5, 7},
        {"electronics", 10, 6, 5, 8}, {"hardware", 9, 13, 4, 6},     {"bookstore", 8, 7, 3, 5},
        {"salon", 8, 6, 3, 4},        {"wholesale", 7, 21, 4, 5},
    };
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const auto& p = mw::businessPresets()[i];
        SCOPED_TRACE(shapes[i].key);
        EXPECT_EQ(p.key, shapes[i].key);
        EXPECT_EQ(p.categories.size(), shapes[i].categories);
        EXPECT_EQ(p.units.size(), shapes[i].units);
        EXPECT_EQ(p.fields.size(), shapes[i].fields);
        EXPECT_EQ(p.modules.size(), shapes[i].modules);
        // Stops the test before front() is called on an empty list.
        ASSERT_FALSE(p.units.empty());
        EXPECT_EQ(p.units.front(), "Piece");
        // A preset lists its units by name only; abbreviation, group, base and factor come from
        // the unit table. A misspelt name would therefore have nothing to take them from.
        for (const auto& unit : p.units) {
            EXPECT_NE(unitNamed(unit), nullptr) << unit;
        }
        // The same holds for features: each module a preset switches on has to be a known feature
        // key.
        for (const auto& module : p.modules) {
            EXPECT_EQ(mw::featureKeys().count(module), 1u) << module;
        }
        for (const auto& f : p.fields) {
            // One comparison covers both directions. For a "choice" field the right side is false,
            // so the options must not be empty; for other types it is true, so they must be.
            EXPECT_EQ(f.options.empty(), f.type != "choice") << f.key;
        }
    }

    const auto* restaurant = mw::findPreset("restaurant");
    ASSERT_NE(restaurant, nullptr);
    EXPECT_EQ(restaurant->label, "Restaurant or café");
    EXPECT_EQ(restaurant->description,
              "Menu with options, tables and tabs, kitchen tickets, dine-in and takeaway.");
    const auto& spice = restaurant->fields.front();
    EXPECT_EQ(spice.entity, "product");
    EXPECT_EQ(spice.key, "spice_level");
    EXPECT_EQ(spice.label, "Spice level");
    EXPECT_EQ(spice.type, "choice");
    EXPECT_EQ(spice.options, (Names{"Mild", "Medium", "Hot"}));
    EXPECT_FALSE(spice.onReceipt);
    // Read by position, so this also fixes serial_no as the fourth field of the electronics
    // preset.
    const auto& serial = mw::findPreset("electronics")->fields[3];
    EXPECT_EQ(serial.key, "serial_no");
    EXPECT_EQ(serial.label, "Serial / IMEI");
    EXPECT_TRUE(serial.onReceipt);
}

TEST(BusinessPresets, FindPresetMatchesTheKeyExactly) {
    ASSERT_NE(mw::findPreset("grocery"), nullptr);
    EXPECT_EQ(mw::findPreset("grocery")->label, "Grocery or big store");
    // A capital letter, a leading space, an empty text and no text at all: the lookup neither
    // trims nor folds case, and it answers null instead of throwing.
    for (const std::optional<std::string>& key :
         {std::optional<std::string>("Grocery"), std::optional<std::string>(" grocery"),
          std::optional<std::string>(""), std::optional<std::string>()}) {
        EXPECT_EQ(mw::findPreset(key), nullptr) << key.value_or("(null)");
    }
}

TEST(BusinessPresets, PresetModulesFallBackToGeneral) {
    // Compared as a list, so the order of the modules counts as well as their names.
    const Names general{"vendors",    "recipes",     "variants", "gift_cards",
                        "promotions", "price_lists", "loyalty",  "reorder"};
    // An unknown key, a missing key and a known key in the wrong case all end in the general list.
    // Seeding has no such fallback: an unknown key there adds nothing.
    EXPECT_EQ(mw::presetModules("no_such_trade"), general);
    EXPECT_EQ(mw::presetModules(std::nullopt), general);
    EXPECT_EQ(mw::presetModules("Restaurant"), general);
    EXPECT_EQ(mw::presetModules("food_vendor"), (Names{"quick_tiles", "modifiers", "promotions"}));

    // The caller gets its own list.
    auto mine = mw::presetModules("general");
    mine.clear();
    EXPECT_EQ(mw::presetModules("general"), general);
}

TEST_F(SeedPreset, GroceryIntoAnEmptyShopThenAgain) {
    // The numbers equal the preset's own list sizes, because the grocery units bring their base
    // units with them. The bakery test shows a preset that does not.
    EXPECT_EQ(seed("grocery"), counts(32, 21, 8));
    EXPECT_EQ(count("SELECT COUNT(*) FROM uoms WHERE tenant_id = ?"), 32);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM uom_meta WHERE uom_id IN (SELECT id FROM uoms WHERE tenant_id = ?)"), 32);
    EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE tenant_id = ?"), 21);
    EXPECT_EQ(count("SELECT COUNT(*) FROM custom_fields WHERE tenant_id = ?"), 8);

    // The second run finds its units, categories and fields already there and reports zero, and
    // the row counts below show that nothing was written twice.
    EXPECT_EQ(seed("grocery"), counts(0, 0, 0));
    EXPECT_EQ(count("SELECT COUNT(*) FROM uoms WHERE tenant_id = ?"), 32);
    // There is no placeholder here, so this counts the metadata of both shops; the other shop has
    // none yet.
    EXPECT_EQ(count("SELECT COUNT(*) FROM uom_meta"), 32);
    EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE tenant_id = ?"), 21);
    EXPECT_EQ(count("SELECT COUNT(*) FROM custom_fields WHERE tenant_id = ?"), 8);

    // The other shop is untouched, and seeding it adds its own full set.
    EXPECT_EQ(
        mw::toInt(db->scalar("SELECT COUNT(*) FROM uoms WHERE tenant_id = ?", Json::array({otherTenant}))),
        0);
    EXPECT_EQ(db->transaction([&] { return mw::seedPreset(*db, otherTenant, "grocery", kNow); }),
              counts(32, 21, 8));

    // Checked after both shops were seeded, when two units named "Gram" exist. The base id must be
    // the one in this shop, which unitId looks up by tenant.
    const Json kilo = metaOf("Kilogram");
    ASSERT_TRUE(kilo.is_object());
    EXPECT_EQ(kilo["abbreviation"], "kg");
    EXPECT_EQ(kilo["unit_group"], "weight");
    EXPECT_EQ(mw::toInt(kilo["base_uom_id"]), unitId("Gram"));
    EXPECT_EQ(mw::toDouble(kilo["factor"]), 1000);
    EXPECT_EQ(mw::toDouble(metaOf("Milligram")["factor"]), 0.001);

    const Json beverages = db->selectOne(
        "SELECT * FROM categories WHERE tenant_id = ? AND name = 'Beverages'", Json::array({tenant}));
    // Both stamps come from the time the caller passed in, not from the clock.
    EXPECT_EQ(beverages["created_at"], kNow);
    EXPECT_EQ(beverages["updated_at"], kNow);
}

TEST_F(SeedPreset, GroceryFieldsKeepTheirKeysFlagsAndChoices) {
    seed("grocery");
    const Json rows = db->select(
        "SELECT entity, field_key, label, field_type, options, is_required, on_receipt, sort_order "
        "FROM custom_fields WHERE tenant_id = ? ORDER BY sort_order",
        Json::array({tenant}));
    // The loop below reads expected[i], which has eight entries, so a longer result must stop the
    // test here.
    ASSERT_EQ(rows.size(), 8u);
    const std::vector<std::string> expected = {
        "product:brand",          "product:shelf",       "product:expiry",      "product:origin",
        "customer:customer_type", "customer:tax_number", "supplier:tax_number", "supplier:payment_terms"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The key is joined to its entity because a key alone is not unique: tax_number exists for
        // customers and for suppliers.
        EXPECT_EQ(rows[i]["entity"].get<std::string>() + ":" + rows[i]["field_key"].get<std::string>(),
                  expected[i]);
        // Positions form one run from 1 to 8 over all entities; they do not start again at each
        // one. The first customer field, at index 4, has position 5.
        EXPECT_EQ(mw::toInt(rows[i]["sort_order"]), static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(mw::toInt(rows[i]["is_required"]), 0);
    }
    // The two tax_number fields differ in this flag, so it belongs to the entity and key together.
    EXPECT_EQ(mw::toInt(rows[5]["on_receipt"]), 1);  // customer tax number
    EXPECT_EQ(mw::toInt(rows[6]["on_receipt"]), 0);  // supplier tax number
    EXPECT_EQ(rows[5]["label"], "Tax / NTN number");
    EXPECT_EQ(rows[2]["field_type"], "date");
    // A field without choices stores null, not an empty list.
    EXPECT_TRUE(rows[0]["options"].is_null());
    EXPECT_EQ(rows[4]["field_type"], "choice");
    // The choices are kept as JSON text in the column, and the query hands them back undecoded,
    // hence the comparison with a string.
    EXPECT_EQ(rows[4]["options"], R"(["Retail","Wholesale","Staff"])");
}

TEST_F(SeedPreset, BaseUnitsOutsideThePresetAreAddedWithoutMetadata) {
    // The preset lists 12 units, yet 13 are added: its "Litre" is measured in "Millilitre", which
    // it does not list, and the seeding creates that unit so the link has a target.
    EXPECT_EQ(seed("bakery"), counts(13, 9, 3));
    // Checked first, so that the null below means a unit without a metadata row and not a missing
    // unit.
    ASSERT_NE(unitId("Millilitre"), 0);
    EXPECT_TRUE(metaOf("Millilitre").is_null());
    const Json litre = metaOf("Litre");
    ASSERT_TRUE(litre.is_object());
    EXPECT_EQ(mw::toDouble(litre["factor"]), 1000);
    EXPECT_EQ(mw::toInt(litre["base_uom_id"]), unitId("Millilitre"));
    EXPECT_EQ(litre["abbreviation"], "L");
    EXPECT_EQ(litre["unit_group"], "volume");

    // A later preset that lists the base unit gives it its metadata then.
    seed("cafe");
    const Json ml = metaOf("Millilitre");
    ASSERT_TRUE(ml.is_object());
    EXPECT_EQ(ml["abbreviation"], "ml");
    // The unit is its own group's base, so it points to no other.
    EXPECT_TRUE(ml["base_uom_id"].is_null());
}

TEST_F(SeedPreset, ExistingRowsMatchByNameInAnyCaseAndDeletedOnesDoNot) {
    // The id is kept to show later that the seeding used this very row and did not replace it.
    const auto piece = db->insert("uoms", Json{{"tenant_id", tenant}, {"name", "piece"}});
    // A deleted unit must not count as present, or the shop would end up without a usable
    // "Bottle".
    db->insert("uoms", Json{{"tenant_id", tenant}, {"name", "Bottle"}, {"is_deleted", 1}});
    // The other shop's "Strip" must not keep this shop from getting its own.
    db->insert("uoms", Json{{"tenant_id", otherTenant}, {"name", "Strip"}});
    db->insert("categories", Json{{"tenant_id", tenant}, {"name", "TABLETS & CAPSULES"}});
    db->insert("categories", Json{{"tenant_id", tenant}, {"name", "First Aid"}, {"is_deleted", 1}});
    // A live field with the preset's key but another label and type details of the shop's own,
    // standing at the highest position in use.
    db->insert("custom_fields", Json{{"tenant_id", tenant},
                                     {"entity", "product"},
                                     {"field_key", "generic_name"},
                                     {"label", "Salt"},
                                     {"field_type", "text"},
                                     {"sort_order", 5}});
    db->insert("custom_fields", Json{{"tenant_id", tenant},
                                     {"entity", "customer"},
                                     {"field_key", "allergies"},
                                     {"label", "Old"},
                                     {"is_deleted", 1},
                                     {"sort_order", 2}});

    // 9 units less the live "piece"; 10 categories less the one in capitals; 5 fields less one.
    EXPECT_EQ(seed("pharmacy"), counts(8, 9, 4));

    EXPECT_EQ(count("SELECT COUNT(*) FROM uoms WHERE tenant_id = ? AND lower(name) = 'piece'"), 1);
    // The existing "piece" is not counted as added, but it had no metadata, and the seeding fills
    // that in on the old row.
    const Json pieceMeta = db->selectOne("SELECT * FROM uom_meta WHERE uom_id = ?", Json::array({piece}));
    ASSERT_TRUE(pieceMeta.is_object());
    EXPECT_EQ(pieceMeta["abbreviation"], "pc");
    EXPECT_EQ(pieceMeta["unit_group"], "count");
    EXPECT_TRUE(pieceMeta["base_uom_id"].is_null());
    EXPECT_EQ(mw::toDouble(pieceMeta["factor"]), 1);
    // Two rows because the query does not filter on is_deleted: the deleted one from above and the
    // new live one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM uoms WHERE tenant_id = ? AND name = 'Bottle'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM uoms WHERE tenant_id = ? AND name = 'Strip'"), 1);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM categories WHERE tenant_id = ? AND lower(name) = 'tablets & capsules'"),
        1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE tenant_id = ? AND name = 'First Aid'"), 2);

    // The shop's own field keeps its label; new fields go after the highest position, deleted included.
    EXPECT_EQ(count("SELECT COUNT(*) FROM custom_fields WHERE tenant_id = ? AND field_key = 'generic_name'"),
              1);
    // No tenant is needed here, since only this shop has custom fields in this test.
    EXPECT_EQ(db->scalar("SELECT label FROM custom_fields WHERE field_key = 'generic_name'"), "Salt");
    // The highest position before the run was 5, so the four new fields take 6 to 9.
    const Json added = db->select(
        "SELECT field_key, sort_order FROM custom_fields WHERE tenant_id = ? AND sort_order > 5 ORDER BY "
        "sort_order",
        Json::array({tenant}));
    ASSERT_EQ(added.size(), 4u);
    // The preset's order is kept with generic_name left out. The deleted "allergies" field did not
    // block a new one.
    const std::vector<std::string> keys = {"manufacturer", "rx_only", "allergies", "licence_no"};
    for (std::size_t i = 0; i < added.size(); ++i) {
        EXPECT_EQ(added[i]["field_key"], keys[i]);
        EXPECT_EQ(mw::toInt(added[i]["sort_order"]), static_cast<std::int64_t>(6 + i));
    }
}

TEST_F(SeedPreset, UnknownPresetWritesNothing) {
    // A wrong case, an empty key and an unknown one: each reports zero and leaves the tables
    // empty, without raising an error.
    for (const std::string key : {"Grocery", "", "nope"}) {
        EXPECT_EQ(seed(key), counts(0, 0, 0)) << key;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM uoms WHERE tenant_id = ?"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE tenant_id = ?"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM custom_fields WHERE tenant_id = ?"), 0);
}

TEST_F(SeedPreset, RunsInsideTheCallersTransaction) {
    // The exception comes after the seeding has finished its writes. They vanish only if
    // seedPreset leaves the commit to the caller, so it must not commit by itself.
    EXPECT_THROW(db->transaction([&] {
        mw::seedPreset(*db, tenant, "salon", kNow);
        throw std::runtime_error("later step failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM uoms WHERE tenant_id = ?"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM uom_meta"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM custom_fields WHERE tenant_id = ?"), 0);
}

// A shop set up in another language gets its starters in that language, as its own data.
TEST_F(SeedPreset, StartersAreNamedInTheShopsLanguage) {
    // Seeds one shop in Hindi and the other in English. Equal counts mean that no two starters
    // fell together under one translated name.
    const Json added = db->transaction([&] { return mw::seedPreset(*db, tenant, "restaurant", kNow, "hi"); });
    EXPECT_EQ(added,
              db->transaction([&] { return mw::seedPreset(*db, otherTenant, "restaurant", kNow, "en"); }));
    // The translated category replaces the English one; it does not stand beside it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE tenant_id = ? AND name = 'BBQ & Grill'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE tenant_id = ? AND name = 'बारबेक्यू और ग्रिल'"), 1);
    // The link to the base unit has to be resolved through the translated names too, or the
    // kilogram would have no gram to point to.
    EXPECT_EQ(mw::toInt(metaOf("किलोग्राम")["base_uom_id"]), unitId("ग्राम"));
    EXPECT_EQ(metaOf("किलोग्राम")["abbreviation"], "kg");
    // The field is found by its key, which stays the same in every language; the label and the
    // choices are what gets translated.
    const Json spice = db->selectOne(
        "SELECT label, options FROM custom_fields WHERE tenant_id = ? AND field_key = 'spice_level'",
        Json::array({tenant}));
    EXPECT_EQ(spice["label"], "तीखापन");
    EXPECT_EQ(spice["options"], R"(["हल्का","मध्यम","तीखा"])");
}

// Every preset in every language adds as many starters as in English (no two of its names fall
// together in a language), and a run under any other language finds them all there (D28: starters
// add, never a second copy under another language's name).
TEST_F(SeedPreset, EachLanguageAddsTheWholeSetOnceWhateverTheLaterLanguage) {
    const std::vector<std::string> languages{"en", "es", "ur", "hi", "bn"};
    // One running number for both kinds of shop, so no two get the same name.
    std::int64_t shop = 0;
    // Opens a transaction for each call, like seed(), but for a chosen shop and language.
    const auto seedInto = [&](std::int64_t id, const std::string& key, const std::string& language) {
        return db->transaction([&] { return mw::seedPreset(*db, id, key, kNow, language); });
    };
    for (const auto& preset : mw::businessPresets()) {
        // The English shop gives the reference counts, taken anew for each preset because the
        // sizes differ.
        const auto inEnglish = db->insert("tenants", Json{{"name", "English " + std::to_string(++shop)}});
        const Json all = seedInto(inEnglish, preset.key, "en");
        for (const auto& language : languages) {
            // Each pair of preset and language needs an empty shop, since one already seeded would
            // report fewer rows. With 14 presets and 5 languages that makes 70 shops, besides the
            // 14 English ones.
            const auto id = db->insert("tenants", Json{{"name", "Shop " + std::to_string(++shop)}});
            EXPECT_EQ(seedInto(id, preset.key, language), all) << preset.key << " " << language;
            for (const auto& later : languages)
                EXPECT_EQ(seedInto(id, preset.key, later), counts(0, 0, 0))
                    << preset.key << " set up in " << language << ", run again in " << later;
        }
    }
    // Each starter name carries its forms as C strings. The pointer is tested before the first
    // character, so a missing form fails the check instead of being read.
    for (const mw::StarterName& name : mw::starterNames())
        for (const char* form : name)
            EXPECT_TRUE(form && *form) << name[0];
}

}  // namespace
