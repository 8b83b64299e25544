/*
 * Answers first-run setup, sign-in, sign-out and the signed-in user's own data, and makes and
 * deletes the access tokens behind them. Setup and login end the same way: loadAuthUser reads the
 * user with the role, issueToken stores the hash of a fresh secret, and the reply carries the
 * plain token next to userJson. Later requests are matched by that hash, so ending a sign-in means
 * deleting its row. The handlers keep nothing between calls; what lasts is in the database.
 */
#include "core/api/auth/AuthController.h"

#include "core/api/CoreRoutes.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/Route.h"
#include "core/api/auth/Passwords.h"
#include "core/api/casts/CastRow.h"
#include "core/api/input/Validation.h"
#include "core/api/settings/BusinessPresets.h"
#include "core/api/settings/SetupHooks.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace mw {

namespace {

// Writes three digits when they are exact and six otherwise: 500000 microseconds give ".500",
// 123456 give ".123456".
std::string isoNowWithFraction(TimePoint t) {
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(t.time_since_epoch()).count() % 1000000;
    // The remainder is negative for a time before 1970; -1 becomes 999999, so the fraction stays
    // within 0 to 999999.
    const auto us = micros < 0 ? micros + 1000000 : micros;
    std::string base = utcIsoText(t);  // yyyy-MM-ddTHH:mm:ss+00:00
    // The first 19 characters end with the seconds; "+00:00" is dropped because the "Z" added
    // below says the same.
    base = base.substr(0, 19);
    char frac[16];
    if (us % 1000 == 0) {
        std::snprintf(frac, sizeof frac, ".%03lld", static_cast<long long>(us / 1000));
    } else {
        std::snprintf(frac, sizeof frac, ".%06lld", static_cast<long long>(us));
    }
    return base + frac + "Z";
}

std::string randomTokenSecret() {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // sodium_init answers 1 when it has run before, so only a negative result is a failure. It has
    // to come before the random draws.
    if (sodium_init() < 0)
        throw std::runtime_error("the random source is not available");
    std::string s(40, ' ');
    // randombytes_uniform(62) gives 0 to 61 with equal chance, which a plain remainder would not,
    // and so never picks the NUL at index 62 that ends the alphabet.
    for (auto& c : s)
        c = alphabet[randombytes_uniform(62)];
    return s;
}

// Passwords are hashed by bcrypt, which stops at a NUL character; such texts are refused.
std::int64_t tenantCount(Db& db) {
    // Zero means no shop has been set up yet: health reports that, and setup refuses to run on
    // anything above it.
    return toInt(db.scalar("SELECT COUNT(*) FROM tenants"));
}

}  // namespace

// The plain secret is only in the returned text, since the row gets its hash; a lost token can't
// be read back, only replaced by a new sign-in. For row 7 the text is "7|" and the 40 characters.
// tokenHash skips everything up to the bar, so the id plays no part in finding the row again.
std::string issueToken(Db& db, std::int64_t userId, TimePoint t) {
    const std::string secret = randomTokenSecret();
    const std::string stamp = dbTimestamp(t);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    // The name carries the second of the sign-in, so two sign-ins in one second share it; the hash
    // tells the rows apart.
    const auto id = db.insert("personal_access_tokens", Json{{"tokenable_type", "App\\Models\\User"},
                                                             {"tokenable_id", userId},
                                                             {"name", "client-" + std::to_string(seconds)},
                                                             {"token", tokenHash(secret)},
                                                             {"abilities", "[\"*\"]"},
                                                             {"created_at", stamp},
                                                             {"updated_at", stamp}});
    return std::to_string(id) + "|" + secret;
}

// Deletes by hash, so both the full "7|..." text and the secret alone work. No token, or one that
// matches no row, deletes nothing and raises nothing here.
void revokeToken(Db& db, const std::optional<std::string>& token) {
    if (!token)
        return;
    db.execute("DELETE FROM personal_access_tokens WHERE token = ?", Json::array({tokenHash(*token)}));
}

// Other users' rows are left alone by the first condition, so a kept token that belongs to someone
// else spares none of this user's rows.
void revokeOtherTokens(Db& db, const Json& userId, const std::optional<std::string>& keep) {
    db.execute("DELETE FROM personal_access_tokens WHERE tokenable_id = ? AND token <> ?",
               Json::array({userId, keep ? tokenHash(*keep) : std::string()}));
}

