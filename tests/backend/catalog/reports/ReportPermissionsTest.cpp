/*
 * Crosses a table of report and expense routes with a set of signed-in users, and checks who gets
 * through and what the others are told. The users are made once and their tokens kept by letter,
 * the owner beside users who hold a single permission. A row gives the method, a way to make the
 * path, the body, the letters let through and the refusal text. Each row runs against each token,
 * then once more without a sign-in.
 */
#include "ReportsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using mw::Json;

namespace {

class ReportPermissions : public mwtest::ReportsFixture {};

// Roles by letter: o owner ("*"), r reports.view, v expenses.view, c expenses.create,
// e expenses.edit, d expenses.delete, x expenses.*, k catalog.view, s pos.sell. A route lists
// the letters it lets through; every other role gets a 403 naming the route's permission.
TEST_F(ReportPermissions, EachRouteLetsThroughTheRolesItShould) {
    const std::map<char, std::string> tokens{
        {'o', owner},
        {'r', userWith(owner, "reporter", Json{"reports.view"})},
        {'v', userWith(owner, "viewer", Json{"expenses.view"})},
        {'c', userWith(owner, "creator", Json{"expenses.create"})},
        {'e', userWith(owner, "editor", Json{"expenses.edit"})},
        {'d', userWith(owner, "deleter", Json{"expenses.delete"})},
        {'x', userWith(owner, "bookkeeper", Json{"expenses.*"})},
        {'k', userWith(owner, "catalogue", Json{"catalog.view"})},
        {'s', userWith(owner, "seller", Json{"pos.sell"})},
    };
    const Json expense{{"expense_date", "2025-03-10"}, {"category", "Rent"}, {"amount", 10}};
    // A fresh expense for each call, so an allowed delete never meets a deleted one.
    const auto fresh = [&] {
        return "/expenses/" + asOwner("POST", "/expenses", expense)["data"]["id"].dump();
    };
    const std::string reports = "Missing permission: reports.view";
    const std::string expenses = "Missing permission: expenses.manage";
    struct Row {
        std::string method;
        std::function<std::string()> path;
        Json body;
        std::string allowed;
        std::string refusal;
    };
    // Wraps a constant path in a callable, so it fits the same field as fresh, which has to create
    // an expense each time it is asked.
    const auto fixed = [](std::string p) { return [p] { return p; }; };
    // The dashboard row lists all nine letters, so its empty refusal text is never compared. The
    // PUT row lets through o, e and x: expenses.* passes as a wildcard, while expenses.create
    // alone is refused.
    const Row rows[] = {
        {"GET", fixed("/dashboard"), {}, "orvcedxks", ""},
        {"GET", fixed("/reports/sales"), {}, "or", reports},
        {"GET", fixed("/reports/purchases"), {}, "or", reports},
        {"GET", fixed("/reports/stock"), {}, "or", reports},
        {"GET", fixed("/reports/profit"), {}, "or", reports},
        {"GET", fixed("/reports/cashiers"), {}, "or", reports},
        {"GET", fixed("/reports/payments"), {}, "or", reports},
        {"GET", fixed("/audit"), {}, "or", reports},
        {"GET", fixed("/expenses"), {}, "or", reports},
        {"POST", fixed("/expenses"), expense, "ocx", expenses},
        {"PUT", fresh, expense, "oex", expenses},
        {"DELETE", fresh, {}, "odx", expenses},
        {"GET", fixed("/reports/pnl"), {}, "or", reports},
    };
    for (const auto& row : rows) {
        for (const auto& [role, token] : tokens) {
            const bool allowed = row.allowed.find(role) != std::string::npos;
            // Made outside the try, so an error while creating the expense ends the test instead
            // of passing for a refusal of the role.
            const std::string path = row.path();
            // An empty {} in the table is a null Json, which is sent as an empty object.
            const Json body = row.body.is_null() ? Json::object() : row.body;
            try {
                call(row.method, path, body, token);
                EXPECT_TRUE(allowed) << row.method << " " << path << " let role " << role << " through";
            } catch (const mw::ApiError& e) {
                EXPECT_FALSE(allowed)
                    << row.method << " " << path << " refused role " << role << ": " << e.message;
                EXPECT_EQ(e.status, 403) << row.method << " " << path << " role " << role;
                EXPECT_EQ(e.message, row.refusal) << row.method << " " << path << " role " << role;
            }
        }
        // Without a sign-in every route answers 401.
        EXPECT_EQ(refusal(row.method, row.path(), Json::object()).status, 401) << row.method;
    }
}

}  // namespace
