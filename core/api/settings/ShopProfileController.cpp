/*
 * Keeps one shop_profile row per shop and builds the profile that the routes reply with. A shop
 * may have no row yet: reading then gives defaults, and the first write creates the row, through
 * insertProfile for single choices or createShopProfile for a whole preset. The handlers check
 * their input first, write, and then read the profile back for the reply. The features depend on a
 * marker in the stored list, which modulesOf reads and setFeatures writes.
 */
#include "core/api/settings/ShopProfileController.h"

#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/auth/AuthUser.h"
#include "core/api/input/ValueText.h"
#include "core/api/settings/BusinessPresets.h"
#include "core/db/Db.h"
#include "core/reference/RegionTables.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <algorithm>
#include <set>
#include <vector>

namespace mw {

namespace {

// The month to which the built-in tax rates of the country table refer.
constexpr const char* kRatesAsOf = "2026-01";

// Gives null when the shop has no profile row; callers test for that to choose between insert and
// update.
Json profileRow(Db& db, std::int64_t tenantId) {
    return db.selectOne("SELECT * FROM shop_profile WHERE tenant_id = ?", Json::array({tenantId}));
}

Json stringList(const std::vector<std::string>& items) {
    Json list = Json::array();
    for (const auto& item : items)
        list.push_back(item);
    return list;
}

// A stored list holding "core" is the shop's own choice; any other list (or none) stands for
// the features of the business type.
Json modulesOf(const Json& stored, const std::string& businessProfile) {
    // Stays empty when the column is null, is not a text or does not parse, so a damaged list
    // falls back to the features of the business type instead of failing the request.
    Json list = Json::array();
    if (stored.is_string()) {
        // The false turns off parse exceptions: bad text gives a discarded value, which is not an
        // array.
        Json decoded = Json::parse(stored.get<std::string>(), nullptr, false);
        if (decoded.is_array())
            list = std::move(decoded);
    }
    const bool ownChoice = std::any_of(list.begin(), list.end(),
                                       [](const Json& item) { return item.is_string() && item == "core"; });
    // A stored ["loyalty","core"] is returned as it is, and ["core"] means that the shop chose no
    // other feature. A stored ["loyalty"] or [] is passed over for the preset's list.
    return ownChoice ? list : stringList(presetModules(businessProfile));
}

Json profileReply(RequestContext& ctx) {
    return Json{{"data", readShopProfile(ctx)}};
}

void auditTenant(RequestContext& ctx, const std::string& action, const Json& meta = Json::object()) {
    ctx.audit(action, meta, nullptr, ctx.tenantId(), "tenant");
}

// A profile row holding only what the route writes; the columns left out take the table's
// defaults.
void insertProfile(Db& db, std::int64_t tenantId, const Json& values, const std::string& stamp) {
    // The keys of values become column names as they stand, so they must come from code, not from
    // a request body.
    Json row{{"tenant_id", tenantId}};
    for (auto it = values.begin(); it != values.end(); ++it)
        row[it.key()] = it.value();
    // With "general" and an empty list, which lacks "core", the new row shows the same features as
    // a shop without a row.
    if (!row.contains("business_profile"))
        row["business_profile"] = "general";
    if (!row.contains("modules"))
        row["modules"] = "[]";
    // Until now the shop showed its currency's decimals; a language or features change must not
    // switch it to the table's default of 2.
    if (!row.contains("decimals"))
        row["decimals"] = shopDecimals(db, tenantId);
    // Set after the copy, so these two win over an updated_at that values already carries, as it
    // does when update calls this.
    row["created_at"] = stamp;
    row["updated_at"] = stamp;
    db.insert("shop_profile", row);
}

}  // namespace

Json readShopProfile(RequestContext& ctx) {
    const Json tenant = ctx.currentTenant();
    const Json row = profileRow(ctx.db, ctx.tenantId());
    // The decimals come from the same place as the request's money places, so the screens
    // never show a number of decimals that the backend does not round to.
    const int decimals = shopDecimals(ctx.db, ctx.tenantId());
    Json profile;
    // These defaults must agree with what insertProfile leaves in a new row, or a first change of
    // language would alter other parts of the profile as well.
    if (row.is_null()) {
        profile = Json{{"country_code", nullptr},
                       {"language", "en"},
                       {"business_profile", "general"},
                       {"tax_name", "Tax"},
                       {"decimals", decimals},
                       {"decimal_sep", "."},
                       {"group_sep", ","},
                       {"group_style", "standard"},
                       {"symbol_position", "before"},
                       {"symbol_space", false},
                       {"modules", modulesOf(nullptr, "general")}};
    } else {
        // The stored forms are turned into reply forms here: symbol_space from 0 or 1 into a
        // boolean, and modules from JSON text into a list.
        profile = Json{{"country_code", row["country_code"]},
                       {"language", row["language"]},
                       {"business_profile", row["business_profile"]},
                       {"tax_name", row["tax_name"]},
                       {"decimals", decimals},
                       {"decimal_sep", row["decimal_sep"]},
                       {"group_sep", row["group_sep"]},
                       {"group_style", row["group_style"]},
                       {"symbol_position", row["symbol_position"]},
                       {"symbol_space", toInt(row["symbol_space"]) == 1},
                       {"modules", modulesOf(row["modules"], valueText(row["business_profile"]))}};
    }
    // Currency and tax rate live in the tenants row, not in the profile, so a change made through
    // the shop settings shows here without a write to shop_profile.
    profile["currency_symbol"] = tenant["currency_symbol"];
    profile["currency_code"] = tenant["currency_code"];
    profile["default_tax_rate"] = decimalText(tenant["default_tax_rate"], 2);
    profile["rates_as_of"] = kRatesAsOf;
    return profile;
}

void createShopProfile(Db& db, std::int64_t tenantId, const std::optional<std::string>& countryCode,
                       const std::string& now, const std::string& presetKey,
                       const std::optional<std::string>& language) {
    // An empty code counts as no country, so the column gets null and the region preset is the one
    // for no country.
    const bool hasCountry = countryCode && !countryCode->empty();
    const RegionPreset region = regionPresetFor(hasCountry ? countryCode : std::nullopt);
    // An unknown key is not refused here: it gives "general" with an empty feature list. Callers
    // that must report it have to look the preset up first, as applyPreset does.
    const BusinessPreset* preset = findPreset(presetKey);
    // The preset's features are stored without "core", so modulesOf keeps taking them from the
    // business type. Grouping, symbol position and space are flags in the region style and become
    // the words and the 0 or 1 that readShopProfile hands out.
    db.insert("shop_profile", Json{{"tenant_id", tenantId},
                                   {"country_code", hasCountry ? Json(region.countryCode) : Json(nullptr)},
                                   {"language", language && !language->empty() ? *language : "en"},
                                   {"business_profile", preset ? preset->key : "general"},
                                   {"tax_name", region.taxName},
                                   {"decimals", region.currency.decimals},
                                   {"decimal_sep", region.style.decimalSeparator},
                                   {"group_sep", region.style.groupSeparator},
                                   {"group_style", region.style.lakhGrouping ? "lakh" : "standard"},
                                   {"symbol_position", region.style.symbolAfter ? "after" : "before"},
                                   {"symbol_space", region.style.symbolSpace ? 1 : 0},
                                   {"modules", preset ? encodeJson(stringList(preset->modules)) : "[]"},
                                   {"created_at", now},
                                   {"updated_at", now}});
}

Json ShopProfileController::show(RequestContext& ctx) {
    return profileReply(ctx);
}

Json ShopProfileController::update(RequestContext& ctx) {
    const Json input = ctx.validate(Rules{
        {"country_code", "nullable|string|max:2"},
        {"language", "required|string|in:en,ur,hi,bn,es"},
        {"tax_name", "required|string|max:40"},
        {"decimals", "required|integer|min:0|max:4"},
        {"decimal_sep", "required|string|max:1"},
        {"group_sep", "nullable|string|max:1"},
        {"group_style", "required|string|in:standard,lakh"},
        {"symbol_position", "required|string|in:before,after"},
        {"symbol_space", "required|boolean"},
    });
    // The rule allows any single character; only these two are accepted as a decimal separator.
    const std::string decimalSep = input["decimal_sep"].get<std::string>();
    if (decimalSep != "." && decimalSep != ",")
        throw HttpAbort(422, "The decimal separator must be a dot or a comma.");
    const Json groupInput = input.value("group_sep", Json());
    // A missing or null separator is stored as "", which means that thousands are not separated.
    const std::string groupSep = groupInput.is_string() ? groupInput.get<std::string>() : std::string();
    // With a comma for both, "1,234" could be read in two ways. An empty group separator cannot
    // clash, so it passes with either decimal separator.
    if (!groupSep.empty() && groupSep == decimalSep)
        throw HttpAbort(422, "The thousands separator must differ from the decimal separator.");
    const Json countryInput = input.value("country_code", Json());
    // Stays null for a missing, null or empty country, which clears the column.
    Json country = nullptr;
    if (countryInput.is_string() && !countryInput.get_ref<const std::string&>().empty()) {
        // Upper case comes before the lookup and is also what gets stored: "gb" is looked up and
        // kept as "GB".
        const std::string code = upperAscii(countryInput.get<std::string>());
        if (!countryByCode(code))
            throw HttpAbort(422, "Unknown country.");
        country = code;
    }

    const std::string stamp = dbTimestamp(now());
    // All nine are written on every call: a nullable key left out clears its column.
    const Json values{{"country_code", country},
                      {"language", input["language"]},
                      {"tax_name", input["tax_name"]},
                      {"decimals", toInt(input["decimals"])},
                      {"decimal_sep", decimalSep},
                      {"group_sep", groupSep},
                      {"group_style", input["group_style"]},
                      {"symbol_position", input["symbol_position"]},
                      {"symbol_space", booleanInput(input["symbol_space"]) ? 1 : 0},
                      {"updated_at", stamp}};
    const auto tenantId = ctx.tenantId();
    // The test for a row, the write and the audit entry share one transaction, so a failure in the
    // last step also undoes the profile change.
    ctx.db.transaction([&] {
        if (profileRow(ctx.db, tenantId).is_null()) {
            insertProfile(ctx.db, tenantId, values, stamp);
        } else {
            // Business type and features are left out on purpose of this statement: they change
            // only through applyPreset and setFeatures, and saving the regional form must not
            // reset them.
            ctx.db.execute(
                "UPDATE shop_profile SET country_code = ?, language = ?, tax_name = ?, decimals = ?, "
                "decimal_sep = ?, group_sep = ?, group_style = ?, symbol_position = ?, symbol_space = ?, "
                "updated_at = ? WHERE tenant_id = ?",
                Json::array({values["country_code"], values["language"], values["tax_name"],
                             values["decimals"], values["decimal_sep"], values["group_sep"],
                             values["group_style"], values["symbol_position"], values["symbol_space"], stamp,
                             tenantId}));
        }
        auditTenant(ctx, "shop_profile.update");
    });
    return profileReply(ctx);
}

Json ShopProfileController::applyPreset(RequestContext& ctx) {
    const Json input = ctx.validate(Rules{{"profile", "required|string"}});
    // Looked up before the transaction, so an unknown type is refused with nothing seeded.
    const BusinessPreset* preset = findPreset(input["profile"].get<std::string>());
    if (!preset)
        throw HttpAbort(422, "Unknown business type.");
    const auto tenantId = ctx.tenantId();
    const std::string stamp = dbTimestamp(now());
    // What the lambda returns comes out of the transaction, which is how the seeding counts reach
    // the reply.
    const Json added = ctx.db.transaction([&] {
        const Json row = profileRow(ctx.db, tenantId);
        // Starters are named in the shop's language; those it has under another name count as there.
        const std::string language = row.is_null() ? std::string("en") : valueText(row["language"]);
        // Seeding uses the language read just above, so it must not be moved ahead of that line.
        // It runs even when the shop already has this business type, which lets a shop ask for its
        // starters again.
        Json counts = seedPreset(ctx.db, tenantId, preset->key, stamp, language);
        if (row.is_null()) {
            // No country is known at this point, so the row takes the conventions of the preset
            // for no country, and "en" as its language, the same one the starters were seeded in.
            createShopProfile(ctx.db, tenantId, std::nullopt, stamp, preset->key);
        } else if (valueText(row["business_profile"]) != preset->key) {
            // The preset's own list, without "core": the shop follows its new business type.
            // Starters of the type it already has only add: its features stay as they are.
            ctx.db.execute(
                "UPDATE shop_profile SET business_profile = ?, modules = ?, updated_at = ? WHERE tenant_id = "
                "?",
                Json::array({preset->key, encodeJson(stringList(preset->modules)), stamp, tenantId}));
        }
        auditTenant(ctx, "shop_profile.preset", Json{{"profile", preset->key}});
        return counts;
    });
    // Read after the transaction, so the profile shows the new business type and its features
    // beside the counts of what was added.
    return Json{{"data", readShopProfile(ctx)}, {"added", added}};
}

Json ShopProfileController::setLanguage(RequestContext& ctx) {
    const Json input = ctx.validate(Rules{{"language", "required|string|in:en,ur,hi,bn,es"}});
    const auto tenantId = ctx.tenantId();
    const std::string stamp = dbTimestamp(now());
    // Choosing a language is enough to create the row. Only the language is passed on;
    // insertProfile fills in the type, the features and the decimals the shop showed until now.
    if (profileRow(ctx.db, tenantId).is_null()) {
        insertProfile(ctx.db, tenantId, Json{{"language", input["language"]}}, stamp);
    } else {
        ctx.db.execute("UPDATE shop_profile SET language = ?, updated_at = ? WHERE tenant_id = ?",
                       Json::array({input["language"], stamp, tenantId}));
    }
    return profileReply(ctx);
}

Json ShopProfileController::setFeatures(RequestContext& ctx) {
    const Json& body = ctx.request.body;
    // The body is read directly, without ctx.validate, so its shape is checked by hand. The
    // iterator may be used only after the comparison with end() in the next line.
    const auto modules = body.is_object() ? body.find("modules") : body.end();
    if (!body.is_object() || modules == body.end() || !modules->is_array())
        throw HttpAbort(422, "Send the features as a list.");

    // Repeats are dropped; the first occurrence keeps its place.
    std::vector<std::string> chosen;
    // Holds the same keys as chosen. It is used again below to find out which features were left
    // out.
    std::set<std::string> seen;
    for (const auto& item : *modules) {
        std::string key = valueText(item);
        // The key is copied into the set before it is moved into the list, so the order of these
        // two steps matters. ["a","b","a"] becomes ["a","b"].
        if (seen.insert(key).second)
            chosen.push_back(std::move(key));
    }
    const auto& known = featureKeys();
    // The whole list is checked before the transaction, so one unknown key leaves the stored
    // features and settings as they were.
    for (const auto& key : chosen) {
        if (!known.count(key))
            throw HttpAbort(422, "Unknown feature \"" + key + "\".");
    }
    Json stored = stringList(chosen);
    // Marks the list as the shop's own choice. An empty request is thus stored as ["core"] and
    // switches the optional features off; stored as [] it would bring back those of the business
    // type.
    stored.push_back("core");
    const std::string modulesText = encodeJson(stored);

    const auto tenantId = ctx.tenantId();
    const std::string stamp = dbTimestamp(now());
    ctx.db.transaction([&] {
        if (profileRow(ctx.db, tenantId).is_null()) {
            insertProfile(ctx.db, tenantId, Json{{"modules", modulesText}}, stamp);
        } else {
            ctx.db.execute("UPDATE shop_profile SET modules = ?, updated_at = ? WHERE tenant_id = ?",
                           Json::array({modulesText, stamp, tenantId}));
        }
        // Settings of a feature that is switched off would otherwise keep acting at the till.
        if (!seen.count("loyalty")) {
            // Goes with the feature change in one transaction. The setting is deleted, not hidden,
            // so switching loyalty on later does not bring the old value back. Deleting a row that
            // is not there changes nothing.
            ctx.db.execute("DELETE FROM app_settings WHERE tenant_id = ? AND key = 'loyalty.enabled'",
                           Json::array({tenantId}));
        }
        if (!seen.count("service_charge")) {
            ctx.db.execute("DELETE FROM app_settings WHERE tenant_id = ? AND key = 'sales.service_percent'",
                           Json::array({tenantId}));
        }
        auditTenant(ctx, "shop_profile.features");
    });
    return profileReply(ctx);
}

}  // namespace mw
