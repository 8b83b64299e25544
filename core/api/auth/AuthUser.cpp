/*
 * Turns a request's token or a user id into the signed-in user with role name and permissions, and
 * finds how many decimals a shop uses. Both ways of loading a user end in authUserOfRow, so a
 * deleted user is refused on either one. Tokens are found by the hash from tokenHash, which
 * issueToken also uses when it stores them, so the two must stay in step.
 */
#include "core/api/auth/AuthUser.h"

#include "core/api/auth/Permissions.h"
#include "core/db/Db.h"
#include "core/reference/RegionTables.h"
#include "core/values/Numbers.h"

#include <sodium.h>

#include <algorithm>

namespace mw {

// value() gives null for a missing key, which [] on a const Json would not check for.
std::int64_t AuthUser::id() const {
    return toInt(user.value("id", Json()));
}
std::int64_t AuthUser::tenantId() const {
    return toInt(user.value("tenant_id", Json()));
}
std::string AuthUser::name() const {
    // Binding the result to a const reference keeps the temporary alive until the return.
    const Json& n = user.contains("name") ? user["name"] : Json();
    return n.is_string() ? n.get<std::string>() : std::string();
}
bool AuthUser::can(const std::string& permission) const {
    return permissionMatches(permissions, permission);
}

// "7|abc" and "abc" give the same hash; a text without a bar is hashed whole.
std::string tokenHash(const std::string& token) {
    const auto bar = token.find('|');
    const std::string secret = bar == std::string::npos ? token : token.substr(bar + 1);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (unsigned char b : digest) {
        // High four bits first: 0x3f becomes "3f", and 32 bytes fill the 64 characters.
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

namespace {

// The signed-in user of a users row (null: none), with the role's name and permissions.
std::optional<AuthUser> authUserOfRow(Db& db, Json row) {
    // Null is tested first, since [] would turn a null row into an object.
    if (row.is_null() || toInt(row["is_deleted"]) == 1)
        return std::nullopt;
    AuthUser au;
    au.user = std::move(row);
    // Without a role, or with a role id that matches no row, the user is still returned, with no
    // role name and no permissions.
    if (!au.user["role_id"].is_null()) {
        Json role = db.selectOne("SELECT name, permissions FROM roles WHERE id = ?",
                                 Json::array({au.user["role_id"]}));
        if (!role.is_null()) {
            if (role["name"].is_string())
                au.roleName = role["name"].get<std::string>();
            const Json& perms = role["permissions"];
            if (perms.is_string() && !perms.get_ref<const std::string&>().empty()) {
                // A damaged permission text grants nothing rather than failing every request.
                Json list = Json::parse(perms.get<std::string>(), nullptr, false);
                if (list.is_array()) {
                    for (const auto& p : list) {
                        if (p.is_string())
                            au.permissions.push_back(p.get<std::string>());
                    }
                }
            }
        }
    }
    return au;
}

}  // namespace

std::optional<AuthUser> loadAuthUser(Db& db, const Json& userId) {
    return authUserOfRow(db, db.selectOne("SELECT * FROM users WHERE id = ?", Json::array({userId})));
}

// The join finds no row for a token whose user is gone, so it is refused like an unknown one.
std::optional<AuthUser> authenticateToken(Db& db, const std::optional<std::string>& token) {
    if (!token || token->empty())
        return std::nullopt;
    // The token's user in the same read: the whole users row, as loadAuthUser reads it.
    return authUserOfRow(
        db, db.selectOne("SELECT u.* FROM personal_access_tokens t JOIN users u ON u.id = t.tokenable_id "
                         "WHERE t.token = ?",
                         Json::array({tokenHash(*token)})));
}

// The answer stays within 0 to 4: a stored 7 becomes 4. A null value, an unknown currency or a
// failed read gives 2.
int shopDecimals(Db& db, const Json& tenantId) {
    try {
        const Json row =
            db.selectOne("SELECT decimals FROM shop_profile WHERE tenant_id = ?", Json::array({tenantId}));
        if (row.is_null()) {
            // Without a profile the shop shows its currency's decimals; rounding must agree.
            const Json code =
                db.scalar("SELECT currency_code FROM tenants WHERE id = ?", Json::array({tenantId}));
            const CurrencyInfo* currency =
                code.is_string() ? currencyByCode(code.get<std::string>()) : nullptr;
            return currency ? std::clamp(currency->decimals, 0, 4) : 2;
        }
        const Json& v = row["decimals"];
        if (v.is_null())
            return 2;
        return static_cast<int>(std::clamp<std::int64_t>(toInt(v), 0, 4));
    } catch (const std::exception&) {
        return 2;
    }
}

}  // namespace mw
