/*
 * Answers the role editor's requests: it lists and edits a tenant's roles, offers the permissions
 * to choose from, adds starter roles and keeps a discount limit per role. Handlers that name a
 * role load it through one tenant-checked lookup before they act on it. Writes run in a
 * transaction together with their audit row, and replies are then built from the database rather
 * than from the input. The Owner role, recognised by "*" in its permissions, can be neither
 * updated nor deleted here, though its limit can be set. The rules and role helpers outside the
 * anonymous namespace also serve the staff screens.
 */
#include "core/api/auth/RoleController.h"

#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/auth/PermissionCatalogue.h"
#include "core/api/casts/CastRow.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace mw {

namespace {

Json entryJson(const PermissionEntry& e) {
    return Json{{"key", e.key}, {"label", e.label}, {"group", e.group}};
}

// Every handler with a {role} in its route starts here. The tenant check must come before the row
// is used, because the id comes from the URL and the later statements on roles select by id alone.
Json findRoleOrFail(RequestContext& ctx) {
    Json role = ctx.findOrFail("roles", "Role", ctx.routeInt("role"));
    ctx.ensureSameTenant(role);
    return role;
}

// The limit lives in app_settings, not on the role row, so reader and writer must build the same
// key: role 7 gives "role.7.discount_percent".
std::string limitKey(const Json& roleId) {
    return "role." + asText(roleId) + ".discount_percent";
}

Json limitsReply(RequestContext& ctx, const Json& roleId) {
    const Json row = ctx.db.selectOne("SELECT value FROM app_settings WHERE tenant_id = ? AND key = ?",
                                      Json::array({ctx.tenantId(), limitKey(roleId)}));
    // Stays null when no row exists or its value is not a number, so the editor gets the same
    // reply for "no limit" and for an unreadable one.
    Json percent = nullptr;
    if (row.is_object()) {
        const Json& value = row["value"];
        double d = 0;
        // updateLimits stores text, but a value column can also come back as a number, so both
        // forms are accepted.
        if (value.is_number()) {
            percent = toDouble(value);
        } else if (value.is_string() && parseDoubleText(value.get_ref<const std::string&>(), d)) {
            percent = d;
        }
    }
    return Json{{"data", Json{{"discount_percent", percent}}}};
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty())
            out += ",";
        out += item;
    }
    return out;
}

// Reads the row again after a write, so the reply shows what was stored, in the same cast form
// index uses.
Json castRole(Db& db, const Json& id) {
    return castRow("roles", db.find("roles", id));
}

}  // namespace

bool isOwnerRole(const Json& role) {
    if (!role.is_object())
        return false;
    // Takes a raw row, where permissions is JSON text, as well as a row whose permissions are
    // already a list. A missing key, text that does not decode or anything but a list counts as
    // not Owner.
    Json permissions = role.value("permissions", Json());
    if (permissions.is_string()) {
        try {
            permissions = decodeJson(permissions.get<std::string>());
        } catch (const std::exception&) {
            return false;
        }
    }
    if (!permissions.is_array())
        return false;
    // Only the exact text "*" makes an Owner; an area wildcard such as "catalog.*" does not.
    return std::any_of(permissions.begin(), permissions.end(),
                       [](const Json& p) { return p.is_string() && p.get<std::string>() == "*"; });
}

Json uniquePermissions(const Json& list) {
    Json out = Json::array();
    if (!list.is_array())
        return out;
    // The set only remembers what was seen; the array keeps the order. ["a", "b", "a"] becomes
    // ["a", "b"]. The text is moved only after insert has taken its own copy.
    std::unordered_set<std::string> seen;
    for (const auto& item : list) {
        std::string text = asText(item);
        if (seen.insert(text).second)
            out.push_back(std::move(text));
    }
    return out;
}

Json roleJson(Db& db, const Json& roleId) {
    if (roleId.is_null())
        return Json(nullptr);
    const Json row = db.find("roles", roleId);
    return row.is_null() ? Json(nullptr) : castRow("roles", row);
}

RuleFunction uniqueRoleName(Db& db, std::int64_t tenantId, std::optional<std::int64_t> ignoreId) {
    // The rule holds a reference to db and copies of the two ids, so it must not outlive the Db it
    // was built with.
    return [&db, tenantId, ignoreId](const Json& value) -> std::optional<std::string> {
        std::string sql = "SELECT id FROM roles WHERE name = ? AND tenant_id = ?";
        Json params = Json::array({asText(value), tenantId});
        // Without this an update that keeps the role's own name would be refused as a duplicate of
        // itself.
        if (ignoreId) {
            sql += " AND id <> ?";
            params.push_back(*ignoreId);
        }
        if (!db.selectOne(sql, params).is_null())
            return "The name has already been taken.";
        return std::nullopt;
    };
}

