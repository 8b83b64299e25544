#pragma once
// Business types a new shop starts from (categories, units and custom fields that suit the
// trade, and its usual features), the built-in units of measure and the switchable features.
#include "core/values/Json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mw {

class Db;

struct PresetField {
    std::string entity;  // "product", "customer" or "supplier"
    std::string key;     // the field_key to create
    std::string label;
    std::string type;                  // "text", "number", "date", "yesno" or "choice"
    std::vector<std::string> options;  // choice texts; empty for other types
    bool onReceipt = false;
};

struct BusinessPreset {
    std::string key;
    std::string label;
    std::string description;
    std::vector<std::string> categories;
    std::vector<std::string> units;  // names of unit definitions
    std::vector<PresetField> fields;
    std::vector<std::string> modules;  // feature keys
};

struct UnitDefinition {
    std::string name;
    std::string abbreviation;
    std::string group;                    // "count", "weight", "volume", "length" or "portion"
    std::optional<std::string> baseName;  // none for a base unit and for units without a base
    double factor = 1;                    // base units in one unit
};

struct Capability {
    std::string key;
    std::string label;
    std::string description;
    std::string group;  // "selling", "stock" or "kitchen"
};

// A starter's name in English, Spanish, Urdu, Hindi and Bengali, in that order.
using StarterName = std::array<const char*, 5>;

const std::vector<BusinessPreset>& businessPresets();
// The names of every starter a preset adds (StarterNameData.cpp).
const std::vector<StarterName>& starterNames();
// A starter's name in the language ("en", "es", "ur", "hi", "bn"); the English name for a
// language or a name the table lacks.
std::string starterName(const std::string& english, const std::string& language);
const std::vector<UnitDefinition>& unitDefinitions();
const std::vector<Capability>& capabilities();

// Exact key match (letter case counts); nullptr when none matches or the key is missing.
const BusinessPreset* findPreset(const std::optional<std::string>& key);
// A copy of the preset's features, or of the "general" preset's when the key matches none.
std::vector<std::string> presetModules(const std::optional<std::string>& key);
// The keys of all features; "core" is not one of them.
const std::set<std::string>& featureKeys();

// Adds the preset's units (with their metadata), categories and custom fields that the shop
// lacks, matching by name (any letter case, in any language the starter has a name in) or by
// entity and key. What it adds is named in the language: the shop's own data from then on. Runs
// inside the caller's transaction. Returns {"units": n, "categories": n, "fields": n}, the rows
// added; an unknown preset adds nothing.
Json seedPreset(Db& db, std::int64_t tenantId, const std::string& presetKey, const std::string& now,
                const std::string& language = "en");

}  // namespace mw
