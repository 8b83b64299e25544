#include "core/api/SetupHooks.h"

#include "core/db/Db.h"

namespace mw {

// The region tables and business presets come with the shop-profile routes; until then a
// shop is set up with the plain defaults.
SetupRegion resolveSetupRegion(const Json&) { return SetupRegion{}; }

void seedSetupRegion(Db&, std::int64_t, const SetupRegion&, const Json&, const std::string&) {}

}  // namespace mw
