/*
 * Checks how stored database rows are turned into the values the API sends. A table name selects a
 * set of column casts; castValue applies them to one column, castRow to a whole row and castRows
 * to a list. Flags become booleans, decimals become fixed-place text, times become ISO text and
 * JSON text is decoded, while secret and internal columns are dropped. Money columns depend on a
 * shared setting for decimal places, so a test that changes it has to restore it. A table without
 * casts passes through unchanged, and a stored value that does not fit its cast raises an error.
 */
#include "core/api/casts/CastRow.h"

#include "core/values/Numbers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using mw::Json;

namespace {

// Remembers the shared number of money places and puts it back in the destructor, even when a
// failed assertion leaves the test early. Without it, later tests in the same process would format
// money with the last case's places.
struct PlacesGuard {
    int saved = mw::moneyPlaces();
    ~PlacesGuard() { mw::setMoneyPlaces(saved); }
};

// Lists the keys in the order the row holds them. Comparing these lists checks the column order as
// well as which columns are there.
std::vector<std::string> keysOf(const Json& row) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : row.items())
        keys.push_back(key);
    return keys;
}

}  // namespace

TEST(CastRow, UsersLoseSecretsAndKeepColumnOrder) {
    const Json row = {{"id", 7},
                      {"name", "Ayesha"},
                      {"password", "$2y$10$hash"},
                      {"pin", "$2y$10$pinhash"},
                      {"is_deleted", 0},
                      {"remember_token", "tok"},
                      {"created_at", "2024-03-05 14:07:09"},
                      {"updated_at", nullptr},
                      {"role_name", "Cashier"}};
    // A copy to compare with afterwards, showing that the cast leaves its input alone.
    const Json before = row;
    const Json out = mw::castRow("users", row);

    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id", "name", "is_deleted", "created_at", "updated_at",
                                                     "role_name"}));
    EXPECT_EQ(out["is_deleted"], Json(false));
    // The stored time gains a "T", six zero digits of fraction and a "Z"; the hour is not shifted.
    EXPECT_EQ(out["created_at"], "2024-03-05T14:07:09.000000Z");
    EXPECT_TRUE(out["updated_at"].is_null());
    EXPECT_EQ(out["role_name"], "Cashier");  // a joined key passes as it is
    EXPECT_EQ(row, before);

    const Json many = mw::castRows("users", Json::array({row, row}));
    ASSERT_EQ(many.size(), 2u);
    for (const auto& r : many)
        EXPECT_FALSE(r.contains("password") || r.contains("pin") || r.contains("remember_token"));
}

TEST(CastRow, SalesDropInternalColumns) {
    // The service charge and the rounding disappear, while line_count passes through with its
    // value unchanged.
    const Json out = mw::castRow(
        "sales",
        {{"id", 1}, {"service_charge", 5.0}, {"rounding", -0.2}, {"grand_total", 10}, {"line_count", 3}});
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id", "grand_total", "line_count"}));
    EXPECT_EQ(out["line_count"], 3);
}

