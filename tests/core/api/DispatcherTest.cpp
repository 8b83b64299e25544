/*
 * Sends calls through the API dispatcher to a small set of routes whose handlers mostly return
 * what they received, which shows how a request is matched, decoded, cleaned and refused before a
 * handler runs. A call goes by method and path to a route, past the sign-in check and into the
 * handler, and failures reach the caller as ApiError with an HTTP status. The remaining tests call
 * the helpers directly: input cleaning, the permission rule, the shop's decimal places and the
 * request context.
 */
#include "core/api/ApiDispatcher.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/auth/Permissions.h"
#include "core/api/input/Input.h"
#include "core/api/input/UrlText.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

// A dispatcher over a small table of echo routes, to see what a handler receives.
class EchoDispatcher : public mwtest::ApiFixture {
  protected:
    void SetUp() override {
        // Has to run first, because the dispatcher below is built from the base fixture's database
        // and directory.
        ApiFixture::SetUp();
        mw::RouteTable t;
        // Copies the route parameters and the query into JSON objects, so that a test can read in
        // the reply exactly what the handler was given.
        auto echo = [](mw::RequestContext& ctx) {
            Json params = Json::object();
            for (const auto& [k, v] : ctx.params)
                params[k] = v;
            Json query = Json::object();
            for (const auto& [k, v] : ctx.request.query)
                query[k] = v;
            return Json{
                {"path", ctx.request.path}, {"params", params}, {"query", query}, {"body", ctx.request.body}};
        };
        t.add(
            "GET", "/roles/permissions",
            [](mw::RequestContext&) {
                return Json{{"route", "permissions"}};
            },
            std::nullopt, false);
        // Added with the default arguments, unlike the other routes, which pass false at the end.
        // This one asks for a sign-in, and the 401 test relies on that.
        t.add("PUT", "/roles/{role}", echo);
        t.add("GET", "/items/{item}", echo, std::nullopt, false);
        t.add("POST", "/items", echo, std::nullopt, false);
        t.add(
            "GET", "/wrapped",
            [](mw::RequestContext&) {
                return Json{{"data", {{"x", 1}}}};
            },
            std::nullopt, false);
        echoApi = std::make_unique<mw::ApiDispatcher>(*db, dir.str(), std::move(t));
    }
    // A member of the derived class, so it is destroyed before the base fixture's members, among
    // them the database it was built from.
    std::unique_ptr<mw::ApiDispatcher> echoApi;
};

TEST_F(EchoDispatcher, MatchingIsExactAndFirstRouteWins) {
    EXPECT_EQ(echoApi->call("GET", "/roles/permissions")["route"], "permissions");
    EXPECT_EQ(echoApi->call("GET", "/items/7")["params"]["item"], "7");
    // Near misses: a slash at the end, wrong case in the path or the method, an empty parameter, a
    // method the path has no route for, and an unknown path. All give 404, also the wrong method,
    // which gets no status of its own.
    for (auto [method, path] : {std::pair{"GET", "/items/7/"},
                                {"GET", "/Items/7"},
                                {"get", "/items/7"},
                                {"GET", "/items/"},
                                {"DELETE", "/items/7"},
                                {"GET", "/nowhere"}}) {
        try {
            echoApi->call(method, path);
            // Records the failure without leaving the test, so the remaining pairs are still
            // tried.
            ADD_FAILURE() << method << " " << path;
        } catch (const mw::ApiError& e) {
            EXPECT_EQ(e.status, 404) << path;
            if (std::string(path) == "/nowhere") {
                EXPECT_EQ(e.message, "The route api/nowhere could not be found.");
            }
        }
    }
}