// Copies the fields for the reply one by one, so the password hash in the users row stays out. The
// row must hold the five columns read here, because [] on a const Json does not check for a
// missing key. A user without a role gets a null role and an empty list.
Json userJson(const AuthUser& u) {
    Json perms = Json::array();
    for (const auto& p : u.permissions)
        perms.push_back(p);
    return Json{{"id", u.user["id"]},
                {"tenant_id", u.user["tenant_id"]},
                {"branch_id", u.user["branch_id"]},
                {"name", u.user["name"]},
                {"username", u.user["username"]},
                {"role", u.roleName ? Json(*u.roleName) : Json(nullptr)},
                {"permissions", perms}};
}

// The code is upper-cased before the lookup, so "ch" and "CH" both give 0.05. Anything that is not
// text, and any country outside the table, gives 0.
double cashRoundingFor(const Json& countryCode) {
    if (!countryCode.is_string())
        return 0;
    std::string code = countryCode.get<std::string>();
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    static const std::pair<const char*, double> steps[] = {
        {"CH", 0.05}, {"CA", 0.05}, {"AU", 0.05}, {"NZ", 0.1},  {"DK", 0.5},  {"SE", 1.0},
        {"NO", 1.0},  {"HU", 5.0},  {"IL", 0.1},  {"MY", 0.05}, {"SG", 0.05}, {"NL", 0.05},
        {"BE", 0.05}, {"FI", 0.05}, {"IE", 0.05}, {"IT", 0.05},
    };
    for (const auto& [c, step] : steps) {
        if (code == c)
            return step;
    }
    return 0;
}

Json AuthController::health(RequestContext& ctx) {
    bool needsSetup = true;
    // A count that raises is taken like an empty table, so the caller still gets an answer instead
    // of an error.
    try {
        needsSetup = tenantCount(ctx.db) == 0;
    } catch (const std::exception&) {
        needsSetup = true;
    }
    return Json{{"status", "ok"},
                {"service", "mirrowen-v2-backend"},
                {"database", "connected"},
                {"needs_setup", needsSetup},
                {"time", isoNowWithFraction(now())}};
}

// Refuses as soon as one tenant row exists, which matters because the route needs no sign-in. On
// success the new owner is signed in at once, with the same kind of reply as login.
Json AuthController::setup(RequestContext& ctx) {
    if (tenantCount(ctx.db) > 0)
        throw HttpAbort(403, "This installation is already set up.");
    // NUL in the password is refused here because hashPassword raises on it, and that would
    // otherwise happen in the middle of the transaction.
    Json input = ctx.validate(Rules{
        {"shop_name", "required|string|max:255|no_control"},
        {"address", "nullable|string|max:255"},
        {"admin_name", "required|string|max:255|no_control"},
        {"admin_username", "required|string|max:100|no_control"},
        {"admin_password",
         RuleList{"required", "string", "min:6", kPasswordMaxRule, noNulCharacter("admin password")}},
        {"country_code", "nullable|string|max:2"},
        {"business_profile", "nullable|string|max:30"},
        {"language", "nullable|string|in:en,ur,hi,bn,es"},
    });
    SetupRegion region = resolveSetupRegion(input);
    // One stamp for the shop's rows, so they share a single creation time.
    const std::string stamp = dbTimestamp(now());
    const Json address = input.value("address", Json());
    // The starters are named in the language the shop is set up in.
    const Json chosen = input.value("language", Json());
    // A language left out or sent as null falls back to "en".
    const std::string language = chosen.is_string() ? chosen.get<std::string>() : std::string("en");

    // The order follows the ids: the tenant comes first because the other rows carry its id, and
    // the branch and the Owner role come before the user, who points at both. The value returned
    // by the lambda, the new user's id, comes out of transaction().
    const auto userId = ctx.db.transaction([&] {
        const auto tenantId = ctx.db.insert("tenants", Json{{"name", input["shop_name"]},
                                                            {"subscription_tier", "starter"},
                                                            {"enabled_modules", "[]"},
                                                            {"currency_symbol", region.currencySymbol},
                                                            {"currency_code", region.currencyCode},
                                                            {"address", address},
                                                            {"default_tax_rate", region.defaultRate},
                                                            {"created_at", stamp},
                                                            {"updated_at", stamp}});
        const auto branchId = ctx.db.insert("branches", Json{{"tenant_id", tenantId},
                                                             {"name", "Main Branch"},
                                                             {"address", address},
                                                             {"created_at", stamp},
                                                             {"updated_at", stamp}});
        // Permissions are stored as JSON text, the form authUserOfRow parses back into a list.
        // This role's id is kept for the owner's row.
        const auto ownerRole = ctx.db.insert("roles", Json{{"tenant_id", tenantId},
                                                           {"name", "Owner"},
                                                           {"permissions", "[\"*\"]"},
                                                           {"created_at", stamp},
                                                           {"updated_at", stamp}});
        ctx.db.insert("roles", Json{{"tenant_id", tenantId},
                                    {"name", "Cashier"},
                                    {"permissions", "[\"pos.sell\",\"pos.return\"]"},
                                    {"created_at", stamp},
                                    {"updated_at", stamp}});
        ctx.db.insert("uoms", Json{{"tenant_id", tenantId},
                                   {"name", starterName("Piece", language)},
                                   {"created_at", stamp},
                                   {"updated_at", stamp}});
        // Called once the tenant row exists, since it needs the id, and inside the same
        // transaction as the rest.
        seedSetupRegion(ctx.db, tenantId, region, input, stamp);
        return ctx.db.insert("users",
                             Json{{"tenant_id", tenantId},
                                  {"branch_id", branchId},
                                  {"role_id", ownerRole},
                                  {"name", input["admin_name"]},
                                  {"username", input["admin_username"]},
                                  {"password", hashPassword(input["admin_password"].get<std::string>())},
                                  {"created_at", stamp},
                                  {"updated_at", stamp}});
    });
    // Read back rather than built from the input, so the reply shows the role name and permissions
    // as they are stored.
    auto owner = loadAuthUser(ctx.db, userId);
    if (!owner)
        throw std::runtime_error("the new owner could not be read back");
    const std::string token = issueToken(ctx.db, userId, now());
    return Json{{"token", token}, {"user", userJson(*owner)}};
}

