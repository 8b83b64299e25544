// The output casts of every table whose rows leave the backend. A table not listed here
// passes its columns unchanged.
#include "core/api/casts/ModelCasts.h"

namespace mw {

namespace {
// A marker rather than a number of places: CastRow.cpp swaps it for moneyPlaces() when a value is
// cast, so one table serves shops with different money places.
constexpr int M = kMoneyPlacesCast;
}  // namespace

// The list is built on the first call and lives until the program ends. modelCastsFor keeps
// pointers to the casts inside it and views of the table names, and CastRow.cpp uses those
// addresses as keys, so the entries must not move or change once built.
const std::vector<ModelCastEntry>& modelCastTable() {
    // Within an entry the sets must follow the order in which ModelCasts declares them, as C++
    // requires of designated initializers; a set not named stays empty. List a table once: the
    // lookup keeps the first entry for a name and ignores a later one. A column named in no set
    // goes out as stored, so a new secret column has to be added to hidden. For a users row,
    // is_deleted 1 becomes true, created_at "2024-03-05 14:30:00" becomes
    // "2024-03-05T14:30:00.000000Z", and password is left out.
    static const std::vector<ModelCastEntry> table = {
        {"tenants",
         {.booleans = {"is_deleted"},
          .decimals = {{"default_tax_rate", 2}},
          .timestamps = {"created_at", "updated_at"},
          .jsonColumns = {"enabled_modules"}}},
        {"branches", {.booleans = {"is_deleted"}, .timestamps = {"created_at", "updated_at"}}},
        {"roles", {.timestamps = {"created_at", "updated_at"}, .jsonColumns = {"permissions"}}},
        {"users",
         {.booleans = {"is_deleted"},
          .timestamps = {"created_at", "updated_at"},
          .hidden = {"password", "remember_token", "pin"}}},
        {"categories", {.booleans = {"is_deleted"}, .timestamps = {"created_at", "updated_at"}}},
        {"uoms", {.booleans = {"is_deleted"}, .timestamps = {"created_at", "updated_at"}}},
        {"suppliers",
         {.booleans = {"is_deleted"},
          .decimals = {{"payable_balance", M}},
          .timestamps = {"created_at", "updated_at"}}},
        {"products",
         {.booleans = {"is_deleted", "is_controlled_substance"}, .timestamps = {"created_at", "updated_at"}}},
        {"product_variants",
         {.booleans = {"is_deleted"},
          .decimals = {{"cost_price", M}, {"sale_price", M}, {"wholesale_price", M}},
          .timestamps = {"created_at", "updated_at"}}},
        {"stock_batches",
         {.booleans = {"is_deleted"},
          .decimals = {{"quantity_received", 3}, {"quantity_remaining", 3}, {"unit_cost", M}},
          .timestamps = {"received_at", "created_at", "updated_at"},
          .dates = {"expiry_date"}}},
        {"stock_levels",
         {.decimals = {{"quantity_on_hand", 3}, {"reorder_level", 3}},
          .timestamps = {"created_at", "updated_at"}}},
        {"customers",
         {.booleans = {"is_deleted"},
          .decimals = {{"credit_limit", M}, {"credit_balance", M}},
          .timestamps = {"created_at", "updated_at"},
          .integers = {"loyalty_points"}}},
        {"sales",
         {.booleans = {"is_deleted"},
          .decimals = {{"subtotal", M}, {"tax_total", M}, {"discount_total", M}, {"grand_total", M}},
          .timestamps = {"sale_date", "created_at", "updated_at"},
          .hidden = {"service_charge", "rounding", "points_earned", "points_spent", "credit_back",
                     "cash_refund"}}},
        {"sale_lines",
         {.decimals = {{"quantity", 3},
                       {"unit_price", M},
                       {"discount_amount", M},
                       {"tax_amount", M},
                       {"line_total", M}},
          .jsonColumns = {"modifiers"},
          .hidden = {"sale_line_id"}}},
        {"payments",
         {.decimals = {{"amount", M}, {"tendered", M}},
          .timestamps = {"paid_at", "created_at", "updated_at"}}},
        {"purchase_orders",
         {.booleans = {"is_deleted"},
          .decimals = {{"subtotal", M}},
          .timestamps = {"created_at", "updated_at"}}},
        {"purchase_order_lines",
         {.decimals = {{"quantity_ordered", 3}, {"quantity_received", 3}, {"unit_cost", M}}}},
        {"stock_adjustments",
         {.decimals = {{"quantity_delta", 3}}, .timestamps = {"created_at", "updated_at"}}},
        {"shifts",
         {.decimals = {{"opening_float", M}, {"expected_cash", M}, {"counted_cash", M}, {"variance", M}},
          .timestamps = {"opened_at", "closed_at", "created_at", "updated_at"}}},
        {"cash_movements", {.decimals = {{"amount", M}}, .timestamps = {"created_at", "updated_at"}}},
        {"audit_logs", {.timestamps = {"created_at", "updated_at"}, .jsonColumns = {"meta"}}},
    };
    // Returned by const reference so that callers share this one list; a copy would hold its casts
    // at other addresses, which the index in CastRow.cpp does not know.
    return table;
}

}  // namespace mw