TEST(CastRow, FlagsAreTrueOnlyForOne) {
    const mw::ModelCasts& casts = mw::modelCastsFor("products");
    struct Case {
        Json in;
        bool expected;
    };
    // Only the number 1, true and the text "1" count as set. Other values that look true, such as
    // 2, "true" and "yes", come out false.
    const Case cases[] = {{1, true},    {1.0, true},     {true, true},   {"1", true}, {0, false},
                          {"0", false}, {"true", false}, {false, false}, {2, false},  {"yes", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(mw::castValue(casts, "is_controlled_substance", c.in), Json(c.expected)) << c.in.dump();
    }
    // A missing flag stays null and does not turn into false.
    EXPECT_TRUE(mw::castValue(casts, "is_deleted", nullptr).is_null());
}

TEST(CastRow, DecimalsFollowMoneyPlacesExceptQuantitiesAndTaxRate) {
    // Must come before the first setMoneyPlaces, because it saves the value in force when it is
    // created.
    PlacesGuard guard;
    struct Case {
        int places;
        const char* table;
        const char* column;
        Json in;
        Json expected;
    };
    // Money follows the setting: 2.675 gives "2.68" at two places and "3" at none. As a double
    // 2.675 lies slightly below that number, so rounding the binary value would give "2.67".
    // Halves go away from zero, as -0.005 to "-0.01" shows. Quantities keep three places and the
    // tax rate two, even when the setting is 0.
    const Case cases[] = {
        {2, "product_variants", "sale_price", 2.675, "2.68"},
        {0, "product_variants", "sale_price", 2.675, "3"},
        {3, "product_variants", "wholesale_price", "12.5", "12.500"},
        {2, "product_variants", "cost_price", nullptr, nullptr},
        {0, "stock_levels", "quantity_on_hand", 5, "5.000"},
        {2, "sale_lines", "quantity", 0.125, "0.125"},
        {0, "stock_adjustments", "quantity_delta", -1.5, "-1.500"},
        {0, "tenants", "default_tax_rate", 17, "17.00"},
        {2, "shifts", "variance", -0.005, "-0.01"},
    };
    for (const auto& c : cases) {
        // Set right before the cast, since the table of casts does not fix the places; they are
        // read when the value is formatted.
        mw::setMoneyPlaces(c.places);
        EXPECT_EQ(mw::castValue(mw::modelCastsFor(c.table), c.column, c.in), c.expected)
            << c.table << "." << c.column << " at " << c.places;
    }
}

TEST(CastRow, TimesDatesJsonAndIntegers) {
    const Json batch = mw::castRow(
        "stock_batches",
        {{"expiry_date", "2025-01-31"}, {"received_at", "2025-01-02 08:00:00"}, {"quantity_remaining", 4}});
    // A date without a time becomes midnight, in the same form as a full time stamp.
    EXPECT_EQ(batch["expiry_date"], "2025-01-31T00:00:00.000000Z");
    EXPECT_EQ(batch["received_at"], "2025-01-02T08:00:00.000000Z");
    EXPECT_EQ(batch["quantity_remaining"], "4.000");
    EXPECT_TRUE(mw::castRow("stock_batches", {{"expiry_date", nullptr}})["expiry_date"].is_null());
    // Only the day of a longer text counts.
    EXPECT_EQ(mw::castRow("stock_batches", {{"expiry_date", "2025-01-31 10:00:00"}})["expiry_date"],
              "2025-01-31T00:00:00.000000Z");

    // The column holds JSON text, and the caller receives the decoded list.
    const Json role = mw::castRow("roles", {{"permissions", "[\"pos.sell\"]"}});
    EXPECT_EQ(role["permissions"], Json::array({"pos.sell"}));
    // Already decoded (a row built in memory) stays as it is.
    EXPECT_EQ(mw::castRow("roles", {{"permissions", Json::array({"*"})}})["permissions"], Json::array({"*"}));
    EXPECT_EQ(mw::castRow("tenants", {{"enabled_modules", "{\"pharmacy\":true}"}})["enabled_modules"],
              Json({{"pharmacy", true}}));

    const Json customer = mw::castRow("customers", {{"loyalty_points", 12.0}});
    // A whole number stored as a real comes back as a true integer, so it is not written as 12.0.
    EXPECT_TRUE(customer["loyalty_points"].is_number_integer());
    EXPECT_EQ(customer["loyalty_points"], 12);
    // Fractions are cut off toward zero: 7.9 gives 7 and -7.9 gives -7, where rounding down would
    // give -8.
    EXPECT_EQ(mw::castRow("customers", {{"loyalty_points", 7.9}})["loyalty_points"], 7);
    EXPECT_EQ(mw::castRow("customers", {{"loyalty_points", -7.9}})["loyalty_points"], -7);

    // Lines have no time casts: their stamps pass as stored.
    EXPECT_EQ(mw::castRow("sale_lines", {{"created_at", "2024-03-05 14:07:09"}})["created_at"],
              "2024-03-05 14:07:09");
}

TEST(CastRow, UnknownTablePassesRowUnchanged) {
    // These column names are cast or dropped in other tables. Here they stay, the password
    // included, because the rules hang on the table and not on the column name.
    const Json row = {
        {"is_deleted", 1}, {"amount", 12.5}, {"created_at", "2024-03-05 14:07:09"}, {"password", "x"}};
    EXPECT_EQ(mw::castRow("expenses", row), row);
    EXPECT_EQ(mw::castRows("vendors", Json::array({row})), Json::array({row}));
    EXPECT_EQ(keysOf(mw::castRow("expenses", row)), keysOf(row));
}

// The kind of error depends on the cast: integer columns refuse text and booleans with
// invalid_argument, decimals and dates raise FormatError, and JSON text that is cut short raises
// the parser's own error. A date needs two digits for month and day, so "2025-1-3" fails.
TEST(CastRow, BadStoredValuesRaise) {
    EXPECT_THROW(mw::castRow("customers", {{"loyalty_points", "12"}}), std::invalid_argument);
    EXPECT_THROW(mw::castRow("customers", {{"loyalty_points", true}}), std::invalid_argument);
    EXPECT_THROW(mw::castRow("customers", {{"credit_limit", "lots"}}), mw::FormatError);
    EXPECT_THROW(mw::castRow("stock_batches", {{"expiry_date", "2025-1-3"}}), mw::FormatError);
    EXPECT_THROW(mw::castRow("roles", {{"permissions", "[\"pos.sell\""}}), Json::parse_error);
}

TEST(CastRow, TableHoldsEveryTableOnceInOrder) {
    const std::vector<std::string> expected = {"tenants",
                                               "branches",
                                               "roles",
                                               "users",
                                               "categories",
                                               "uoms",
                                               "suppliers",
                                               "products",
                                               "product_variants",
                                               "stock_batches",
                                               "stock_levels",
                                               "customers",
                                               "sales",
                                               "sale_lines",
                                               "payments",
                                               "purchase_orders",
                                               "purchase_order_lines",
                                               "stock_adjustments",
                                               "shifts",
                                               "cash_movements",
                                               "audit_logs"};
    std::vector<std::string> names;
    for (const auto& entry : mw::modelCastTable())
        names.emplace_back(entry.table);
    EXPECT_EQ(names, expected);
    // Compares addresses: modelCastsFor returns a reference into the table, not a copy. Index 3 is
    // "users", counting from zero.
    EXPECT_EQ(&mw::modelCastsFor("users"), &mw::modelCastTable()[3].casts);
}
