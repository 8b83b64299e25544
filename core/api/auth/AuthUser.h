#pragma once
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mw {

class Db;

// The signed-in user of a request: the whole users row (secrets included; it never leaves
// the backend as it is), the role's name and its permission list.
struct AuthUser {
    Json user;
    std::optional<std::string> roleName;
    std::vector<std::string> permissions;

    std::int64_t id() const;
    std::int64_t tenantId() const;
    std::string name() const;
    // Finer checks inside a route: the permission list without the ".manage" rule.
    bool can(const std::string& permission) const;
};

std::optional<AuthUser> loadAuthUser(Db& db, const Json& userId);
std::optional<AuthUser> authenticateToken(Db& db, const std::optional<std::string>& token);
int shopDecimals(Db& db, const Json& tenantId);
// SHA-256 of the token's secret part (after the first "|"), as 64 lower-case hex digits.
std::string tokenHash(const std::string& token);

}  // namespace mw
