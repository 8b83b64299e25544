/*
 * Builds the settings key from the signed-in user's role id; a user without a role looks up
 * "role..discount_percent", and text that fails to parse falls back to 10.
 */
#include "backend/sales/checkout/DiscountLimit.h"

#include "backend/sales/pricing/SaleSettings.h"
#include "core/api/RequestContext.h"
#include "core/values/Numbers.h"

namespace mw {

double roleDiscountLimit(RequestContext& ctx) {
    const Json role = ctx.authUser().user.value("role_id", Json());
    const auto text =
        readAppSetting(ctx, "role." + (role.is_null() ? std::string() : asText(role)) + ".discount_percent");
    double limit = 0;
    return text && parseDoubleText(*text, limit) ? limit : 10.0;
}

}  // namespace mw
