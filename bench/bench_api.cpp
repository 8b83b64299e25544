// The dispatcher's own overhead (GET /auth/me through ApiDispatcher::call against calling its
// handler directly), GET /users with 1,000 users against the same SQL run raw, and the cost
// of one sign-in (bcrypt at cost 10 by design).
#include "BenchShop.h"
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/api/RequestContext.h"
#include "core/api/auth/AuthController.h"
#include "core/api/auth/Passwords.h"
#include "core/api/casts/CastRow.h"
#include "core/db/DataPaths.h"
#include "core/db/OpenDb.h"

#include <sqlite3.h>

#include <cstdio>

using mw::Json;

// Measures /auth/me first, while the shop holds only its owner, then adds the users for the list
// benchmark, and times sign-in last. Each line sets a route's time beside a floor or an aim.
int main() {
    mwbench::BenchShop shop;
    {
        auto& db = shop.db;
        mw::ApiDispatcher& api = *shop.api;
        const auto& dir = shop.dir;

        // A mean over 20,000 calls, not a fastest time, so a disturbance on the machine shows in
        // it.
        const double viaCall = mwbench::perCall(20000, [&] { api.call("GET", "/auth/me"); });
        mw::ApiRequest req;
        req.method = "GET";
        req.path = "/auth/me";
        req.token = api.token;
        // Looked up once outside the timing, so the cost of checking the token falls on the
        // dispatcher's side of the ratio.
        auto user = mw::authenticateToken(*db, api.token);
        // The context is built anew in each turn, so its cost counts as part of the handler's
        // time.
        const double direct = mwbench::perCall(20000, [&] {
            mw::RequestContext ctx(*db, req, {}, dir.string());
            ctx.user = user;
            mw::AuthController::me(ctx);
        });
        std::printf("GET /auth/me: call %.1f us, handler alone %.1f us, ratio %.1f (aim <= 2) %s\n",
                    viaCall * 1e6, direct * 1e6, viaCall / direct, viaCall / direct <= 2 ? "met" : "MISSED");
        // What every signed-in call pays at the least: the read transaction that takes the file's
        // lock and finds whether anything was written since the last call.
        const double lockOnly = mwbench::perCall(20000, [&] { db->reading([&] { db->dataVersion(); }); });
        // The dispatcher cannot do less than this transaction plus the handler. If the transaction
        // took 10 us and the handler 5 us, the ratio could not fall below (10 + 5) / 5 = 3,
        // however lean the rest became.
        std::printf("  of which one read transaction on the file: %.1f us (bound: ratio >= %.1f)\n",
                    lockOnly * 1e6, (lockOnly + direct) / direct);

        // Hashed once and shared by all the users: bcrypt is slow on purpose, and a thousand
        // hashes would dwarf the rest of the set-up.
        const std::string hash = mw::hashPassword("secret1");
        db->transaction([&] {
            for (int i = 0; i < 1000; ++i) {
                db->insert("users", Json{{"tenant_id", 1},
                                         {"branch_id", 1},
                                         {"role_id", 2},
                                         {"name", "User " + std::to_string(i)},
                                         {"username", std::string("u").append(std::to_string(i))},
                                         {"password", hash},
                                         {"created_at", "2024-01-01 00:00:00"},
                                         {"updated_at", "2024-01-01 00:00:00"}});
            }
        });
        // Prepares and finalizes the statement at each call, so the floor includes compiling the
        // SQL. It reads one column per row and builds no JSON, which leaves that work to show in
        // the ratio.
        const auto rawUsers = [&] {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db->handle(),
                               "SELECT id, tenant_id, branch_id, role_id, name, username, pin FROM users\n"
                               "WHERE tenant_id = ? AND is_deleted = 0 ORDER BY name",
                               -1, &st, nullptr);
            sqlite3_bind_int64(st, 1, 1);
            long long n = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                n += sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        };
        // Fastest of 20 rounds of 10 calls each, the route and its raw SQL in turns.
        const auto t = mwbench::fastestInTurns(20, {[&] {
                                                        for (int i = 0; i < 10; ++i)
                                                            api.call("GET", "/users");
                                                    },
                                                    [&] {
                                                        for (int i = 0; i < 10; ++i)
                                                            rawUsers();
                                                    }});
        // Each timed function makes ten calls, so a best round of 0.05 s means 5 ms per call. The
        // 1,001 users in the line below are the thousand added plus the owner.
        const double users = t[0] / 10, raw = t[1] / 10;
        std::printf("GET /users (1,001 users): call %.2f ms, raw SQL %.2f ms, ratio %.1f (aim <= 3) %s\n",
                    users * 1e3, raw * 1e3, users / raw, users / raw <= 3 ? "met" : "MISSED");

        // Five calls are enough, since the password hash outweighs the noise of a single call.
        const double signIn = mwbench::perCall(5, [&] {
            api.call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}});
        });
        std::printf("POST /auth/login: %.1f ms (bcrypt cost 10 by design)\n", signIn * 1e3);
    }
    // A missed aim is only printed; the exit code stays 0, so a script has to read the output to
    // notice it.
    return 0;
}
