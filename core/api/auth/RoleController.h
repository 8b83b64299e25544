#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

#include <cstdint>
#include <optional>

namespace mw {

class Db;
class RequestContext;

// Roles, the permission catalogue and matrix the role editors are built from, the starter
// roles, and each role's own discount limit.
class RoleController {
  public:
    static Json index(RequestContext& ctx);
    static Json permissions(RequestContext& ctx);
    static Json matrix(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);
    static Json addStarters(RequestContext& ctx);
    static Json showLimits(RequestContext& ctx);
    static Json updateLimits(RequestContext& ctx);
};

// True when the role row's permissions decode to a list holding "*".
bool isOwnerRole(const Json& role);
// The items as texts, repeats dropped, in the order they first appear.
Json uniquePermissions(const Json& list);
// The role row as replies show it, or null when the id is null or names no row.
Json roleJson(Db& db, const Json& roleId);
// Fails when another role of the tenant (other than ignoreId) has the name.
RuleFunction uniqueRoleName(Db& db, std::int64_t tenantId,
                            std::optional<std::int64_t> ignoreId = std::nullopt);
Rules roleRules(Db& db, std::int64_t tenantId, std::optional<std::int64_t> roleId = std::nullopt);

}  // namespace mw
