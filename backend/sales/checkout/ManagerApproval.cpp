/*
 * Settles who answers for a restricted action: the caller if permitted, otherwise the first user
 * of the shop, by id, who holds the permission and whose PIN matches. The two 403 codes let a
 * client tell a missing PIN from a wrong one.
 */
#include "backend/sales/checkout/ManagerApproval.h"

#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/auth/Passwords.h"
#include "core/api/auth/Permissions.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"

namespace mw {

AuthUser requireManagerApproval(RequestContext& ctx, const std::string& permission,
                                const std::string& reason) {
    if (ctx.authUser().can(permission))
        return ctx.authUser();
    const Json& body = ctx.request.body;
    const Json sent = body.is_object() ? body.value("approver_pin", Json()) : Json();
    const std::string pin = sent.is_null() ? std::string() : asText(sent);
    if (pin.empty())
        throw HttpAbort(403, "Manager approval needed: " + reason + ".", nullptr,
                        std::string("approval_required"));
    // The order by id decides which user is recorded as approver when two of them share a PIN.
    const Json candidates = ctx.db.select(
        "SELECT id, pin FROM users WHERE tenant_id = ? AND is_deleted = 0 AND pin IS NOT NULL ORDER BY id",
        Json::array({ctx.tenantId()}));
    bool checked = false;
    for (const Json& row : candidates) {
        const auto user = loadAuthUser(ctx.db, row["id"]);
        // The permission first: bcrypt runs only for users who could approve.
        if (!user || !permissionMatches(user->permissions, permission))
            continue;
        // Set before the comparison, so the extra run after the loop happens only when no PIN was
        // compared at all.
        checked = true;
        if (verifyPassword(pin, row["pin"]))
            return *user;
    }
    // A shop with nobody who could approve answers as slowly as one whose PINs did not match.
    if (!checked)
        verifyPassword(pin, Json());
    throw HttpAbort(403, "That manager PIN was not accepted.", nullptr, std::string("invalid_pin"));
}

}  // namespace mw