TEST_F(EchoDispatcher, PathParametersQueryAndBodyArriveDecodedAndNormalised) {
    EXPECT_EQ(echoApi->call("GET", "/items/caf%C3%A9")["params"]["item"], "café");
    // A plus sign stays as it is in the path; in the query it stands for a space, so "1+2" below
    // arrives as "1 2".
    EXPECT_EQ(echoApi->call("GET", "/items/a+b")["params"]["item"], "a+b");
    // The path may come without its leading slash, and when a query name is repeated the last
    // value wins.
    EXPECT_EQ(echoApi->call("GET", "items/1?q=a+b&q=c")["query"], (Json{{"q", "c"}}));
    // A name without "=" arrives with an empty text, and a pair without a name is left out. The
    // path given to the handler no longer contains the query.
    Json r = echoApi->call("GET", "/items/1?search=tea%20bags&flag&=dropped&x=1+2");
    EXPECT_EQ(r["path"], "/items/1");
    EXPECT_EQ(r["query"], (Json{{"flag", ""}, {"search", "tea bags"}, {"x", "1 2"}}));

    // Texts are trimmed at every depth and blank ones become null, while the number 0 is left
    // alone. The special spaces U+00A0 and U+202F are trimmed from the ends of other text, but a
    // text made up only of them is kept; with an ordinary space beside it, as in "mixed", it
    // becomes null.
    Json body = echoApi->call("POST", "/items",
                              Json{{"name", "  "},
                                   {"tags", {" a ", ""}},
                                   {"n", 0},
                                   {"nbsp", "\u202F x \u00A0"},
                                   {"sep", "\u202F"},
                                   {"seps", "\u00A0\u202F"},
                                   {"mixed", " \u202F"}})["body"];
    EXPECT_EQ(body, (Json{{"name", nullptr},
                          {"tags", {"a", nullptr}},
                          {"n", 0},
                          {"nbsp", "x"},
                          {"sep", "\u202F"},
                          {"seps", "\u00A0\u202F"},
                          {"mixed", nullptr}}));
    // A handler's {data: ...} reply reaches the caller as the whole map.
    EXPECT_EQ(echoApi->call("GET", "/wrapped"), (Json{{"data", {{"x", 1}}}}));
}

TEST_F(EchoDispatcher, ReplyIsADeepCopyAndBadBodiesAreRefused) {
    Json sent{{"list", {1, 2}}};
    Json got = echoApi->call("POST", "/items", sent);
    // Changes the reply and then looks at the body that was sent: it still has two entries, so the
    // two share nothing.
    got["body"]["list"].push_back(3);
    EXPECT_EQ(sent["list"].size(), 2u);
    try {
        // The body must be an object; a list at the top is refused with 400.
        echoApi->call("POST", "/items", Json::array({1}));
        FAIL();
    } catch (const mw::ApiError& e) {
        EXPECT_EQ(e.status, 400);
    }
}

TEST_F(EchoDispatcher, SignInIsCheckedBeforeThePermission) {
    // Nobody is signed in here, so the answer has to be 401 and not a refusal for lack of a
    // permission.
    try {
        echoApi->call("PUT", "/roles/permissions");
        FAIL();
    } catch (const mw::ApiError& e) {
        EXPECT_EQ(e.status, 401);
        EXPECT_EQ(e.message, "Unauthenticated.");
    }
}

TEST_F(EchoDispatcher, BodiesNestedTooDeeplyAreRefused) {
    // The object and the innermost list count as one level each, so the loop adds depth - 2 lists:
    // for depth 3 it runs once and gives {"x": [[]]}.
    auto nested = [](int depth) {  // {"x": [[…]]} nesting `depth` deep in all
        Json inner = Json::array();
        for (int i = 2; i < depth; ++i)
            inner = Json::array({std::move(inner)});
        return Json{{"x", std::move(inner)}};
    };
    // 512 levels is the deepest body accepted, and 513 is the first one refused, so the two calls
    // fix the limit from both sides.
    EXPECT_FALSE(mw::refusedBody(nested(512)));
    EXPECT_TRUE(echoApi->call("POST", "/items", nested(512))["body"].contains("x"));
    try {
        echoApi->call("POST", "/items", nested(513));
        FAIL();
    } catch (const mw::ApiError& e) {
        EXPECT_EQ(e.status, 400);
        EXPECT_EQ(e.message, "The request body is nested too deeply.");
    }
}

TEST(NormalizeInput, DeepNestingDoesNotExhaustTheStack) {
    Json deep = Json::array();
    Json* cur = &deep;
    // Each list gets exactly one child and cur then moves into it. A list is not added to again
    // once cur has left it, so the pointer stays valid.
    for (int i = 0; i < 20000; ++i) {
        cur->push_back(Json::array());
        cur = &cur->back();
    }
    cur->push_back("  x ");
    Json out = mw::normalizeInput(deep);
    const Json* p = &out;
    for (int i = 0; i < 20000; ++i)
        p = &(*p)[0];
    EXPECT_EQ((*p)[0], "x");
    // Tear both down iteratively too: the library's destructor is recursive.
    for (Json* j : {&deep, &out}) {
        std::vector<Json> stack;
        stack.push_back(std::move(*j));
        while (!stack.empty()) {
            Json v = std::move(stack.back());
            stack.pop_back();
            if (v.is_array()) {
                // Moves the children onto the stack before v goes out of scope, so each value
                // destroyed here is flat.
                for (auto& item : v)
                    stack.push_back(std::move(item));
            }
        }
    }
}

