// Every route the program registers has its row in the one permission table, and answers as
// the row says: 401 without a sign-in (unless public), 403 "Missing permission: <name>" to a
// role without the name, and never that refusal to a role holding it.
#include "support/ApiFixture.h"
#include "support/RoutePermissionTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using mw::Json;

namespace {

// Puts "1" in place of each braced part, so a route with parameters can be called. Whether a row
// with that id exists does not matter, as only the permission answer is judged.
std::string withParams(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '{') {
            i = path.find('}', i);
            out += "1";
        } else {
            out += path[i];
        }
    }
    return out;
}

// Splits a table entry into its names: "a or b" gives "a" and "b", and an entry without the
// separator gives itself, so the list is not empty.
std::vector<std::string> anyOf(const std::string& permission) {
    std::vector<std::string> names;
    const std::string separator = " or ";
    std::size_t start = 0;
    for (std::size_t at; (at = permission.find(separator, start)) != std::string::npos;
         start = at + separator.size())
        names.push_back(permission.substr(start, at - start));
    names.push_back(permission.substr(start));
    return names;
}

}  // namespace

class RoutePermissionTable : public mwtest::ShopFixture {};

TEST_F(RoutePermissionTable, EveryRouteHasItsRowAndAnswersAsItSays) {
    // Keyed by method and path, as in "GET /settings". The map holds pointers into the table,
    // which must therefore stay in place until the test ends.
    std::map<std::string, const mwtest::RoutePermission*> rows;
    for (const auto& row : mwtest::routePermissionTable()) {
        const std::string key = std::string(row.method) + " " + row.path;
        EXPECT_TRUE(rows.emplace(key, &row).second) << key << " has two rows";
    }
    // Signed in, but holding only a name that no row may ask for; otherwise the 403 expected below
    // would not come.
    const std::string outsider = userWith(owner, "outsider", Json{"nothing.view"});
    // The token of one user per permission name, made when the name first comes up and reused by
    // later routes.
    std::map<std::string, std::string> holders;
    std::set<std::string> registered;
    for (const auto& route : api->routeTable().routes()) {
        const std::string key = route.method + " " + route.path;
        registered.insert(key);
        const auto found = rows.find(key);
        if (found == rows.end()) {
            ADD_FAILURE() << key << " has no row in tests/support/RoutePermissionTable.cpp";
            continue;
        }
        const std::string permission = found->second->permission;
        const std::string path = withParams(route.path);
        // Turns a call into a status and message, with 200 standing for any success. The body is
        // empty, so a 422 for missing fields is common and counts as let through.
        const auto answer = [&](const std::string& token) -> std::pair<int, std::string> {
            try {
                call(route.method, path, Json::object(), token);
                return {200, ""};
            } catch (const mw::ApiError& e) {
                return {e.status, e.message};
            }
        };
        if (permission == mwtest::kPublic) {
            EXPECT_NE(answer("").first, 401) << key << " asks for a sign-in";
            continue;
        }
        EXPECT_EQ(answer("").first, 401) << key << " answers without a sign-in";
        if (route.path == "/auth/logout")
            continue;  // would end the session it is called with
        // Looks at the start of the message as well as the status, so a 403 given for another
        // reason is not taken for a missing permission.
        const auto refused = [](const std::pair<int, std::string>& a) {
            return a.first == 403 && a.second.rfind("Missing permission: ", 0) == 0;
        };
        if (permission == mwtest::kSignedIn) {
            EXPECT_FALSE(refused(answer(outsider))) << key << " refused a signed-in user";
            continue;
        }
        // The message repeats the whole entry, so for a choice of two it reads "Missing
        // permission: a or b".
        EXPECT_EQ(answer(outsider), (std::pair<int, std::string>{403, "Missing permission: " + permission}))
            << key;
        // "a or b": a holder of either one is let through.
        for (const std::string& name : anyOf(permission)) {
            auto holder = holders.find(name);
            if (holder == holders.end()) {
                holder =
                    holders
                        .emplace(name, userWith(owner, "holder" + std::to_string(holders.size()), Json{name}))
                        .first;
            }
            EXPECT_FALSE(refused(answer(holder->second))) << key << " refused a holder of " << name;
        }
    }
    // A row whose route is gone is a stale promise.
    for (const auto& [key, row] : rows)
        EXPECT_TRUE(registered.count(key)) << key << " has a row but no route";
}
