/*
 * Gives a shop the starting units, categories and custom fields of a business preset, and looks up
 * presets, feature keys and translated starter names. seedPreset finds the preset and runs three
 * steps in turn. Each step loads the shop's live rows, skips what is already there, inserts the
 * rest and returns the number of rows it added. Units and categories are matched through a table
 * of starter names keyed by English, so a run in another language finds the rows of an earlier
 * one. The name index and the feature key set are built at first use and then shared.
 */
#include "core/api/settings/BusinessPresets.h"

#include "core/db/Db.h"
#include "core/values/Numbers.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace mw {

namespace {

// Shop names are compared the way SQLite's lower() does: ASCII letters only.
std::string lowerAscii(std::string s) {
    // Bytes outside A to Z pass through, so UTF-8 text stays intact: "CAFÉ" becomes "cafÉ".
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

// The numbers are positions in StarterName and must follow its order. starterName indexes with
// them unchecked, so they have to stay below 5.
constexpr std::pair<const char*, std::size_t> starterColumns[] = {
    {"en", 0}, {"es", 1}, {"ur", 2}, {"hi", 3}, {"bn", 4}};

const StarterName* findStarterName(const std::string& english) {
    // The map points into the list behind starterNames(), so that list must not change or move
    // after the first call. Keys are the exact English spelling, and the first of two equal names
    // wins.
    static const std::unordered_map<std::string, const StarterName*> byEnglish = [] {
        std::unordered_map<std::string, const StarterName*> out;
        for (const StarterName& name : starterNames())
            out.emplace(name[0], &name);
        return out;
    }();
    const auto it = byEnglish.find(english);
    return it == byEnglish.end() ? nullptr : it->second;
}

// The starter's names in every language, as the shop's names are compared: a starter added
// under one language's name is there whatever the language of a later run.
std::vector<std::string> namesToMatch(const std::string& english) {
    // The English name goes in first, so a starter without a table row can still be matched. With
    // a table row it appears twice, which does not affect the search.
    std::vector<std::string> out{lowerAscii(english)};
    if (const StarterName* name = findStarterName(english)) {
        for (const char* form : *name)
            out.push_back(lowerAscii(form));
    }
    return out;
}

const UnitDefinition* findUnitDefinition(const std::string& name) {
    for (const auto& unit : unitDefinitions()) {
        if (unit.name == name) {
            return &unit;
        }
    }
    return nullptr;
}

int seedUnits(Db& db, std::int64_t tenantId, const BusinessPreset& preset, const std::string& now,
              const std::string& language) {
    // Keyed by lower-case name, so "KG" and "kg" are one unit; if the shop has both, the row read
    // last supplies the id.
    std::unordered_map<std::string, std::int64_t> idByName;
    for (const auto& row : db.select("SELECT id, name FROM uoms WHERE tenant_id = ? AND is_deleted = 0",
                                     Json::array({tenantId}))) {
        idByName[lowerAscii(asText(row["name"]))] = toInt(row["id"]);
    }
    int added = 0;
    // Returns the id of a matching unit, or inserts one under its translated name. Just the insert
    // raises the count.
    auto ensureUnit = [&](const std::string& name) {
        for (const auto& key : namesToMatch(name)) {
            if (const auto it = idByName.find(key); it != idByName.end()) {
                return it->second;
            }
        }
        const std::string shown = starterName(name, language);
        const auto id = db.insert(
            "uoms", Json{{"tenant_id", tenantId}, {"name", shown}, {"created_at", now}, {"updated_at", now}});
        // Recorded at once, because one unit's base may also be listed by the preset itself or be
        // the base of another unit. The later lookup then finds this row instead of adding a
        // second.
        idByName[lowerAscii(shown)] = id;
        ++added;
        return id;
    };
    for (const auto& name : preset.units) {
        const UnitDefinition* unit = findUnitDefinition(name);
        // A preset name without a definition adds no row and is not counted.
        if (!unit) {
            continue;
        }
        const auto id = ensureUnit(name);
        // The base has to exist before the metadata can hold its id, so it is added even when the
        // preset does not list it. In an empty shop, a preset with one unit and an unlisted base
        // therefore returns 2.
        const Json baseId = unit->baseName ? Json(ensureUnit(*unit->baseName)) : Json(nullptr);
        // Metadata already present is left alone, so a factor the shop has set survives. A unit
        // the shop made itself gets metadata here if it has none.
        if (db.selectOne("SELECT uom_id FROM uom_meta WHERE uom_id = ?", Json::array({id})).is_null()) {
            db.insert("uom_meta", Json{{"uom_id", id},
                                       {"abbreviation", unit->abbreviation},
                                       {"unit_group", unit->group},
                                       {"base_uom_id", baseId},
                                       {"factor", unit->factor}});
        }
    }
    return added;
}

int seedCategories(Db& db, std::int64_t tenantId, const BusinessPreset& preset, const std::string& now,
                   const std::string& language) {
    std::unordered_set<std::string> present;
    // Deleted categories are left out, so one the shop has removed is added again by a later run.
    for (const auto& row : db.select("SELECT name FROM categories WHERE tenant_id = ? AND is_deleted = 0",
                                     Json::array({tenantId}))) {
        present.insert(lowerAscii(asText(row["name"])));
    }
    int added = 0;
    for (const auto& name : preset.categories) {
        const auto names = namesToMatch(name);
        if (std::any_of(names.begin(), names.end(),
                        [&](const std::string& n) { return present.count(n) > 0; })) {
            continue;
        }
        const std::string shown = starterName(name, language);
        // Keeps a name that the preset lists twice from being inserted twice.
        present.insert(lowerAscii(shown));
        db.insert("categories",
                  Json{{"tenant_id", tenantId}, {"name", shown}, {"created_at", now}, {"updated_at", now}});
        ++added;
    }
    return added;
}

int seedFields(Db& db, std::int64_t tenantId, const BusinessPreset& preset, const std::string& now,
               const std::string& language) {
    // Entity and key are joined, as in "product:size", so the same key on a customer does not
    // clash. Unlike names, keys are compared with letter case.
    std::unordered_set<std::string> present;
    for (const auto& row :
         db.select("SELECT entity, field_key FROM custom_fields WHERE tenant_id = ? AND is_deleted = 0",
                   Json::array({tenantId}))) {
        present.insert(asText(row["entity"]) + ":" + asText(row["field_key"]));
    }
    // Deleted fields keep their positions, so new ones go after them too.
    std::int64_t position =
        toInt(db.scalar("SELECT COALESCE(MAX(sort_order), 0) FROM custom_fields WHERE tenant_id = ?",
                        Json::array({tenantId})));
    int added = 0;
    for (const auto& field : preset.fields) {
        // One insert both tests and records: second is false when the pair was there already, from
        // the shop or from earlier in this preset.
        if (!present.insert(field.entity + ":" + field.key).second) {
            continue;
        }
        std::vector<std::string> choices;
        for (const auto& option : field.options)
            choices.push_back(starterName(option, language));
        // Stored as JSON list text, the form decodedOptions reads back. A field without choices
        // gets a null column.
        const Json options = choices.empty() ? Json(nullptr) : Json(encodeJson(Json(choices)));
        // The position rises before it is used: with a highest sort_order of 7, the first new
        // field gets 8. Skipped fields use up no number.
        db.insert("custom_fields", Json{{"tenant_id", tenantId},
                                        {"entity", field.entity},
                                        {"field_key", field.key},
                                        {"label", starterName(field.label, language)},
                                        {"field_type", field.type},
                                        {"options", options},
                                        {"is_required", 0},
                                        {"on_receipt", field.onReceipt ? 1 : 0},
                                        {"sort_order", ++position},
                                        {"created_at", now},
                                        {"updated_at", now}});
        ++added;
    }
    return added;
}

}  // namespace

const BusinessPreset* findPreset(const std::optional<std::string>& key) {
    if (!key) {
        return nullptr;
    }
    for (const auto& preset : businessPresets()) {
        if (preset.key == *key) {
            return &preset;
        }
    }
    return nullptr;
}

std::vector<std::string> presetModules(const std::optional<std::string>& key) {
    const BusinessPreset* preset = findPreset(key);
    if (!preset) {
        // The preset list must keep its "general" entry, since the pointer is used straight after
        // this fallback.
        preset = findPreset("general");
    }
    return preset->modules;
}

const std::set<std::string>& featureKeys() {
    static const std::set<std::string> keys = [] {
        std::set<std::string> out;
        for (const auto& capability : capabilities()) {
            out.insert(capability.key);
        }
        return out;
    }();
    return keys;
}

std::string starterName(const std::string& english, const std::string& language) {
    const StarterName* name = findStarterName(english);
    if (!name)
        return english;
    // Codes are compared exactly, so "es" finds the Spanish name while "es-MX" or "ES" falls back
    // to English.
    for (const auto& [code, column] : starterColumns) {
        if (language == code)
            return (*name)[column];
    }
    return english;
}

Json seedPreset(Db& db, std::int64_t tenantId, const std::string& presetKey, const std::string& now,
                const std::string& language) {
    // The three keys are set up front, so the answer has the same shape for an unknown preset.
    Json counts{{"units", 0}, {"categories", 0}, {"fields", 0}};
    const BusinessPreset* preset = findPreset(presetKey);
    if (!preset) {
        return counts;
    }
    counts["units"] = seedUnits(db, tenantId, *preset, now, language);
    counts["categories"] = seedCategories(db, tenantId, *preset, now, language);
    counts["fields"] = seedFields(db, tenantId, *preset, now, language);
    return counts;
}

}  // namespace mw