// store passes no roleId and update passes the role's own. The permitted names are built from
// allPermissionKeys, so a new permission becomes assignable once it is added there, and a wildcard
// passes only if that list holds it.
Rules roleRules(Db& db, std::int64_t tenantId, std::optional<std::int64_t> roleId) {
    return Rules{
        {"name",
         RuleList{"required", "string", "max:60", "no_control", uniqueRoleName(db, tenantId, roleId)}},
        {"permissions", "required|array"},
        {"permissions.*", "required|string|in:" + joined(allPermissionKeys())},
    };
}

Json RoleController::index(RequestContext& ctx) {
    Json out = Json::array();
    for (const auto& row : ctx.db.select("SELECT * FROM roles WHERE tenant_id = ? ORDER BY name",
                                         Json::array({ctx.tenantId()}))) {
        Json role = castRow("roles", row);
        // Counts active users only, the same condition destroy uses to refuse a delete, so a role
        // with a count of 0 can be deleted unless it is the Owner role. This costs one query per
        // role.
        role["staff_count"] = toInt(ctx.db.scalar(
            "SELECT COUNT(*) FROM users WHERE role_id = ? AND is_deleted = 0", Json::array({row["id"]})));
        out.push_back(std::move(role));
    }
    return Json{{"data", out}};
}

Json RoleController::permissions(RequestContext&) {
    Json out = Json::array();
    for (const auto& entry : permissionCatalogue())
        out.push_back(entryJson(entry));
    return Json{{"data", out}};
}

Json RoleController::matrix(RequestContext&) {
    // The grid stands in for these three on the editor.
    static const std::vector<std::string> coveredByGrid{"catalog.manage", "purchasing.manage",
                                                        "customers.manage"};
    // The remaining entries keep the catalogue's order. A covered permission is left out of this
    // reply only; permissions still lists it and roleRules still accepts it.
    Json singles = Json::array();
    for (const auto& entry : permissionCatalogue()) {
        if (std::find(coveredByGrid.begin(), coveredByGrid.end(), entry.key) == coveredByGrid.end()) {
            singles.push_back(entryJson(entry));
        }
    }
    Json grid = Json::array();
    for (const auto& m : matrixModules())
        grid.push_back(Json{{"module", m.module}, {"label", m.label}});
    Json actions = Json::array();
    for (const auto& a : gridActions())
        actions.push_back(a);
    return Json{
        {"data",
         Json{{"singles", singles}, {"grid", grid}, {"actions", actions}, {"default_discount_percent", 10}}}};
}

Json RoleController::store(RequestContext& ctx) {
    // Validation runs before the transaction opens, so a refused request writes nothing.
    const Json input = ctx.validate(roleRules(ctx.db, ctx.tenantId()));
    const Json stamps = ctx.timestamps();
    const auto id = ctx.db.transaction([&] {
        const auto newId =
            ctx.db.insert("roles", Json{{"tenant_id", ctx.tenantId()},
                                        {"name", input["name"]},
                                        {"permissions", encodeJson(uniquePermissions(input["permissions"]))},
                                        {"created_at", stamps["created_at"]},
                                        {"updated_at", stamps["updated_at"]}});
        ctx.audit("role.create", Json{{"name", input["name"]}}, nullptr, newId, "role");
        return newId;
    });
    return Json{{"data", castRole(ctx.db, id)}};
}

Json RoleController::update(RequestContext& ctx) {
    const Json role = findRoleOrFail(ctx);
    // Tested on the stored row and before validation, so an Owner role answers 422 whatever the
    // request holds.
    if (isOwnerRole(role))
        throw HttpAbort(422, "The Owner role cannot be changed.");
    const std::int64_t id = toInt(role["id"]);
    // The name is checked within the role's own tenant, with this role's id left out of the
    // search.
    const Json input = ctx.validate(roleRules(ctx.db, toInt(role["tenant_id"]), id));
    ctx.db.transaction([&] {
        ctx.db.update("roles", id,
                      Json{{"name", input["name"]},
                           {"permissions", encodeJson(uniquePermissions(input["permissions"]))},
                           {"updated_at", ctx.timestamps()["updated_at"]}});
        ctx.audit("role.update", Json{{"name", input["name"]}}, nullptr, id, "role");
    });
    return Json{{"data", castRole(ctx.db, id)}};
}

