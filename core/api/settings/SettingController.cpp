/*
 * Serves the shop's tenants row and changes it. An update validates the body, then updateTenant
 * compares each value with the row as stored and writes the columns that differ. The audit entry
 * belongs to the same transaction, so the change and its record stand or fall together. Both
 * routes answer through tenantReply, which asks ctx.currentTenant() anew after the write.
 */
#include "core/api/settings/SettingController.h"

#include "core/api/RequestContext.h"
#include "core/api/casts/CastRow.h"
#include "core/db/Db.h"
#include "core/db/backup/ShopNames.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

namespace mw {

namespace {

// Numbers compare by value when both sides read as numbers; texts compare exactly.
bool sameValue(const Json& stored, const Json& given) {
    if (stored.is_null() || given.is_null())
        return stored.is_null() && given.is_null();
    const std::string a = asText(stored);
    const std::string b = asText(given);
    // One number is enough to compare by value: a stored 17 and a given "17.0" both parse to 17
    // and count as equal, while the two texts "17" and "17.0" differ.
    if (stored.is_number() || given.is_number()) {
        double x = 0, y = 0;
        if (parseDoubleText(a, x) && parseDoubleText(b, y))
            return x == y;
    }
    return a == b;
}

Json tenantReply(RequestContext& ctx) {
    return Json{{"data", castRow("tenants", ctx.currentTenant())}};
}

}  // namespace

void updateTenant(RequestContext& ctx, const Json& tenant, const Json& values) {
    Json changes = Json::object();
    for (auto it = values.begin(); it != values.end(); ++it) {
        // A column the row lacks reads as null, so a given null is no change there.
        const Json stored = tenant.contains(it.key()) ? tenant[it.key()] : Json();
        if (!sameValue(stored, it.value()))
            changes[it.key()] = it.value();
    }
    if (changes.empty())
        return;
    // Added only after the empty check, so saving an unchanged form leaves updated_at alone.
    const std::string stamp = dbTimestamp(now());
    changes["updated_at"] = stamp;
    // Backups made until now are sealed under the name the shop leaves behind.
    const Json formerName = tenant.value("name", Json());
    if (changes.contains("name") && formerName.is_string() && !formerName.get<std::string>().empty())
        rememberFormerShopName(ctx.db.handle(), toInt(tenant["id"]), formerName.get<std::string>(), stamp);
    ctx.db.update("tenants", tenant["id"], changes);
}

Json SettingController::show(RequestContext& ctx) {
    return tenantReply(ctx);
}

Json SettingController::update(RequestContext& ctx) {
    const Json input = ctx.validate(Rules{
        {"name", "required|string|max:255|no_control"},
        {"address", "nullable|string|max:255"},
        {"currency_symbol", "required|string|max:10"},
        {"currency_code", "required|string|max:10"},
        {"default_tax_rate", "required|numeric|min:0|max:100"},
        {"receipt_header", "nullable|string|max:200"},
        {"receipt_footer", "nullable|string|max:200"},
    });
    ctx.db.transaction([&] {
        updateTenant(ctx, ctx.currentTenant(), input);
        ctx.audit("settings.update", Json::object(), nullptr, ctx.tenantId(), "tenant");
    });
    return tenantReply(ctx);
}

}  // namespace mw
