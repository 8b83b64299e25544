/*
 * Looks a setting up by shop and key and, for numbers, parses its text; nothing is kept between
 * calls, so each one queries the database.
 */
#include "backend/sales/pricing/SaleSettings.h"

#include "core/api/RequestContext.h"
#include "core/api/settings/AppSettingController.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"

namespace mw {

std::optional<std::string> readAppSetting(RequestContext& ctx, const std::string& key) {
    const Json v = ctx.db.scalar("SELECT value FROM app_settings WHERE tenant_id = ? AND key = ?",
                                 Json::array({ctx.tenantId(), key}));
    if (v.is_null())
        return std::nullopt;
    return asText(v);
}

double appSettingNumber(RequestContext& ctx, const std::string& key, double fallback) {
    const auto text = readAppSetting(ctx, key);
    if (!text)
        return fallback;
    double out = 0;
    // The parsed value counts only when readSettingNumber reports success, so a half-read text
    // cannot leak out.
    return readSettingNumber(*text, out) ? out : fallback;
}

}  // namespace mw
