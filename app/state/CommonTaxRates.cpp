/*
 * Picks tax rates by the shop profile's country code.
 */
#include "app/state/CommonTaxRates.h"

#include "core/reference/RegionTables.h"

#include <optional>
#include <string>

namespace mw {

std::vector<double> commonTaxRates(const Json& shopProfile) {
    std::optional<std::string> code;
    if (shopProfile.is_object()) {
        // value() throws on anything but an object, so a null profile skips it and code stays
        // empty.
        const Json value = shopProfile.value("country_code", Json());
        if (value.is_string())
            code = value.get<std::string>();
    }
    return regionPresetFor(code).taxRates;
}

}  // namespace mw
