#pragma once
#include "core/api/auth/AuthUser.h"
#include "core/values/Clock.h"
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

class Db;
class RequestContext;
class RouteTable;

// Health, first-run setup, sign-in and sign-out, and the signed-in user.
class AuthController {
  public:
    static Json health(RequestContext& ctx);
    static Json setup(RequestContext& ctx);
    static Json login(RequestContext& ctx);
    static Json logout(RequestContext& ctx);
    static Json me(RequestContext& ctx);
    static Json user(RequestContext& ctx);
};

// The token's text form: "<row id>|<40 random letters and digits>"; only the hash is stored.
std::string issueToken(Db& db, std::int64_t userId, TimePoint now);
void revokeToken(Db& db, const std::optional<std::string>& token);
// Signs the user out everywhere but the given sign-in (the caller's own, when it is theirs).
void revokeOtherTokens(Db& db, const Json& userId, const std::optional<std::string>& keep);
Json userJson(const AuthUser& user);
double cashRoundingFor(const Json& countryCode);

}  // namespace mw
