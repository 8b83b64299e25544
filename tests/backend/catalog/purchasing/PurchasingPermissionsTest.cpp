/*
 * Checks who may use each purchasing, stock alert and supplier account route by calling every
 * route in a table with every role's token. A call that returns counts as let through and an
 * ApiError as refused, and either is compared with the letters in the route's row. Allowed calls
 * really write, so the bodies must be valid and the order large enough for repeated receipts. A
 * last pass without a token expects 401 throughout.
 */
#include "PurchasingFixture.h"

#include <gtest/gtest.h>

#include <map>

using mw::Json;

class PurchasePermissions : public mwtest::PurchasingFixture {};

// Roles by letter: o owner ("*"), v purchasing.view, c purchasing.create, e purchasing.edit,
// k catalog.view, r reports.view, s pos.sell. A route lists the letters it lets through; every
// other role gets a 403 naming the route's permission.
TEST_F(PurchasePermissions, EachRouteLetsThroughTheRolesItShould) {
    const auto acme = supplier("Acme");
    const auto tea = variant("Tea", "T-1");
    // Enough on order that every allowed receipt below succeeds.
    const Json po = order(acme, {{tea, 100, 1}});
    // The owner and the creator each post a payment and a credit of 1, so 4 in all against this
    // balance of 1000.
    asOwner("PUT", "/supplier-accounts/" + std::to_string(acme) + "/meta", Json{{"opening_balance", 1000}});
    const std::string poPath = "/purchase-orders/" + idText(po);
    const std::string account = "/supplier-accounts/" + std::to_string(acme);

    // The keys are the letters used in the rows below. The braces around a permission make it a
    // JSON list of one.
    const std::map<char, std::string> tokens{
        {'o', owner},
        {'v', userWith(owner, "viewer", Json{"purchasing.view"})},
        {'c', userWith(owner, "creator", Json{"purchasing.create"})},
        {'e', userWith(owner, "editor", Json{"purchasing.edit"})},
        {'k', userWith(owner, "catalogue", Json{"catalog.view"})},
        {'r', userWith(owner, "reporter", Json{"reports.view"})},
        {'s', userWith(owner, "seller", Json{"pos.sell"})},
    };
    // None of the roles created above is given purchasing.manage. The refusal names it on the
    // purchasing routes even though the narrower view, create and edit permissions are what open
    // them.
    const std::string purchasing = "Missing permission: purchasing.manage";
    const std::string reports = "Missing permission: reports.view";
    const Json newOrder{
        {"supplier_id", acme},
        {"lines",
         Json::array({Json{{"product_variant_id", tea}, {"quantity_ordered", 1}, {"unit_cost", 1}}})}};
    const Json receipt{{"lines", Json::array({Json{{"line_id", lineId(po, 0)}, {"quantity", 1}}})}};
    struct Row {
        std::string method, path;
        Json body;
        std::string allowed;
        std::string refusal;
    };
    // Create and edit also open the routes that view opens, but neither can do the other's
    // writing. The reports need reports.view, which no purchasing permission brings. The letters k
    // and s appear in no row, so those roles must be refused everywhere.
    const Row rows[] = {
        {"GET", "/purchase-orders", {}, "ovce", purchasing},
        {"POST", "/purchase-orders", newOrder, "oc", purchasing},
        {"GET", poPath, {}, "ovce", purchasing},
        {"POST", poPath + "/receive", receipt, "oc", purchasing},
        {"GET", "/reports/expiry", {}, "or", reports},
        {"GET", "/stock/reorder", {}, "ovce", purchasing},
        {"GET", "/supplier-accounts", {}, "ovce", purchasing},
        {"GET", account, {}, "ovce", purchasing},
        {"PUT", account + "/meta", Json{{"notes", "n"}}, "oe", purchasing},
        {"POST", account + "/payments", Json{{"amount", 1}}, "oc", purchasing},
        {"POST", account + "/credits", Json{{"amount", 1}}, "oc", purchasing},
        {"GET", "/reports/payables", {}, "or", reports},
    };
    for (const auto& row : rows) {
        for (const auto& [role, token] : tokens) {
            const bool allowed = row.allowed.find(role) != std::string::npos;
            // Rows written with {} hold null, which is sent as an empty object.
            const Json body = row.body.is_null() ? Json::object() : row.body;
            try {
                call(row.method, row.path, body, token);
                EXPECT_TRUE(allowed) << row.method << " " << row.path << " let role " << role << " through";
            } catch (const mw::ApiError& e) {
                // Any error for an allowed role fails here, even a 422 over the body, so a broken
                // request cannot pass for a permission result.
                EXPECT_FALSE(allowed)
                    << row.method << " " << row.path << " refused role " << role << ": " << e.message;
                // A refused role must get 403 even though the body is valid and the order and
                // account exist.
                EXPECT_EQ(e.status, 403) << row.method << " " << row.path << " role " << role;
                EXPECT_EQ(e.message, row.refusal) << row.method << " " << row.path << " role " << role;
            }
        }
    }
    // Without a sign-in every route answers 401.
    for (const auto& row : rows)
        EXPECT_EQ(refusal(row.method, row.path).status, 401) << row.path;
}
