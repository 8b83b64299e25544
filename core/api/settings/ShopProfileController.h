#pragma once
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

class Db;
class RequestContext;

// The shop's regional and money conventions, its business type and its switched-on features.
class ShopProfileController {
  public:
    static Json show(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json applyPreset(RequestContext& ctx);
    static Json setLanguage(RequestContext& ctx);
    static Json setFeatures(RequestContext& ctx);
};

// The profile as every reply gives it; the defaults of the shop's currency when it has no row.
Json readShopProfile(RequestContext& ctx);
// The first profile row of a shop, from its country's region preset and its business type;
// `now` goes to both time stamps. Runs inside the caller's transaction.
void createShopProfile(Db& db, std::int64_t tenantId, const std::optional<std::string>& countryCode,
                       const std::string& now, const std::string& presetKey,
                       const std::optional<std::string>& language = std::nullopt);

}  // namespace mw
