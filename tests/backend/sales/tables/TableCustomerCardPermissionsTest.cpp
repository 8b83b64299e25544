// Who may call the routes of dining tables, open bills, customers and gift cards.
#include "TablesFixture.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

// Adds nothing to the fixture; it gives the suite its name.
class TableCustomerCardPermissions : public mwtest::TablesFixture {};

// Calls each route as three users with different permissions and once without signing in. What
// counts is whether the call is refused for want of a permission, not what the route does.
TEST_F(TableCustomerCardPermissions, RoutesFollowTheirPermission) {
    const struct {
        const char* method;
        const char* path;
        const char* permission;  // nullptr: any signed-in user
    } routes[] = {
        {"GET", "/dining-tables", nullptr},
        {"POST", "/dining-tables", "catalog.manage"},
        {"PUT", "/dining-tables/1", "catalog.manage"},
        {"DELETE", "/dining-tables/1", "catalog.manage"},
        {"GET", "/tabs", "pos.sell"},
        {"POST", "/tabs", "pos.sell"},
        {"GET", "/tabs/1", "pos.sell"},
        {"PUT", "/tabs/1", "pos.sell"},
        {"DELETE", "/tabs/1", "pos.sell"},
        {"POST", "/tabs/1/send", "pos.sell"},
        {"GET", "/customers", "customers.manage"},
        {"POST", "/customers", "customers.manage"},
        {"PUT", "/customers/1", "customers.manage"},
        {"DELETE", "/customers/1", "customers.manage"},
        {"GET", "/customers/1/ledger", "customers.manage"},
        {"POST", "/customers/1/payments", "customers.manage"},
        {"GET", "/gift-cards", "pos.sell"},
        {"POST", "/gift-cards", "pos.sell"},
        {"GET", "/gift-cards/lookup/X", "pos.sell"},
        {"POST", "/gift-cards/1/deactivate", "catalog.manage"},
    };
    // The seller and the manager share no permission, and the manager holds catalog.manage through
    // the wildcard catalog.*. The viewer's permission opens none of these routes, so that user
    // gets only the one that needs none.
    const std::string seller = userWith(owner, "seller", Json::array({"pos.sell"}));
    const std::string manager = userWith(owner, "manager", Json::array({"catalog.*", "customers.manage"}));
    const std::string viewer = userWith(owner, "viewer", Json::array({"reports.view"}));
    for (const auto& r : routes) {
        const std::string label = std::string(r.method) + " " + r.path;
        for (const std::string* token : {&seller, &manager, &viewer}) {
            // Relies on the table above: a permission other than pos.sell is one the manager has.
            // A route with a further permission would need its own condition here.
            const bool allowed = !r.permission ||
                                 (token == &seller && std::string(r.permission) == "pos.sell") ||
                                 (token == &manager && std::string(r.permission) != "pos.sell");
            try {
                // Empty bodies and unknown ids: an allowed call may still be refused, never for want
                // of a permission.
                call(r.method, r.path, Json::object(), *token);
                // Reached when the call did not throw, which a user without the permission must
                // not achieve.
                EXPECT_TRUE(allowed) << label;
            } catch (const mw::ApiError& e) {
                if (allowed) {
                    EXPECT_NE(e.status, 403) << label << ": " << e.message;
                } else {
                    EXPECT_EQ(e.status, 403) << label;
                    // A route without a permission counts as allowed, so the pointer is not null
                    // here.
                    EXPECT_EQ(e.message, std::string("Missing permission: ") + r.permission) << label;
                }
            }
        }
        // Without a token even the route open to any signed-in user answers 401.
        EXPECT_EQ(refusal(r.method, r.path).status, 401) << label;
    }
}

}  // namespace
