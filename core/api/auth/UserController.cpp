/*
 * Manages a shop's staff accounts: listing, creating, editing and deactivating them. The handlers
 * validate first, then weigh the caller's permissions against the Owner role, and only then write.
 * Two rules run through the writes: only a caller holding "*" may give the Owner role or change an
 * owner's sign-in or role, and a shop may not lose its last active owner. Accounts are never
 * deleted, only marked is_deleted, and a changed password or a deactivation also revokes sign-ins.
 * Replies carry the user's role as a nested object, or null.
 */
#include "core/api/auth/UserController.h"

#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/auth/AuthController.h"
#include "core/api/auth/Passwords.h"
#include "core/api/auth/RoleController.h"
#include "core/api/casts/CastRow.h"
#include "core/db/Db.h"
#include "core/db/DbRow.h"
#include "core/values/Numbers.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mw {

namespace {

// Passwords are hashed by bcrypt, which stops at a NUL character; such texts are refused.
// The role must be one of the caller's shop: a foreign or missing id would otherwise end in a
// foreign-key error or a user holding another shop's permissions.
RuleFunction roleOfShop(Db& db, std::int64_t tenantId) {
    return [&db, tenantId](const Json& value) -> std::optional<std::string> {
        const auto id = wholeNumberOf(value);
        if (!id)
            return std::nullopt;  // the "integer" rule reports it
        const Json row = db.selectOne("SELECT tenant_id FROM roles WHERE id = ?", Json::array({*id}));
        // A missing role, a role of another shop and a role without a tenant all get the same
        // message, so the reply does not tell which ids exist elsewhere.
        if (row.is_null() || row["tenant_id"].is_null() || toInt(row["tenant_id"]) != tenantId) {
            return "The selected role id is invalid.";
        }
        return std::nullopt;
    };
}

// Looks for "*" itself. Holding "users.*" or "users.manage" is enough to manage staff but not to
// act as an owner.
bool holdsEverything(const AuthUser& user) {
    return std::find(user.permissions.begin(), user.permissions.end(), "*") != user.permissions.end();
}

// A null result is fine for isOwnerRole, which then answers false, so a user without a role is
// never taken for an owner.
Json roleRow(Db& db, const Json& roleId) {
    return roleId.is_null() ? Json(nullptr) : db.find("roles", roleId);
}

// Whether an active user of the tenant other than `userId` holds an Owner role.
bool anotherActiveOwner(Db& db, std::int64_t tenantId, const Json& userId) {
    // The inner join leaves out users without a role. Owner status is decided by isOwnerRole
    // rather than in SQL, because permissions is stored as JSON text.
    const Json rows = db.select(
        "SELECT r.permissions FROM users u JOIN roles r ON r.id = u.role_id "
        "WHERE u.tenant_id = ? AND u.is_deleted = 0 AND u.id <> ?",
        Json::array({tenantId, userId}));
    return std::any_of(rows.begin(), rows.end(), [](const Json& r) { return isOwnerRole(r); });
}

// The tenant check is what keeps an id from the URL within the caller's shop; update and destroy
// later write by id alone.
Json findUserOrFail(RequestContext& ctx) {
    Json user = ctx.findOrFail("users", "User", ctx.routeInt("user"));
    ctx.ensureSameTenant(user);
    return user;
}

// Shared texts: update and destroy use the first and the last, store and update the second.
constexpr const char* kOwnerAccount = "Only the owner can change the owner's account.";
constexpr const char* kGiveOwner = "Only the owner can give the Owner role.";
constexpr const char* kKeepOwner = "The shop must keep at least one active owner.";

}  // namespace

std::optional<std::string> validPin(const Json& value) {
    const std::string text = asText(value);
    // Compares with '0' to '9' directly, so the result does not depend on the locale. "0042"
    // passes, "123" is too short and "12a4" has a letter.
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly || text.size() < 4 || text.size() > 8)
        return "The pin field must be between 4 and 8 digits.";
    return std::nullopt;
}

RuleFunction uniqueUsername(Db& db, std::int64_t tenantId) {
    return [&db, tenantId](const Json& value) -> std::optional<std::string> {
        // There is no is_deleted condition, so a deactivated account keeps its user name reserved.
        const Json row = db.selectOne("SELECT id FROM users WHERE username = ? AND tenant_id = ?",
                                      Json::array({asText(value), tenantId}));
        if (!row.is_null())
            return "That username is already taken (it may belong to a deactivated account).";
        return std::nullopt;
    };
}

