// Who may call each route of tax rates, promotions, recipes, product settings, option groups,
// product extras, serial numbers and vendors.
#include "PricingFixture.h"

#include <gtest/gtest.h>

#include <vector>

using mw::Json;

namespace {

class ExtrasAndPricingPermissions : public mwtest::PricingFixture {};

// Signs in one user per role and sends each route as each of them, comparing the outcome with the
// table by row and column. Afterwards each route is sent once more without a token and must give
// 401, which includes the rows open to any signed-in user.
TEST_F(ExtrasAndPricingPermissions, RoutesFollowTheirPermission) {
    // One column per role below, in order: "Y" may call the route, "-" gets 403.
    const std::vector<Json> roles = {
        Json::array({"*"}),
        Json::array({"catalog.view"}),
        Json::array({"catalog.edit"}),
        Json::array({"catalog.create"}),
        Json::array({"catalog.delete"}),
        Json::array({"pos.sell"}),
        Json::array({"pos.return"}),
        Json::array({"reports.view"}),
        Json::array({"settings.edit"}),
        Json::array({"catalog.*"}),
    };
    // A "manage" permission is also met by the narrower one that fits the method: "catalog.create"
    // passes POST /vendors, "catalog.edit" passes PUT and "catalog.delete" passes DELETE. The
    // refusal still names the "manage" permission, so that is what the third column holds.
    const struct {
        const char* method;
        const char* path;
        // Compared word for word with the end of the 403 message, including the "or" of
        // /product-extras. A row with nullptr must have "Y" in all columns, because a "-" would
        // append a null pointer to a std::string.
        const char* permission;  // nullptr: any signed-in user
        // Indexed by role, so it needs exactly one character per entry of roles. In "Y--Y-----Y",
        // index 3 is "catalog.create" and index 9 is "catalog.*". Adding a role means widening all
        // rows.
        const char* allowed;
    } routes[] = {
        // clang-format off
        {"GET", "/tax-classes", nullptr,                           "YYYYYYYYYY"},
        {"POST", "/tax-classes", "settings.manage",                "Y---------"},
        {"PUT", "/tax-classes/1", "settings.manage",               "Y-------Y-"},
        {"DELETE", "/tax-classes/1", "settings.manage",            "Y---------"},
        {"GET", "/promotions", "settings.manage",                  "Y-------Y-"},
        {"POST", "/promotions", "settings.manage",                 "Y---------"},
        {"PUT", "/promotions/1", "settings.manage",                "Y-------Y-"},
        {"DELETE", "/promotions/1", "settings.manage",             "Y---------"},
        {"PUT", "/products/1/settings", "catalog.manage",          "Y-Y------Y"},
        {"GET", "/recipes", nullptr,                               "YYYYYYYYYY"},
        {"PUT", "/recipes/1", "catalog.manage",                    "Y-Y------Y"},
        {"GET", "/modifier-groups", nullptr,                       "YYYYYYYYYY"},
        {"POST", "/modifier-groups", "catalog.manage",             "Y--Y-----Y"},
        {"PUT", "/modifier-groups/1", "catalog.manage",            "Y-Y------Y"},
        {"DELETE", "/modifier-groups/1", "catalog.manage",         "Y---Y----Y"},
        {"GET", "/product-modifiers", nullptr,                     "YYYYYYYYYY"},
        {"PUT", "/products/1/modifier-groups", "catalog.manage",   "Y-Y------Y"},
        {"GET", "/product-extras", "pos.sell or catalog.manage",   "YYYYYY---Y"},
        {"PUT", "/products/1/extras", "catalog.manage",            "Y-Y------Y"},
        {"GET", "/serials/X", "pos.sell",                          "Y----Y----"},
        {"POST", "/serials/X/return", "pos.return",                "Y-----Y---"},
        {"GET", "/vendors", nullptr,                               "YYYYYYYYYY"},
        {"POST", "/vendors", "catalog.manage",                     "Y--Y-----Y"},
        {"PUT", "/vendors/1", "catalog.manage",                    "Y-Y------Y"},
        {"DELETE", "/vendors/1", "catalog.manage",                 "Y---Y----Y"},
        {"GET", "/reports/vendors", "reports.view",                "Y------Y--"},
        // clang-format on
    };
    // tokens[i] belongs to roles[i]; the loop below relies on the two lists sharing an index.
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < roles.size(); ++i)
        tokens.push_back(userWith(owner, "user" + std::to_string(i), roles[i]));

    for (const auto& r : routes) {
        for (std::size_t i = 0; i < roles.size(); ++i) {
            const bool allowed = r.allowed[i] == 'Y';
            const std::string label = std::string(r.method) + " " + r.path + " as " + roles[i].dump();
            try {
                // Empty bodies and unknown ids: an allowed call may still be refused, just
                // never for want of a permission.
                call(r.method, r.path, Json::object(), tokens[i]);
                // Reached only when the call did not throw, so a role marked "-" fails here if the
                // route let it through.
                EXPECT_TRUE(allowed) << label << " succeeded";
            } catch (const mw::ApiError& e) {
                // A 404 or 422 counts as a pass here, since it shows the request got beyond the
                // permission check.
                if (allowed) {
                    EXPECT_NE(e.status, 403) << label << ": " << e.message;
                } else {
                    EXPECT_EQ(e.status, 403) << label;
                    EXPECT_EQ(e.message, std::string("Missing permission: ") + r.permission) << label;
                }
            }
        }
    }
    // Nothing answers without signing in.
    for (const auto& r : routes)
        EXPECT_EQ(refusal(r.method, r.path).status, 401) << r.method << " " << r.path;
}

}  // namespace
