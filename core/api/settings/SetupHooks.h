#pragma once
// The country and business-type part of first-run setup: the currency and tax defaults of
// the shop's country, and the profile, rounding setting and preset seeded with it.
#include "core/values/Json.h"

#include <cstdint>
#include <string>

namespace mw {

class Db;

struct SetupRegion {
    std::string countryCode;   // upper case, "" when none was given
    std::string businessType;  // "" when none was given
    std::string currencySymbol = "$";
    std::string currencyCode = "USD";
    double defaultRate = 0;
};

// Reads and checks country_code and business_profile of the validated setup body (422 for
// unknown ones).
SetupRegion resolveSetupRegion(const Json& input);
// Inside the setup transaction, after the shop's first rows.
void seedSetupRegion(Db& db, std::int64_t tenantId, const SetupRegion& region, const Json& input,
                     const std::string& stamp);

}  // namespace mw