Json UserController::index(RequestContext& ctx) {
    Json out = Json::array();
    // A reference to the array inside out, so filling users fills the reply.
    auto& users = out.get_ref<Json::array_t&>();
    std::optional<StatementCasts> casts;
    // Runs parallel to users: entry i is the role id of user i, empty when the user has none. Both
    // must be pushed once per row.
    std::vector<std::optional<std::int64_t>> roleIds;
    int pinAt = -1, roleAt = -1;
    // Each user straight from the statement's columns, with room for the two keys added to it.
    ctx.db.eachRow(
        "SELECT id, tenant_id, branch_id, role_id, name, username, pin FROM users\n"
        "WHERE tenant_id = ? AND is_deleted = 0 ORDER BY name",
        Json::array({ctx.tenantId()}), [&](const DbRow& row) {
            // Column positions are known only once a row is there, so the casts and both indexes
            // are set on the first row and reused. With no users they are never needed.
            if (!casts) {
                casts.emplace("users", row);
                pinAt = row.column("pin");
                roleAt = row.column("role_id");
            }
            Json user = casts->row(row, 2);
            auto& fields = user.get_ref<Json::object_t&>();
            const Json pin = row.value(pinAt);
            // Tells the screen whether a PIN is set; null and empty text both count as none.
            fields.emplace_back("has_pin", !pin.is_null() && !asText(pin).empty());
            const Json roleId = row.value(roleAt);
            roleIds.push_back(roleId.is_null() ? std::nullopt : std::optional(toInt(roleId)));
            users.push_back(std::move(user));
        });
    // Each role is read and cast once, however many users hold it.
    std::map<std::int64_t, Json> roles;
    // Roles are added in a second pass, after the statement has been read to its end. Thirty users
    // on three roles cost three role lookups.
    for (std::size_t i = 0; i < users.size(); ++i) {
        auto& fields = users[i].get_ref<Json::object_t&>();
        if (!roleIds[i]) {
            fields.emplace_back("role", nullptr);
            continue;
        }
        auto it = roles.find(*roleIds[i]);
        // A role id that names no row is stored as null in the map too, so it is not looked up
        // again.
        if (it == roles.end())
            it = roles.emplace(*roleIds[i], roleJson(ctx.db, *roleIds[i])).first;
        fields.emplace_back("role", it->second);
    }
    return Json{{"data", std::move(out)}};
}

Json UserController::store(RequestContext& ctx) {
    const std::int64_t tenantId = ctx.tenantId();
    const Json input = ctx.validate(Rules{
        {"name", "required|string|max:255|no_control"},
        {"username",
         RuleList{"required", "string", "max:100", "no_control", uniqueUsername(ctx.db, tenantId)}},
        {"password", RuleList{"required", "string", "min:6", kPasswordMaxRule, noNulCharacter("password")}},
        {"role_id", RuleList{"required", "integer", roleOfShop(ctx.db, tenantId)}},
    });
    const std::int64_t roleId = toInt(input["role_id"]);
    // Without this a caller with only staff permissions could create an account that holds
    // everything. The role id has already passed roleOfShop, so it belongs to this shop.
    if (isOwnerRole(roleRow(ctx.db, roleId)) && !holdsEverything(ctx.authUser()))
        throw HttpAbort(403, kGiveOwner);

    const Json stamps = ctx.timestamps();
    const auto id =
        ctx.db.insert("users", Json{{"tenant_id", tenantId},
                                    {"branch_id", ctx.branchId()},
                                    {"role_id", roleId},
                                    {"name", input["name"]},
                                    {"username", input["username"]},
                                    {"password", hashPassword(input["password"].get<std::string>())},
                                    {"created_at", stamps["created_at"]},
                                    {"updated_at", stamps["updated_at"]}});
    // The columns are named so that the password hash stays out of the reply.
    const Json row = ctx.db.selectOne(
        "SELECT id, name, created_at, updated_at, tenant_id, branch_id, role_id, username FROM users WHERE "
        "id = ?",
        Json::array({id}));
    Json user = castRow("users", row);
    user["role"] = roleJson(ctx.db, row["role_id"]);
    return Json{{"data", user}};
}

