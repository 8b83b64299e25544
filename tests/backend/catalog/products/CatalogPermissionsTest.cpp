/*
 * Runs a table of catalogue, stock and media routes once for each role and checks who gets through
 * and who gets a 403. Apart from the owner, each role is a user with a single permission, so a
 * wrong result points to the one right involved. All calls work on the same few rows, made at the
 * start, and what one call changes is still there for the next, so the order of the table matters.
 */
#include "CatalogFixture.h"

#include <gtest/gtest.h>

using mw::Json;

class CatalogPermissions : public mwtest::CatalogFixture {};

// Roles by letter: o owner ("*"), v catalog.view, e catalog.edit, c catalog.create,
// d catalog.delete, s pos.sell. A route lists the letters it lets through; every other role
// gets a 403 with the route's refusal.
TEST_F(CatalogPermissions, EachRouteLetsThroughTheRolesItShould) {
    const Json product = makeProduct("Kettle", Json{{"barcode", "42"}});
    const std::string pid = std::to_string(product["id"].get<int>());
    const std::string vid = std::to_string(variantOf(product));
    const std::string cat =
        std::to_string(asOwner("POST", "/categories", Json{{"name", "C"}})["data"]["id"].get<int>());
    const std::string uom =
        std::to_string(asOwner("POST", "/uoms", Json{{"name", "U"}})["data"]["id"].get<int>());
    const std::string sup =
        std::to_string(asOwner("POST", "/suppliers", Json{{"name", "S"}})["data"]["id"].get<int>());

    // The map is sorted by its key, so each row is tried in the order c, d, e, o, s, v and not in
    // the order written here.
    const std::map<char, std::string> tokens{
        {'o', owner},
        {'v', userWith(owner, "viewer", Json{"catalog.view"})},
        {'e', userWith(owner, "editor", Json{"catalog.edit"})},
        {'c', userWith(owner, "creator", Json{"catalog.create"})},
        {'d', userWith(owner, "deleter", Json{"catalog.delete"})},
        {'s', userWith(owner, "seller", Json{"pos.sell"})},
    };
    // The refusal names catalog.manage even on routes that a narrower right such as catalog.create
    // or catalog.edit opens.
    const std::string missing = "Missing permission: catalog.manage";
    const std::string unauthorized = "This action is unauthorized.";
    const Json productBody{{"name", "Kettle"}, {"barcode", "42"}, {"cost_price", 1}, {"sale_price", 2}};
    const Json name{{"name", "Renamed"}};
    const Json png{{"mime", "image/png"}, {"data", "iVBORw0K"}};
    // A null body is sent as an empty object. The refusal is left empty where the route is open to
    // all six roles, since it is then never compared.
    struct Row {
        std::string method, path;
        Json body;
        std::string allowed;
        std::string refusal;
    };
    // Some rights are easy to mix up: adjusting stock goes with catalog.create and not
    // catalog.edit, the low stock list is closed to the seller alone, and the shop's picture is
    // for the owner alone.
    const Row rows[] = {
        {"GET", "/products", {}, "ovecds", ""},
        {"GET", "/categories", {}, "ovecds", ""},
        {"GET", "/uoms", {}, "ovecds", ""},
        {"GET", "/suppliers", {}, "ovecds", ""},
        {"GET", "/stock/variants?ids=" + vid, {}, "ovecds", ""},
        {"POST", "/products", Json{{"name", "New"}, {"cost_price", 1}, {"sale_price", 1}}, "oc", missing},
        {"PUT", "/products/" + pid, productBody, "oe", missing},
        {"POST", "/categories", name, "oc", missing},
        {"PUT", "/categories/" + cat, name, "oe", missing},
        {"POST", "/uoms", name, "oc", missing},
        {"PUT", "/uoms/" + uom, name, "oe", missing},
        {"POST", "/suppliers", name, "oc", missing},
        {"PUT", "/suppliers/" + sup, name, "oe", missing},
        {"POST", "/stock/adjust", Json{{"product_variant_id", vid}, {"quantity_delta", 1}, {"reason", "r"}},
         "oc", missing},
        {"GET", "/stock/low", {}, "ovecd", missing},
        {"GET", "/media/product", {}, "ovecds", ""},
        {"GET", "/media/product/" + pid, {}, "ovecds", ""},
        {"PUT", "/media/product/" + pid, png, "oe", unauthorized},
        {"DELETE", "/media/product/" + pid, {}, "oe", unauthorized},
        {"PUT", "/media/shop/1", png, "o", unauthorized},
        // Deletions last: a repeated soft delete answers the same.
        {"DELETE", "/products/" + pid, {}, "od", missing},
        {"DELETE", "/categories/" + cat, {}, "od", missing},
        {"DELETE", "/uoms/" + uom, {}, "od", missing},
        {"DELETE", "/suppliers/" + sup, {}, "od", missing},
    };
    for (const auto& row : rows) {
        for (const auto& [role, token] : tokens) {
            const bool allowed = row.allowed.find(role) != std::string::npos;
            const Json body = row.body.is_null() ? Json::object() : row.body;
            try {
                // Returning without an error means the role got through, so that is right only for
                // a role the row lists.
                call(row.method, row.path, body, token);
                EXPECT_TRUE(allowed) << row.method << " " << row.path << " let role " << role << " through";
            } catch (const mw::ApiError& e) {
                if (allowed) {
                    // An allowed role may still be refused for another reason, such as its input
                    // or the state left by an earlier call; here only a 403 counts as a failure,
                    // which keeps the test to permissions.
                    EXPECT_NE(e.status, 403) << row.method << " " << row.path << " refused role " << role;
                } else {
                    EXPECT_EQ(e.status, 403) << row.method << " " << row.path << " role " << role;
                    EXPECT_EQ(e.message, row.refusal) << row.method << " " << row.path << " role " << role;
                }
            }
        }
    }
}
