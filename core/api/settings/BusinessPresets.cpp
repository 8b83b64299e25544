#include "core/api/settings/BusinessPresets.h"

#include "core/db/Db.h"
#include "core/values/Numbers.h"

#include <unordered_map>
#include <unordered_set>

namespace mw {

namespace {

// Shop names are compared the way SQLite's lower() does: ASCII letters only.
std::string lowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

const UnitDefinition* findUnitDefinition(const std::string& name) {
    for (const auto& unit : unitDefinitions()) {
        if (unit.name == name) {
            return &unit;
        }
    }
    return nullptr;
}

int seedUnits(Db& db, std::int64_t tenantId, const BusinessPreset& preset, const std::string& now) {
    std::unordered_map<std::string, std::int64_t> idByName;
    for (const auto& row : db.select("SELECT id, name FROM uoms WHERE tenant_id = ? AND is_deleted = 0",
                                     Json::array({tenantId}))) {
        idByName[lowerAscii(asText(row["name"]))] = toInt(row["id"]);
    }
    int added = 0;
    auto ensureUnit = [&](const std::string& name) {
        const auto key = lowerAscii(name);
        if (const auto it = idByName.find(key); it != idByName.end()) {
            return it->second;
        }
        const auto id = db.insert(
            "uoms", Json{{"tenant_id", tenantId}, {"name", name}, {"created_at", now}, {"updated_at", now}});
        idByName[key] = id;
        ++added;
        return id;
    };
    for (const auto& name : preset.units) {
        const UnitDefinition* unit = findUnitDefinition(name);
        if (!unit) {
            continue;
        }
        const auto id = ensureUnit(name);
        const Json baseId = unit->baseName ? Json(ensureUnit(*unit->baseName)) : Json(nullptr);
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

int seedCategories(Db& db, std::int64_t tenantId, const BusinessPreset& preset, const std::string& now) {
    std::unordered_set<std::string> present;
    for (const auto& row : db.select("SELECT name FROM categories WHERE tenant_id = ? AND is_deleted = 0",
                                     Json::array({tenantId}))) {
        present.insert(lowerAscii(asText(row["name"])));
    }
    int added = 0;
    for (const auto& name : preset.categories) {
        if (!present.insert(lowerAscii(name)).second) {
            continue;
        }
        db.insert("categories",
                  Json{{"tenant_id", tenantId}, {"name", name}, {"created_at", now}, {"updated_at", now}});
        ++added;
    }
    return added;
}

int seedFields(Db& db, std::int64_t tenantId, const BusinessPreset& preset, const std::string& now) {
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
        if (!present.insert(field.entity + ":" + field.key).second) {
            continue;
        }
        const Json options = field.options.empty() ? Json(nullptr) : Json(encodeJson(Json(field.options)));
        db.insert("custom_fields", Json{{"tenant_id", tenantId},
                                        {"entity", field.entity},
                                        {"field_key", field.key},
                                        {"label", field.label},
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

Json seedPreset(Db& db, std::int64_t tenantId, const std::string& presetKey, const std::string& now) {
    Json counts{{"units", 0}, {"categories", 0}, {"fields", 0}};
    const BusinessPreset* preset = findPreset(presetKey);
    if (!preset) {
        return counts;
    }
    counts["units"] = seedUnits(db, tenantId, *preset, now);
    counts["categories"] = seedCategories(db, tenantId, *preset, now);
    counts["fields"] = seedFields(db, tenantId, *preset, now);
    return counts;
}

}  // namespace mw
