/*
 * Checks a shop's regional profile, its business type and features, its settings and its units
 * through the API, and reads the tables behind them with SQL. Most tests begin with setupShop,
 * whose token goes into the later calls; the one about refused setups posts to /setup itself.
 * Accepted requests are judged by reply and stored rows, refused ones by status or message. Tests
 * that need several new shops call freshDatabase in between. Some expected lists come from the
 * program's own preset functions, with counts or single values pinned beside them.
 */
#include "core/api/auth/AuthUser.h"
#include "core/api/settings/BusinessPresets.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mw::Json;

namespace {

// Starting from an array matters for an empty vector: the result is then [] and not null, and it
// compares equal to an empty list in a reply.
Json listOf(const std::vector<std::string>& items) {
    Json list = Json::array();
    for (const auto& item : items)
        list.push_back(item);
    return list;
}

// A profile body that PUT /shop-profile accepts as it stands. The cases change one or two keys of
// it, so a refusal can be traced to the changed key. It has no business type and no features,
// which that route leaves at their defaults when it creates the row.
const Json kValidProfile{{"country_code", "pk"},  {"language", "ur"},           {"tax_name", "GST"},
                         {"decimals", 0},         {"decimal_sep", "."},         {"group_sep", ","},
                         {"group_style", "lakh"}, {"symbol_position", "after"}, {"symbol_space", true}};

// Works on its own copy, so the shared base stays as it was and calls can be nested to change
// several keys. A null value removes the key instead of sending null, which is how the cases try a
// field that was left out.
Json with(Json body, const std::string& key, const Json& value) {
    if (value.is_null()) {
        body.erase(key);
    } else {
        body[key] = value;
    }
    return body;
}

class ShopProfileRoutes : public mwtest::ApiFixture {
  protected:
    // A new, empty data folder for each setup of a table of cases: setup succeeds once per file.
    void freshDatabase() {
        // The dispatcher was built on *db, so it goes first and the database after it. The new
        // pair is then made in the opposite order.
        api.reset();
        db.reset();
        extraDirs.push_back(std::make_unique<mwtest::TempDir>());
        db = mw::openShopDb(mw::databasePathOf(extraDirs.back()->str()), "");
        api = std::make_unique<mw::ApiDispatcher>(*db, extraDirs.back()->str(), mw::buildRouteTable());
    }

    // Besides giving the reply, this makes a request run, which some tests need before they look
    // at moneyPlaces().
    Json profile(const std::string& token) { return call("GET", "/shop-profile", {}, token)["data"]; }
    // Sorted by id, so the first element is the oldest entry and back() is the latest.
    Json auditActions() {
        return db->select("SELECT action, entity_type, entity_id, meta FROM audit_logs ORDER BY id");
    }
    // Reads the setting of tenant 1 straight from its table; the tests take null to mean that the
    // setting is not there.
    Json setting(const std::string& key) {
        return db->scalar("SELECT value FROM app_settings WHERE tenant_id = 1 AND key = ?",
                          Json::array({key}));
    }