TEST(Permissions, ManageRuleAndWildcards) {
    using P = std::vector<std::string>;
    struct Case {
        P permissions;
        const char* required;
        const char* method;
        bool allowed;
    };
    // A required "manage" is met by the right that fits the method: view for GET, create for POST,
    // edit for PUT and PATCH, delete for DELETE. Edit also allows GET, and the method may be in
    // lower case. It does not work the other way round: holding "catalog.manage" does not give
    // "catalog.view". A star covers everything, or one group when it follows the group's name.
    const Case cases[] = {
        {{"*"}, "users.manage", "DELETE", true},
        {{"catalog.*"}, "catalog.manage", "POST", true},
        {{"catalog.*"}, "users.manage", "GET", false},
        {{"catalog.view"}, "catalog.manage", "GET", true},
        {{"catalog.view"}, "catalog.manage", "POST", false},
        {{"catalog.view"}, "catalog.manage", "PUT", false},
        {{"catalog.view"}, "catalog.manage", "DELETE", false},
        {{"catalog.edit"}, "catalog.manage", "PUT", true},
        {{"catalog.edit"}, "catalog.manage", "patch", true},
        {{"catalog.edit"}, "catalog.manage", "GET", true},
        {{"catalog.edit"}, "catalog.manage", "POST", false},
        {{"catalog.create"}, "catalog.manage", "POST", true},
        {{"catalog.delete"}, "catalog.manage", "DELETE", true},
        {{"pos.sell"}, "pos.sell", "POST", true},
        {{"pos.sell"}, "pos.return", "POST", false},
        {{"reports.view"}, "reports.manage", "GET", true},
        {{}, "users.manage", "GET", false},
        {{"catalog.manage"}, "catalog.view", "GET", false},
    };
    for (const auto& c : cases) {
        // The first permission is read for the message only when there is one, as one case has
        // none.
        EXPECT_EQ(mw::permits(c.permissions, c.required, c.method), c.allowed)
            << c.required << " " << c.method << " with " << (c.permissions.empty() ? "" : c.permissions[0]);
    }
}

TEST_F(EchoDispatcher, ShopDecimalsAreClampedAndDefaultToTwo) {
    db->insert("tenants", Json{{"name", "T"}});
    // The shop has no profile row yet, so the default of 2 applies.
    EXPECT_EQ(mw::shopDecimals(*db, 1), 2);
    // Stored values are held between 0 and 4: 7 becomes 4, -1 becomes 0, and 3 stays.
    for (auto [stored, expected] : {std::pair{7, 4}, {-1, 0}, {3, 3}}) {
        db->execute("INSERT OR REPLACE INTO shop_profile (tenant_id, decimals) VALUES (1, ?)",
                    Json::array({stored}));
        EXPECT_EQ(mw::shopDecimals(*db, 1), expected);
    }
}

TEST(RequestContextHelpers, FilledRouteIntAndTenantChecks) {
    mwtest::TempDir dir;
    auto db = mw::openShopDb(mw::databasePathOf(dir.str()), "");
    mw::ApiRequest req;
    // "q" is blank in the query and has text in the body. The query is looked at first, so it
    // counts as not filled; the body decides only for names the query lacks, such as "name". A
    // zero counts as filled.
    req.query = {{"q", " "}, {"from", "2024-01-01"}};
    req.body = Json{{"name", "x"}, {"q", "body wins only without a query"}, {"zero", 0}};
    mw::RequestContext ctx(*db, req, {{"id", "12"}, {"bad", "1x"}}, dir.str());
    EXPECT_FALSE(ctx.filled("q"));
    EXPECT_TRUE(ctx.filled("from"));
    EXPECT_TRUE(ctx.filled("name"));
    EXPECT_TRUE(ctx.filled("zero"));
    EXPECT_FALSE(ctx.filled("missing"));
    EXPECT_EQ(ctx.routeInt("id"), 12);
    // The whole text has to be a number, so "1x" gives -1, the same as a parameter that is not
    // there. A handler cannot tell the two apart.
    EXPECT_EQ(ctx.routeInt("bad"), -1);
    EXPECT_EQ(ctx.routeInt("none"), -1);
    try {
        // Called without a dispatcher in between, so the error arrives as HttpAbort and not as the
        // ApiError that call() throws.
        ctx.findOrFail("users", "User", 99);
        FAIL();
    } catch (const mw::HttpAbort& e) {
        EXPECT_EQ(e.status(), 404);
        EXPECT_EQ(e.message(), "No query results for model [App\\Models\\User] 99");
    }
}

}  // namespace