// Finds the hash by user name, checks the password, then loads the whole user. An unknown name, a
// deleted user and a wrong password get the same status and text, so the reply does not show which
// it was.
Json AuthController::login(RequestContext& ctx) {
    Json input = ctx.validate(Rules{{"username", "required|string"}, {"password", "required|string"}});
    Json row =
        ctx.db.selectOne("SELECT id, password FROM users WHERE username = ? AND is_deleted = 0 LIMIT 1",
                         Json::array({input["username"]}));
    // An unknown name is checked against no hash at the same cost, so it answers as slowly.
    if (!verifyPassword(input["password"].get<std::string>(), row.is_null() ? Json() : row["password"])) {
        const std::string message = "Invalid username or password.";
        throw HttpAbort(422, message, Json{{"username", Json::array({message})}});
    }
    // The row is not null here, because verifyPassword is false without a hash. The user may still
    // be deleted between the two reads, so this result is checked as well and refused with the
    // same words.
    auto user = loadAuthUser(ctx.db, row["id"]);
    if (!user)
        throw HttpAbort(422, "Invalid username or password.",
                        Json{{"username", Json::array({"Invalid username or password."})}});
    const std::string token = issueToken(ctx.db, user->id(), now());
    return Json{{"token", token}, {"user", userJson(*user)}};
}

// Ends only the sign-in that sent this request; the user's other tokens keep working.
Json AuthController::logout(RequestContext& ctx) {
    revokeToken(ctx.db, ctx.request.token);
    return Json{{"message", "Logged out."}};
}

Json AuthController::me(RequestContext& ctx) {
    return userJson(ctx.authUser());
}

// Answers the users row passed through castRow, where me() answers the short form with the role
// and permissions.
Json AuthController::user(RequestContext& ctx) {
    return castRow("users", ctx.authUser().user);
}

// The first three routes pass false because their callers may have no token yet. The others take
// the defaults: a signed-in user, no particular permission.
void registerAuthRoutes(RouteTable& t) {
    t.add("GET", "/health", AuthController::health, std::nullopt, false);
    t.add("POST", "/setup", AuthController::setup, std::nullopt, false);
    t.add("POST", "/auth/login", AuthController::login, std::nullopt, false);
    t.add("POST", "/auth/logout", AuthController::logout);
    t.add("GET", "/auth/me", AuthController::me);
    t.add("GET", "/user", AuthController::user);
}

}  // namespace mw