    // Owns the folders made by freshDatabase. The last one holds the open database, so it must not
    // be dropped while db is in use.
    std::vector<std::unique_ptr<mwtest::TempDir>> extraDirs;
};

TEST_F(ShopProfileRoutes, SetupWithCountryAndBusinessTypeSeedsTheShop) {
    // Set before setup runs, so that the created_at checked further down is known.
    mwtest::FixedClock clock("2024-03-05 12:07:09");
    const std::string owner =
        setupShop(Json{{"country_code", "ch"}, {"business_profile", "grocery"}, {"language", "ur"}});
    // The whole reply is compared, so a key that is added or missing fails too. The country was
    // sent as "ch" and comes back in capitals, and the rate is text with two decimals.
    EXPECT_EQ(profile(owner), (Json{{"country_code", "CH"},
                                    {"language", "ur"},
                                    {"business_profile", "grocery"},
                                    {"tax_name", "MWST"},
                                    {"decimals", 2},
                                    {"decimal_sep", "."},
                                    {"group_sep", "\u2019"},
                                    {"group_style", "standard"},
                                    {"symbol_position", "before"},
                                    {"symbol_space", true},
                                    {"modules", listOf(mw::presetModules("grocery"))},
                                    {"currency_symbol", "CHF"},
                                    {"currency_code", "CHF"},
                                    {"default_tax_rate", "8.10"},
                                    {"rates_as_of", "2026-01"}}));
    // The stored list is the preset's own, without "core": the shop follows its business type.
    EXPECT_EQ(db->scalar("SELECT modules FROM shop_profile"),
              mw::encodeJson(listOf(mw::presetModules("grocery"))));
    EXPECT_EQ(db->scalar("SELECT created_at FROM shop_profile"), "2024-03-05 12:07:09");
    // The rounding step follows from the country alone; setup was not sent one.
    EXPECT_EQ(setting("sales.cash_rounding"), "0.05");

    // Setup's "Piece" plus the preset's other 31 units, each with its metadata, all named in the
    // language the shop is set up in.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM uoms WHERE tenant_id = 1"), 32);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM categories WHERE tenant_id = 1"), 21);
    Json meta = call("GET", "/uom-meta", {}, owner)["data"];
    EXPECT_EQ(meta.size(), 32u);
    // The unit that setup itself makes is in the shop's language too, so none of the English names
    // may be left.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM uoms WHERE name IN ('Gram', 'Kilogram', 'Piece')"), 0);
    // The rows carry translated names, so the ids are looked up through the same translation.
    const auto gram =
        db->scalar("SELECT id FROM uoms WHERE name = ?", Json::array({mw::starterName("Gram", "ur")}));
    const auto kilo =
        db->scalar("SELECT id FROM uoms WHERE name = ?", Json::array({mw::starterName("Kilogram", "ur")}));
    // Pins one translation. If starterName gave back the English name for both the seeding and the
    // lookup, the lookups alone would not notice.
    EXPECT_EQ(mw::starterName("Kilogram", "ur"), "کلوگرام");
    // Without this flag the loop would pass even if no entry matched.
    bool sawKilo = false;
    for (const auto& m : meta) {
        if (m["uom_id"] != kilo)
            continue;
        sawKilo = true;
        // A factor counts base units: one kilogram is 1000 grams, and base_uom_id points at the
        // gram's row. The abbreviation stays "kg" in every language the test could pick here, as
        // only names are translated.
        EXPECT_EQ(m, (Json{{"uom_id", kilo},
                           {"abbreviation", "kg"},
                           {"group", "weight"},
                           {"base_uom_id", gram},
                           {"factor", 1000.0}}));
    }
    EXPECT_TRUE(sawKilo);
    Json fields = call("GET", "/custom-fields?entity=customer", {}, owner)["data"];
    // Stops the test here on a wrong count, since the next lines index into the list.
    ASSERT_EQ(fields.size(), 2u);
    // The key stays in English so that code can refer to it, while the label and the options are
    // translated.
    EXPECT_EQ(fields[0]["key"], "customer_type");
    EXPECT_EQ(fields[0]["label"], "گاہک کی قسم");
    EXPECT_EQ(fields[0]["options"], (Json{"پرچون", "تھوک", "عملہ"}));
    EXPECT_EQ(fields[1]["on_receipt"], true);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM custom_fields"), 8);
    // Two of the eight fields belong to customers, which leaves six for the rest. A count from 1
    // for each kind of entity could not reach 8, so the order runs on across all of them.
    EXPECT_EQ(db->scalar("SELECT MAX(sort_order) FROM custom_fields"), 8);
}

// Each case sets up a new shop from a country, a business type or both, and checks what was filled
// in from them. "hu" and "pk" are sent in small letters to show that letter case does not matter.
TEST_F(ShopProfileRoutes, SetupTakesCurrencyTaxAndRoundingFromTheCountry) {
    struct Case {
        Json extra;
        std::string symbol, code, rate;
        Json rounding;  // null: no setting
        // Json and not a string, because the last case expects null.
        Json country;
        std::string businessProfile, taxName;
    };
    const std::vector<Case> cases = {
        {Json{{"country_code", "SE"}}, "kr", "SEK", "25.00", "1.0", "SE", "general", "MOMS"},
        {Json{{"country_code", "hu"}}, "Ft", "HUF", "27.00", "5.0", "HU", "general", "ÁFA"},
        {Json{{"country_code", "NZ"}}, "$", "NZD", "15.00", "0.1", "NZ", "general", "GST"},
        {Json{{"country_code", "DK"}}, "kr.", "DKK", "25.00", "0.5", "DK", "general", "MOMS"},
        {Json{{"country_code", "US"}}, "$", "USD", "0.00", nullptr, "US", "general", "Sales tax"},
        {Json{{"country_code", "pk"}, {"business_profile", "bakery"}}, "Rs", "PKR", "18.00", nullptr, "PK",
         "bakery", "GST"},
        // A business type alone: the region values of the United States, no country stored.
        {Json{{"business_profile", "pharmacy"}}, "$", "USD", "0.00", nullptr, nullptr, "pharmacy",
         "Sales tax"},
    };
    for (const auto& c : cases) {
        freshDatabase();
        const std::string owner = setupShop(c.extra);
        Json p = profile(owner);
        // The dumped request is added to each check, as the line number is the same for every
        // case.
        EXPECT_EQ(p["currency_symbol"], c.symbol) << c.extra.dump();
        EXPECT_EQ(p["currency_code"], c.code) << c.extra.dump();
        EXPECT_EQ(p["default_tax_rate"], c.rate) << c.extra.dump();
        EXPECT_EQ(p["tax_name"], c.taxName) << c.extra.dump();
        EXPECT_EQ(p["country_code"], c.country) << c.extra.dump();
        EXPECT_EQ(p["business_profile"], c.businessProfile) << c.extra.dump();
        EXPECT_EQ(setting("sales.cash_rounding"), c.rounding) << c.extra.dump();
        // A country alone or a business type alone is enough to make the row, and there must be
        // just one.
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM shop_profile"), 1) << c.extra.dump();
    }
    freshDatabase();
    // Checks the values the table above has no column for: Pakistan groups digits in lakhs, but
    // the language stays English because setup was not sent one.
    const std::string owner = setupShop(Json{{"country_code", "pk"}});
    Json p = profile(owner);
    EXPECT_EQ(p["group_style"], "lakh");
    EXPECT_EQ(p["language"], "en");
    // A country alone seeds no preset: only setup's own unit, no categories or fields.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM uoms"), 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM custom_fields"), 0);
}

TEST_F(ShopProfileRoutes, SetupRefusesUnknownCountriesAndBusinessTypes) {
    const Json base{
        {"shop_name", "S"}, {"admin_name", "A"}, {"admin_username", "a"}, {"admin_password", "secret1"}};
    struct Case {
        Json extra;
        std::string message;
    };
    // The cases also fix the order of the checks. "PAK" is stopped by its length before any
    // lookup, while "XX" has a valid length and fails the lookup; with both values wrong, the
    // country is reported first. "Grocery" shows that business types, unlike country codes, must
    // match in letter case.
    const std::vector<Case> cases = {
        {Json{{"country_code", "XX"}}, "Unknown country."},
        {Json{{"business_profile", "Grocery"}}, "Unknown business type."},
        {Json{{"country_code", "XX"}, {"business_profile", "nope"}}, "Unknown country."},
        {Json{{"country_code", "PAK"}}, "The country code field must not be greater than 2 characters."},
        {Json{{"country_code", Json::array({"PK"})}}, "The country code field must be a string."},
        {Json{{"business_profile", Json{{"key", "grocery"}}}},
         "The business profile field must be a string."},
    };
    for (const auto& c : cases) {
        Json body = base;
        for (auto it = c.extra.begin(); it != c.extra.end(); ++it)
            body[it.key()] = it.value();
        // All cases share one database, which works because a refused setup leaves it empty and
        // ready for the next.
        auto e = refusal("POST", "/setup", body);
        EXPECT_EQ(e.status, 422) << c.extra.dump();
        EXPECT_EQ(e.message, c.message) << c.extra.dump();
    }
    // No refused case may leave a shop behind, so the program must still ask for its setup.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tenants"), 0);
    EXPECT_EQ(call("GET", "/health")["needs_setup"], true);
}

TEST_F(ShopProfileRoutes, WithoutAProfileRowTheCurrencyGivesTheDecimalsOfReplyAndRounding) {
    const std::string owner = setupShop();
    Json p = profile(owner);
    // There is no profile row yet, so these are the defaults, together with the currency and tax
    // rate of the shop itself.
    EXPECT_EQ(p, (Json{{"country_code", nullptr},
                       {"language", "en"},
                       {"business_profile", "general"},
                       {"tax_name", "Tax"},
                       {"decimals", 2},
                       {"decimal_sep", "."},
                       {"group_sep", ","},
                       {"group_style", "standard"},
                       {"symbol_position", "before"},
                       {"symbol_space", false},
                       {"modules", listOf(mw::presetModules("general"))},
                       {"currency_symbol", "$"},
                       {"currency_code", "USD"},
                       {"default_tax_rate", "0.00"},
                       {"rates_as_of", "2026-01"}}));
    // The reply above was compared with the preset function's own answer; the size and first entry
    // pin what that answer is.
    EXPECT_EQ(p["modules"].size(), 8u);
    EXPECT_EQ(p["modules"][0], "vendors");

    const Json settings{{"name", "Corner Shop"}, {"currency_symbol", "x"}, {"default_tax_rate", 5}};
    // An unknown code falls back to 2 decimals, and "jpy" gives 0 just as "JPY" does. Only the
    // first pair is spelled out, as it fixes the element type and the others convert to it.
    for (auto [code, decimals] : {std::pair{"JPY", 0}, {"KWD", 3}, {"ZZZ", 2}, {"jpy", 0}}) {
        call("PUT", "/settings", with(settings, "currency_code", code), owner);
        // This call has to come before the moneyPlaces() check, which looks at the places set by
        // the latest request.
        EXPECT_EQ(profile(owner)["decimals"], decimals) << code;
        // The request's money places follow the same decimals as the reply.
        EXPECT_EQ(mw::moneyPlaces(), decimals) << code;
        // Reads the decimals from the database for tenant 1, without a request in between.
        EXPECT_EQ(mw::shopDecimals(*db, 1), decimals) << code;
    }
    // Neither saving the settings nor reading the profile may create the row; otherwise the later
    // codes would have been answered from it.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM shop_profile"), 0);
}

TEST_F(ShopProfileRoutes, ProfileUpdateChecksSeparatorsAndCountry) {
    const std::string owner = setupShop();
    struct Case {
        Json body;
        std::string message;
    };
    // Each body differs from the valid one by the value under test. The second case needs two
    // changes, because the valid body already groups with a comma, and shows the two separators
    // being compared with each other. The last one leaves its key out through with() and null.
    const std::vector<Case> cases = {
        {with(kValidProfile, "decimal_sep", ";"), "The decimal separator must be a dot or a comma."},
        {with(with(kValidProfile, "decimal_sep", ","), "group_sep", ","),
         "The thousands separator must differ from the decimal separator."},
        {with(kValidProfile, "country_code", "XX"), "Unknown country."},
        {with(kValidProfile, "country_code", "PAK"),
         "The country code field must not be greater than 2 characters."},
        {with(kValidProfile, "decimals", 5), "The decimals field must not be greater than 4."},
        {with(kValidProfile, "decimals", 1.5), "The decimals field must be an integer."},
        {with(kValidProfile, "language", "fr"), "The selected language is invalid."},
        {with(kValidProfile, "symbol_space", Json{{"on", true}}),
         "The symbol space field must be true or false."},
        {with(kValidProfile, "tax_name", Json::array({"GST"})), "The tax name field must be a string."},
        {with(kValidProfile, "group_style", nullptr), "The group style field is required."},
    };
    for (const auto& c : cases) {
        auto e = refusal("PUT", "/shop-profile", c.body, owner);
        EXPECT_EQ(e.status, 422) << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.body.dump();
    }
    // The shop still has no row and no audit entry, so a refused body is turned away before
    // anything is written.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM shop_profile"), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM audit_logs"), 0);

    // The first PUT creates the row; a nullable key left out clears its column.
    Json p = call("PUT", "/shop-profile", with(kValidProfile, "group_sep", nullptr), owner)["data"];
    EXPECT_EQ(p["country_code"], "PK");
    // The separator that was left out is stored as empty and does not fall back to the default
    // comma.
    EXPECT_EQ(p["group_sep"], "");
    EXPECT_EQ(p["decimals"], 0);
    EXPECT_EQ(p["symbol_position"], "after");
    // The body names no business type, so the new row gets "general", with an empty feature list
    // that stands for that type's own features.
    EXPECT_EQ(p["business_profile"], "general");
    EXPECT_EQ(db->scalar("SELECT modules FROM shop_profile"), "[]");
    // The reply is not needed. The call makes a request run after the PUT, so that moneyPlaces()
    // reflects the stored 0 decimals.
    profile(owner);
    EXPECT_EQ(mw::moneyPlaces(), 0);

    // The first three members are sent and the rest are expected back. The sent ones are Json so
    // that a case can give a number, a text, a boolean or nothing.
    struct Update {
        Json country, groupSep, symbolSpace;
        Json storedCountry, storedGroup;
        bool space;
    };
    // The cases run in order on one row, so each starts from what the last one stored. The country
    // falls from "FR" to null when its key is left out, and an empty text clears it as well. For
    // symbol_space, 1, "1" and "true" mean true, while 0, "0" and false mean false.
    const std::vector<Update> updates = {
        {"", "'", 1, nullptr, "'", true},
        // No-break spaces are separators people choose ("1 234"); an ordinary blank is trimmed away.
        {"de", "\u00a0", "1", "DE", "\u00a0", true},
        {"fr", "\u202f", "1", "FR", "\u202f", true},
        {nullptr, " ", "0", nullptr, "", false},
        {"jp", ",", false, "JP", ",", false},
        {"gb", ",", 0, "GB", ",", false},
        {"gb", ",", "true", "GB", ",", true},
    };
    for (const auto& u : updates) {
        Json body = with(with(with(kValidProfile, "country_code", u.country), "group_sep", u.groupSep),
                         "symbol_space", u.symbolSpace);
        Json reply = call("PUT", "/shop-profile", body, owner)["data"];
        EXPECT_EQ(reply["country_code"], u.storedCountry) << body.dump();
        EXPECT_EQ(reply["group_sep"], u.storedGroup) << body.dump();
        EXPECT_EQ(reply["symbol_space"], u.space) << body.dump();
    }
    // The updates change the row in place and do not add others.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM shop_profile"), 1);
    Json audits = auditActions();
    // One entry for the first PUT and one for each of the seven updates, so 8; the refused bodies
    // added none.
    EXPECT_EQ(audits.size(), 1 + updates.size());
    EXPECT_EQ(audits[0], (Json{{"action", "shop_profile.update"},
                               {"entity_type", "tenant"},
                               {"entity_id", 1},
                               {"meta", nullptr}}));

    const std::string cashier = userWith(owner, "cashier", Json::array({"pos.sell"}));
    // Changing the profile needs a permission the cashier lacks, yet reading it does not: the next
    // line gets the country stored by the last update.
    EXPECT_EQ(refusal("PUT", "/shop-profile", kValidProfile, cashier).status, 403);
    EXPECT_EQ(profile(cashier)["country_code"], "GB");
}

TEST_F(ShopProfileRoutes, ApplyPresetSeedsOnceAndResetsTheFeaturesOnlyForANewType) {
    const std::string owner = setupShop();
    EXPECT_EQ(refusal("POST", "/shop-profile/apply-preset", Json{{"profile", "Grocery"}}, owner).message,
              "Unknown business type.");
    EXPECT_EQ(refusal("POST", "/shop-profile/apply-preset", Json::object(), owner).message,
              "The profile field is required.");
    EXPECT_EQ(
        refusal("POST", "/shop-profile/apply-preset", Json{{"profile", Json::array({"grocery"})}}, owner)
            .message,
        "The profile field must be a string.");

    Json first = call("POST", "/shop-profile/apply-preset", Json{{"profile", "grocery"}}, owner);
    // The preset has 32 units, but "Piece" is there from setup, so 31 are added.
    EXPECT_EQ(first["added"], (Json{{"units", 31}, {"categories", 21}, {"fields", 8}}));
    Json p = first["data"];
    // With no country chosen, the reply uses the values of the United States, such as its tax
    // name, and the country stays null.
    EXPECT_EQ(p["country_code"], nullptr);
    EXPECT_EQ(p["tax_name"], "Sales tax");
    EXPECT_EQ(p["decimals"], 2);
    EXPECT_EQ(p["decimal_sep"], ".");
    EXPECT_EQ(p["group_sep"], ",");
    EXPECT_EQ(p["symbol_position"], "before");
    EXPECT_EQ(p["symbol_space"], false);
    EXPECT_EQ(p["business_profile"], "grocery");
    EXPECT_EQ(p["modules"], listOf(mw::presetModules("grocery")));

    // Applying the same preset again adds nothing, as its starters are already there.
    Json second = call("POST", "/shop-profile/apply-preset", Json{{"profile", "grocery"}}, owner);
    EXPECT_EQ(second["added"], (Json{{"units", 0}, {"categories", 0}, {"fields", 0}}));

    // Starters of the type the shop already has only add: the features it chose stay on.
    const Json chosen = Json::array({"service_charge", "tables", "modifiers", "kitchen_tickets"});
    // The route adds "core" to the end of the stored list, which marks it as the shop's own
    // choice. That mark is why the next call leaves the list alone.
    call("PUT", "/shop-profile/features", Json{{"modules", chosen}}, owner);
    Json same = call("POST", "/shop-profile/apply-preset", Json{{"profile", "grocery"}}, owner)["data"];
    EXPECT_EQ(same["business_profile"], "grocery");
    EXPECT_EQ(same["modules"],
              (Json::array({"service_charge", "tables", "modifiers", "kitchen_tickets", "core"})));

    // A new business type replaces the shop's own choice: it follows the new type's features.
    call("PUT", "/shop-profile/features", Json{{"modules", Json::array({"tables"})}}, owner);
    // The list saved just before holds "tables" and "core", so it counts as the shop's own choice,
    // and still gives way because the business type changes.
    Json restaurant =
        call("POST", "/shop-profile/apply-preset", Json{{"profile", "restaurant"}}, owner)["data"];
    EXPECT_EQ(restaurant["business_profile"], "restaurant");
    EXPECT_EQ(restaurant["modules"], listOf(mw::presetModules("restaurant")));
    // Pins the size, as both sides of the check above depend on the preset.
    EXPECT_EQ(restaurant["modules"].size(), 9u);
    EXPECT_EQ(db->scalar("SELECT modules FROM shop_profile"),
              mw::encodeJson(listOf(mw::presetModules("restaurant"))));

    // The oldest entry belongs to the first accepted preset, so the three refused requests before
    // it wrote none. Its meta is JSON kept as text.
    Json audits = auditActions();
    EXPECT_EQ(audits[0]["action"], "shop_profile.preset");
    EXPECT_EQ(audits[0]["meta"], "{\"profile\":\"grocery\"}");
    EXPECT_EQ(audits[0]["entity_id"], 1);
}

TEST_F(ShopProfileRoutes, FeaturesKeepOrderDropRepeatsAndClearSwitchedOffSettings) {
    const std::string owner = setupShop();
    const auto features = [&](const Json& modules) {
        return call("PUT", "/shop-profile/features", Json{{"modules", modules}}, owner)["data"]["modules"];
    };
    // A stored list without "core" stands for the business type, whatever it holds.
    db->execute(
        "INSERT INTO shop_profile (tenant_id, business_profile, modules) VALUES (1, 'cafe', 'not json')");
    // Text that cannot be read as JSON is treated like a list without "core": the reply gives the
    // features of the cafe preset.
    EXPECT_EQ(profile(owner)["modules"], listOf(mw::presetModules("cafe")));
    // This list is well formed and names a real feature, but it lacks "core" and so is not taken
    // as the shop's choice.
    db->execute("UPDATE shop_profile SET modules = '[\"tables\"]'");
    EXPECT_EQ(profile(owner)["modules"], listOf(mw::presetModules("cafe")));

    // Switches on one setting of loyalty and one of the service charge, so that the steps below
    // can show when they are cleared.
    call("PUT", "/app-settings",
         Json{{"values", Json{{"loyalty.enabled", "1"}, {"sales.service_percent", "10"}}}}, owner);
    // Five entries shrink to three, each kept where it first appears, and "core" is added last.
    EXPECT_EQ(features(Json::array({"loyalty", "loyalty", "tables", "service_charge", "tables"})),
              (Json{"loyalty", "tables", "service_charge", "core"}));
    EXPECT_EQ(db->scalar("SELECT modules FROM shop_profile"),
              "[\"loyalty\",\"tables\",\"service_charge\",\"core\"]");
    // Both features are in the list just saved, so their settings stay.
    EXPECT_EQ(setting("loyalty.enabled"), "1");
    EXPECT_EQ(setting("sales.service_percent"), "10");

    struct Case {
        Json body;
        std::string message;
    };
    // "core" is added by the route itself and may not be sent. Names must match in letter case,
    // and the first unknown one is reported: "Tables" and not "bogus". An entry that is not text
    // is quoted as text, and an object or a missing key is no list.
    const std::vector<Case> cases = {
        {Json{{"modules", Json::array({"core"})}}, "Unknown feature \"core\"."},
        {Json{{"modules", Json::array({"tables", "Tables", "bogus"})}}, "Unknown feature \"Tables\"."},
        {Json{{"modules", Json::array({5})}}, "Unknown feature \"5\"."},
        {Json{{"modules", Json::array({""})}}, "Unknown feature \"\"."},
        {Json{{"modules", "loyalty"}}, "Send the features as a list."},
        {Json{{"modules", Json{{"loyalty", true}}}}, "Send the features as a list."},
        {Json::object(), "Send the features as a list."},
    };
    for (const auto& c : cases) {
        auto e = refusal("PUT", "/shop-profile/features", c.body, owner);
        EXPECT_EQ(e.status, 422) << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.body.dump();
    }
    // Nothing of a refused list was written.
    EXPECT_EQ(profile(owner)["modules"], (Json{"loyalty", "tables", "service_charge", "core"}));

    // Leaving loyalty and the service charge out switches them off, which removes their settings
    // as well.
    EXPECT_EQ(features(Json::array({"tables"})), (Json{"tables", "core"}));
    EXPECT_TRUE(setting("loyalty.enabled").is_null());
    EXPECT_TRUE(setting("sales.service_percent").is_null());
    // An empty list is a choice too: it is stored with "core" and so means no optional features,
    // unlike a stored "[]", which stands for the business type.
    EXPECT_EQ(features(Json::array()), (Json{"core"}));
    EXPECT_EQ(auditActions().back()["action"], "shop_profile.features");

    const std::string cashier = userWith(owner, "cashier", Json::array({"pos.sell"}));
    EXPECT_EQ(refusal("PUT", "/shop-profile/features", Json{{"modules", Json::array()}}, cashier).status,
              403);
}

TEST_F(ShopProfileRoutes, FeaturesAndLanguageCreateTheRowWhenMissing) {
    const std::string owner = setupShop();
    const std::string cashier = userWith(owner, "cashier", Json::array({"pos.sell"}));
    // The cashier is refused for the value and not for a permission, so the route does check the
    // language for a user with few rights.
    EXPECT_EQ(refusal("PUT", "/shop-profile/language", Json{{"language", "de"}}, cashier).message,
              "The selected language is invalid.");
    // Any signed-in user may change the shop language; no audit row.
    EXPECT_EQ(call("PUT", "/shop-profile/language", Json{{"language", "bn"}}, cashier)["data"]["language"],
              "bn");
    // The first language change creates the row, with the general business type and an empty list,
    // so the shop goes on following that type.
    EXPECT_EQ(db->selectOne("SELECT language, business_profile, modules FROM shop_profile"),
              (Json{{"language", "bn"}, {"business_profile", "general"}, {"modules", "[]"}}));
    EXPECT_EQ(call("PUT", "/shop-profile/language", Json{{"language", "es"}}, cashier)["data"]["language"],
              "es");
    // Creating the row and then changing it both leave the audit log empty.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM audit_logs"), 0);

    // The feature route is to create the row as well, so it needs a shop that has none.
    freshDatabase();
    const std::string owner2 = setupShop();
    call("PUT", "/shop-profile/features", Json{{"modules", Json::array({"gift_cards"})}}, owner2);
    EXPECT_EQ(
        db->selectOne("SELECT language, business_profile, modules FROM shop_profile"),
        (Json{
            {"language", "en"}, {"business_profile", "general"}, {"modules", "[\"gift_cards\",\"core\"]"}}));

    // The row they make keeps the decimals the shop had from its currency.
    const Json yen{
        {"name", "Corner Shop"}, {"currency_symbol", "¥"}, {"currency_code", "JPY"}, {"default_tax_rate", 0}};
    // One body serves both routes: each is sent the key it reads, along with the other route's
    // key.
    for (const std::string path : {"/shop-profile/language", "/shop-profile/features"}) {
        SCOPED_TRACE(path);
        freshDatabase();
        const std::string yenOwner = setupShop();
        call("PUT", "/settings", yen, yenOwner);
        // Stops here if the yen does not give 0 decimals before the row exists, since the checks
        // after the PUT would then prove nothing.
        ASSERT_EQ(profile(yenOwner)["decimals"], 0);
        call("PUT", path, Json{{"language", "ur"}, {"modules", Json::array()}}, yenOwner);
        EXPECT_EQ(profile(yenOwner)["decimals"], 0);
        // The column itself must hold the 0. A row made with the usual 2 would change how amounts
        // are shown just because the language or the features were set.
        EXPECT_EQ(db->scalar("SELECT decimals FROM shop_profile"), 0);
    }
}

TEST_F(ShopProfileRoutes, SettingsWriteOnlyWhatChangedAndAlwaysAudit) {
    mwtest::FixedClock clock("2024-03-05 12:00:00");
    // The address is set at setup only, so the first PUT can show what happens to a field it does
    // not send.
    const std::string owner = setupShop(Json{{"address", "1 High St"}});
    const Json base{{"name", "Corner Shop"},
                    {"currency_symbol", "$"},
                    {"currency_code", "USD"},
                    {"default_tax_rate", "17"}};
    // An hour after setup, so that a changed updated_at can be told from the one setup left.
    clock.set("2024-03-05 13:00:00");
    Json first = call("PUT", "/settings", base, owner)["data"];
    EXPECT_EQ(first["default_tax_rate"], "17.00");
    EXPECT_EQ(first["updated_at"], "2024-03-05T13:00:00.000000Z");
    EXPECT_EQ(first["address"], "1 High St");  // not sent: kept
    EXPECT_EQ(first["enabled_modules"], Json::array());
    EXPECT_EQ(first["is_deleted"], false);

    // The same values (17 against the text "17.0") change nothing, and still audit.
    clock.set("2024-03-05 14:00:00");
    // The rate is stored as 17.00. Text, integer and floating-point forms of the same number must
    // all count as no change, even though their JSON differs.
    for (const Json& rate : {Json("17.0"), Json(17), Json(17.0)}) {
        Json again = call("PUT", "/settings", with(base, "default_tax_rate", rate), owner)["data"];
        // The clock stands at 14:00, so a needless write would show up as a new time.
        EXPECT_EQ(again["updated_at"], "2024-03-05T13:00:00.000000Z") << rate.dump();
    }
    Json audits = auditActions();
    // One entry for the first save and one for each of the three repeats, although the repeats
    // changed nothing.
    EXPECT_EQ(audits.size(), 4u);
    EXPECT_EQ(
        audits.back(),
        (Json{
            {"action", "settings.update"}, {"entity_type", "tenant"}, {"entity_id", 1}, {"meta", nullptr}}));

    // Texts that differ only in letter case differ; an address sent empty is cleared.
    Json changed =
        call("PUT", "/settings", with(with(base, "name", "corner shop"), "address", ""), owner)["data"];
    EXPECT_EQ(changed["name"], "corner shop");
    EXPECT_EQ(changed["address"], nullptr);
    // Now something did change, so the time moves on to 14:00.
    EXPECT_EQ(changed["updated_at"], "2024-03-05T14:00:00.000000Z");
    // The PUT's own reply must agree with what a later read finds.
    EXPECT_EQ(call("GET", "/settings", {}, owner)["data"], changed);

    struct Case {
        Json body;
        std::string message;
    };
    // Some number parsers accept "nan" and turn "1e999" into infinity; here both are refused as no
    // number. The symbol has 11 characters, one over the limit, and 101 is one over the highest
    // rate.
    const std::vector<Case> cases = {
        {with(base, "default_tax_rate", "nan"), "The default tax rate field must be a number."},
        {with(base, "default_tax_rate", "1e999"), "The default tax rate field must be a number."},
        {with(base, "default_tax_rate", 101), "The default tax rate field must not be greater than 100."},
        {with(base, "name", nullptr), "The name field is required."},
        {with(base, "currency_symbol", std::string(11, 'x')),
         "The currency symbol field must not be greater than 10 characters."},
        {with(base, "receipt_footer", Json::array({"thanks"})), "The receipt footer field must be a string."},
    };
    for (const auto& c : cases) {
        auto e = refusal("PUT", "/settings", c.body, owner);
        EXPECT_EQ(e.status, 422) << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.body.dump();
    }
    const std::string cashier = userWith(owner, "cashier", Json::array({"pos.sell"}));
    EXPECT_EQ(refusal("GET", "/settings", {}, cashier).status, 403);
    // The first save, the three repeats and the one real change make 5, so none of the six refused
    // bodies was audited.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM audit_logs WHERE action = 'settings.update'"), 5);
}

// Sets up five units: a live one with metadata from setup's "Piece", another named "Half", a
// deleted one, one of another shop and one without metadata. Only the first two belong in the
// reply.
TEST_F(ShopProfileRoutes, UomMetaListsLiveUnitsWithMetadataOfTheShop) {
    const std::string owner = setupShop();
    const auto piece = db->scalar("SELECT id FROM uoms WHERE name = 'Piece'");
    // The rows are inserted directly, so that the test can include a deleted unit, another shop's
    // unit and factors that are not numbers.
    const auto half = db->insert("uoms", Json{{"tenant_id", 1}, {"name", "Half"}});
    const auto gone = db->insert("uoms", Json{{"tenant_id", 1}, {"name", "Gone"}, {"is_deleted", 1}});
    const auto other = db->insert("tenants", Json{{"name", "Other Shop"}});
    const auto foreign = db->insert("uoms", Json{{"tenant_id", other}, {"name", "Theirs"}});
    db->insert("uoms", Json{{"tenant_id", 1}, {"name", "No metadata"}});
    db->execute(
        "INSERT INTO uom_meta (uom_id, abbreviation, unit_group, base_uom_id, factor) VALUES (?, 'h', "
        "'count', ?, '0.5')",
        Json::array({half, piece}));
    db->execute(
        "INSERT INTO uom_meta (uom_id, abbreviation, unit_group, factor) VALUES (?, 'g', 'count', 'abc')",
        Json::array({gone}));
    db->execute(
        "INSERT INTO uom_meta (uom_id, abbreviation, unit_group, factor) VALUES (?, 'p', 'count', 'abc')",
        Json::array({piece}));
    db->execute("INSERT INTO uom_meta (uom_id, abbreviation, unit_group, factor) VALUES (?, 't', 'count', 1)",
                Json::array({foreign}));
    Json meta = call("GET", "/uom-meta", {}, owner)["data"];
    ASSERT_EQ(meta.size(), 2u);
    // Puts the entries under their unit id, written as text because object keys are strings, so
    // the test does not depend on the order of the reply.
    Json byId = Json::object();
    for (const auto& m : meta)
        byId[mw::asText(m["uom_id"])] = m;
    // The factor was stored as the text '0.5' and comes back as a number.
    EXPECT_EQ(byId[mw::asText(half)], (Json{{"uom_id", half},
                                            {"abbreviation", "h"},
                                            {"group", "count"},
                                            {"base_uom_id", piece},
                                            {"factor", 0.5}}));
    // A factor that cannot be read as a number, here 'abc', is answered as zero and does not make
    // the request fail.
    EXPECT_EQ(byId[mw::asText(piece)]["factor"], 0.0);
    // The comparison above would also accept the integer 0, since the JSON library treats 0 and
    // 0.0 as equal; this checks that the type stays floating point.
    EXPECT_TRUE(byId[mw::asText(piece)]["factor"].is_number_float());
}

}  // namespace