Json RoleController::destroy(RequestContext& ctx) {
    const Json role = findRoleOrFail(ctx);
    if (isOwnerRole(role))
        throw HttpAbort(422, "The Owner role cannot be deleted.");
    const Json id = role["id"];
    ctx.db.transaction([&] {
        // The check sits in the same transaction as the delete, so both act on one state of the
        // users table. Throwing here leaves the role and its users as they were.
        const Json holder = ctx.db.selectOne(
            "SELECT id FROM users WHERE role_id = ? AND is_deleted = 0 LIMIT 1", Json::array({id}));
        if (!holder.is_null())
            throw HttpAbort(422, "Move the staff on this role to another role first.");
        // Only deactivated users are left on the role; the foreign key would refuse the delete
        // while they still point at it.
        ctx.db.execute("UPDATE users SET role_id = NULL WHERE role_id = ?", Json::array({id}));
        ctx.db.execute("DELETE FROM roles WHERE id = ?", Json::array({id}));
        ctx.audit("role.delete", Json{{"name", role["name"]}}, nullptr, id, "role");
    });
    return Json{{"message", "Role deleted."}};
}

// Can be repeated: a starter whose name the tenant already has is skipped, whatever permissions
// that role holds now, so a second run adds only what has since been deleted or renamed.
Json RoleController::addStarters(RequestContext& ctx) {
    const std::int64_t tenantId = ctx.tenantId();
    const auto& valid = allPermissionKeys();
    const int added = ctx.db.transaction([&] {
        int count = 0;
        for (const auto& starter : starterRoles()) {
            if (!ctx.db
                     .selectOne("SELECT id FROM roles WHERE tenant_id = ? AND name = ?",
                                Json::array({tenantId, starter.name}))
                     .is_null()) {
                continue;
            }
            Json permissions = Json::array();
            // Starter roles do not pass through roleRules, so names outside the valid list are
            // dropped here. The role is still created with the names that remain, even if none do.
            for (const auto& p : starter.permissions) {
                if (std::find(valid.begin(), valid.end(), p) != valid.end())
                    permissions.push_back(p);
            }
            const Json stamps = ctx.timestamps();
            ctx.db.insert("roles", Json{{"tenant_id", tenantId},
                                        {"name", starter.name},
                                        {"permissions", encodeJson(permissions)},
                                        {"created_at", stamps["created_at"]},
                                        {"updated_at", stamps["updated_at"]}});
            ++count;
        }
        // One audit row covers the whole run, and it is written even when nothing was added.
        ctx.audit("role.starters", Json{{"added", count}}, nullptr, tenantId, "tenant");
        return count;
    });
    return Json{{"added", added}};
}

Json RoleController::showLimits(RequestContext& ctx) {
    const Json role = findRoleOrFail(ctx);
    return limitsReply(ctx, role["id"]);
}

Json RoleController::updateLimits(RequestContext& ctx) {
    const Json role = findRoleOrFail(ctx);
    const Json input = ctx.validate(Rules{{"discount_percent", "nullable|numeric|min:0|max:100"}});
    // An absent limit and an explicit null mean the same: the stored limit is removed. A limit of
    // 0 is not empty text, so it is saved as a real limit.
    const Json value = input.value("discount_percent", Json());
    const std::string text = value.is_null() ? std::string() : asText(value);
    const std::string key = limitKey(role["id"]);
    ctx.db.transaction([&] {
        if (!text.empty()) {
            // The upsert relies on (tenant_id, key) being unique. Setting 15 and then 20 leaves
            // one row, holding "20".
            ctx.db.execute(
                "INSERT INTO app_settings (tenant_id, key, value) VALUES (?, ?, ?) "
                "ON CONFLICT(tenant_id, key) DO UPDATE SET value = excluded.value",
                Json::array({ctx.tenantId(), key, text}));
        } else {
            ctx.db.execute("DELETE FROM app_settings WHERE tenant_id = ? AND key = ?",
                           Json::array({ctx.tenantId(), key}));
        }
        ctx.audit("role.limits", Json::object(), nullptr, role["id"], "role");
    });
    // Read back through limitsReply, so a limit saved as text is answered as a number and a
    // removed one as null.
    return limitsReply(ctx, role["id"]);
}

}  // namespace mw
