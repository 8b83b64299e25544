/*
 * Turns the country and business type of the setup body into defaults, and later writes the rows
 * that follow from them. resolveSetupRegion only reads and checks, so a wrong code is refused
 * before anything of this part is written. seedSetupRegion then takes its result, inside the
 * caller's transaction, and adds the profile, the cash rounding and the preset's rows.
 */
#include "core/api/input/ValueText.h"
#include "core/api/settings/SetupHooks.h"

#include "core/api/HttpAbort.h"
#include "core/api/auth/AuthController.h"
#include "core/api/settings/BusinessPresets.h"
#include "core/api/settings/ShopProfileController.h"
#include "core/db/Db.h"
#include "core/reference/RegionTables.h"
#include "core/values/NumberText.h"

namespace mw {

namespace {

// A missing key, a null and a value that is not a text all read as "", which stands for "not
// given".
std::string textOf(const Json& input, const char* key) {
    const Json v = input.value(key, Json());
    return v.is_string() ? v.get<std::string>() : std::string();
}

}  // namespace

SetupRegion resolveSetupRegion(const Json& input) {
    SetupRegion region;
    region.countryCode = upperAscii(textOf(input, "country_code"));
    region.businessType = textOf(input, "business_profile");
    if (!region.countryCode.empty() && !countryByCode(region.countryCode))
        throw HttpAbort(422, "Unknown country.");
    if (!region.businessType.empty() && !findPreset(region.businessType))
        throw HttpAbort(422, "Unknown business type.");
    // Without a country the struct's own defaults stay: "$", "USD" and a rate of 0.
    if (!region.countryCode.empty()) {
        const RegionPreset preset = regionPresetFor(region.countryCode);
        region.currencySymbol = preset.currency.symbol;
        region.currencyCode = preset.currency.code;
        region.defaultRate = preset.defaultRate;
    }
    return region;
}

void seedSetupRegion(Db& db, std::int64_t tenantId, const SetupRegion& region, const Json& input,
                     const std::string& stamp) {
    if (region.countryCode.empty() && region.businessType.empty())
        return;  // no profile row: the language alone has nowhere to go
    const std::string language = textOf(input, "language");
    createShopProfile(
        db, tenantId,
        region.countryCode.empty() ? std::nullopt : std::optional<std::string>(region.countryCode), stamp,
        region.businessType.empty() ? "general" : region.businessType,
        language.empty() ? std::nullopt : std::optional<std::string>(language));
    // A step of 0 means no rounding, and then no setting row is written.
    const double step = cashRoundingFor(region.countryCode);
    if (step > 0) {
        db.execute("INSERT INTO app_settings (tenant_id, key, value) VALUES (?, ?, ?)",
                   Json::array({tenantId, "sales.cash_rounding", realText(step)}));
    }
    // The profile above says "general" when no type was given, but starter rows are seeded only
    // for a type that was chosen.
    if (!region.businessType.empty())
        seedPreset(db, tenantId, region.businessType, stamp, language);
}

}  // namespace mw
