/*
 * Calls each listed till and sale route once with the token of every role, and compares the
 * outcome with the letters the route allows. Just the permission is judged: for an allowed role,
 * any answer other than 403 will do, even a refusal for another reason. A role that is not allowed
 * must get exactly 403, so its permission has to be checked before the body or the state of the
 * till.
 */
#include "../SalesFixture.h"

#include <gtest/gtest.h>

using mw::Json;

class SalesPermissions : public mwtest::SalesFixture {};

// Roles by letter: o owner ("*"), s pos.sell, r reports.view, c catalog.view. A route lists the
// letters it lets through; every other role gets 403.
TEST_F(SalesPermissions, EachTillAndSaleRouteLetsThroughTheRolesItShould) {
    const auto v = stocked("Thing", 10);
    const auto sale = db->insert("sales", Json{{"tenant_id", tenant},
                                               {"branch_id", branch},
                                               {"cashier_id", ownerId},
                                               {"invoice_number", "INV-1"},
                                               {"sale_date", "2025-03-20 09:00:00"}});
    const std::map<char, std::string> tokens{
        {'o', owner},
        {'s', userWith(owner, "seller", Json{"pos.sell"})},
        {'r', userWith(owner, "reporter", Json{"reports.view"})},
        {'c', userWith(owner, "viewer", Json{"catalog.view"})},
    };
    const Json saleBody{{"lines", {line(v, 1)}}, {"payments", {cash(10)}}};
    struct Row {
        std::string method, path;
        Json body;
        std::string allowed;
    };
    // The rows run in this order against one database: the till is opened near the start and
    // closed last, so the routes between can find it open.
    const Row rows[] = {
        {"GET", "/reports/shifts", {}, "or"},
        {"POST", "/shifts/open", Json{{"opening_float", 5}}, "os"},
        {"GET", "/shifts/current", {}, "os"},
        {"POST", "/shifts/cash-movement", Json{{"type", "in"}, {"amount", 1}, {"reason", "Coins"}}, "os"},
        {"GET", "/pos/config", {}, "os"},
        {"GET", "/pos/customers?search=a", {}, "os"},
        {"POST", "/sales/preview", saleBody, "os"},
        {"POST", "/sales", saleBody, "os"},
        {"GET", "/sales", {}, "os"},
        {"GET", "/sales/" + std::to_string(sale), {}, "os"},
        {"POST", "/shifts/close", Json{{"counted_cash", 5}}, "os"},
    };
    for (const auto& row : rows) {
        // The map goes through its keys in order, c, o, r, s, so every role tries a route before
        // the next route begins.
        for (const auto& [role, token] : tokens) {
            const bool allowed = row.allowed.find(role) != std::string::npos;
            // A row written with {} holds a JSON null, which is sent as an empty object.
            const Json body = row.body.is_null() ? Json::object() : row.body;
            try {
                call(row.method, row.path, body, token);
                EXPECT_TRUE(allowed) << row.method << " " << row.path << " let role " << role << " through";
            } catch (const mw::ApiError& e) {
                // A call that throws can still pass here, for example a 422 about the data, since
                // the role did get past the permission check.
                if (allowed)
                    EXPECT_NE(e.status, 403) << row.method << " " << row.path << " refused role " << role;
                else
                    EXPECT_EQ(e.status, 403) << row.method << " " << row.path << " role " << role;
            }
        }
    }
}