Json UserController::update(RequestContext& ctx) {
    const Json user = findUserOrFail(ctx);
    const Json id = user["id"];
    const Json input = ctx.validate(Rules{
        {"name", "required|string|max:255|no_control"},
        {"role_id", RuleList{"required", "integer", roleOfShop(ctx.db, ctx.tenantId())}},
        {"password", RuleList{"nullable", "string", "min:6", kPasswordMaxRule, noNulCharacter("password")}},
        // "0" is how the staff screen says "keep the PIN": it passes and changes nothing.
        {"pin",
         RuleList{"nullable", [](const Json& v) { return asText(v) == "0" ? std::nullopt : validPin(v); }}},
    });
    const std::int64_t roleId = toInt(input["role_id"]);
    const Json password = input.value("password", Json());
    const Json pin = input.value("pin", Json());
    // A PIN of "0" never replaces the stored one, and no route removes a PIN.
    const bool setsPin = !pin.is_null() && !asText(pin).empty() && asText(pin) != "0";

    // wasOwner comes from the stored role and staysOwner from the requested one. Owner to cashier
    // gives true and false, cashier to owner false and true.
    const bool wasOwner = isOwnerRole(roleRow(ctx.db, user["role_id"]));
    const bool staysOwner = isOwnerRole(roleRow(ctx.db, roleId));
    // A user without a role counts as changing, since the request must name one.
    const bool roleChanges = user["role_id"].is_null() || toInt(user["role_id"]) != roleId;
    // A caller without "*" may still rename an owner, as long as the request leaves password, PIN
    // and role alone.
    if (!holdsEverything(ctx.authUser())) {
        if (wasOwner && (!password.is_null() || setsPin || roleChanges))
            throw HttpAbort(403, kOwnerAccount);
        if (staysOwner && !wasOwner)
            throw HttpAbort(403, kGiveOwner);
    }
    // Applies to owners as well, including one who demotes themselves. A deactivated owner is
    // exempt, because that account does not count as active anyway.
    if (wasOwner && !staysOwner && toInt(user["is_deleted"]) == 0 &&
        !anotherActiveOwner(ctx.db, ctx.tenantId(), id)) {
        throw HttpAbort(403, kKeepOwner);
    }

    // Password and PIN join the update only when the request sets them, so leaving them out keeps
    // the stored hashes.
    Json values{{"name", input["name"]}, {"role_id", roleId}, {"updated_at", ctx.timestamps()["updated_at"]}};
    if (!password.is_null())
        values["password"] = hashPassword(password.get<std::string>());
    if (setsPin)
        values["pin"] = hashPassword(asText(pin));
    // The new password and the revoked sign-ins belong in one transaction, so neither takes effect
    // without the other. The request's own token is passed along here; destroy passes none.
    ctx.db.transaction([&] {
        ctx.db.update("users", id, values);
        // Whoever knew the old password may still hold a sign-in made with it.
        if (!password.is_null())
            revokeOtherTokens(ctx.db, id, ctx.request.token);
        if (setsPin)
            ctx.audit("user.pin_set", Json::object(), nullptr, id, "user");
    });

    Json out = castRow("users", ctx.db.find("users", id));
    out["role"] = roleJson(ctx.db, roleId);
    return Json{{"data", out}};
}

Json UserController::destroy(RequestContext& ctx) {
    const Json user = findUserOrFail(ctx);
    // Tested first, so even an owner with other owners beside them cannot deactivate themselves.
    if (toInt(user["id"]) == ctx.userId())
        throw HttpAbort(422, "You cannot deactivate your own account.");
    if (isOwnerRole(roleRow(ctx.db, user["role_id"]))) {
        if (!holdsEverything(ctx.authUser()))
            throw HttpAbort(403, kOwnerAccount);
        // An owner who is already deactivated skips the check, since repeating the step takes no
        // active owner away.
        if (toInt(user["is_deleted"]) == 0 && !anotherActiveOwner(ctx.db, ctx.tenantId(), user["id"])) {
            throw HttpAbort(403, kKeepOwner);
        }
    }
    ctx.db.transaction([&] {
        // The row stays, so records that refer to the user still find it.
        ctx.db.update("users", user["id"],
                      Json{{"is_deleted", 1}, {"updated_at", ctx.timestamps()["updated_at"]}});
        revokeOtherTokens(ctx.db, user["id"], std::nullopt);
    });
    return Json{{"message", "User deactivated."}};
}

}  // namespace mw
