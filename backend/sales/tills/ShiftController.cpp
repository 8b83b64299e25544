/*
 * Takes a cashier's till from its opening float to the counted close and reports on it. The three
 * changing handlers validate first, then look up the user's open shift, write and audit inside one
 * transaction, and build the answer after it. Shift rows leave through shiftJson, which adds the
 * figures of shiftSummary. Those figures are queried again at each call, so a sale or movement
 * added a moment ago is already in them, while the count and variance are the values stored at the
 * close.
 */
#include "backend/sales/tills/ShiftController.h"

#include "backend/catalog/products/CatalogRows.h"
#include "backend/sales/tills/OpenShift.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/casts/CastRow.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

namespace mw {

namespace {

// Null stays null instead of becoming 0, so a till not yet counted does not read as one counted
// empty.
Json numberOrNull(const Json& v) {
    return v.is_null() ? Json(nullptr) : Json(toDouble(v));
}

}  // namespace

// Needs only `id` and `opening_float` of the shift row, so it serves open and closed shifts alike.
// Three grouped queries gather sales and returns, payments by method, and cash movements; sales
// marked deleted are left out of the first two.
Json ShiftController::shiftSummary(RequestContext& ctx, const Json& shift) {
    const Json shiftId = shift["id"];
    std::int64_t salesCount = 0, returnsCount = 0;
    // A sale type without rows yields no group at all, so these zeros are what a fresh shift
    // reports.
    double salesTotal = 0, returnsTotal = 0, cashRefunds = 0;
    // A return's refund leaves the drawer except for what went back to the customer's account; a
    // return stored before that part was kept was paid out whole.
    for (const Json& row :
         ctx.db.select("SELECT sale_type, COUNT(*) AS n, TOTAL(grand_total) AS total, "
                       "TOTAL(COALESCE(cash_refund, grand_total)) AS cash FROM sales "
                       "WHERE shift_id = ? AND is_deleted = 0 AND sale_type IN ('sale', 'return') "
                       "GROUP BY sale_type",
                       Json::array({shiftId}))) {
        // The IN list lets only two types through, so the other branch can only be a return.
        if (row["sale_type"] == "sale") {
            salesCount = toInt(row["n"]);
            salesTotal = toDouble(row["total"]);
        } else {
            returnsCount = toInt(row["n"]);
            returnsTotal = toDouble(row["total"]);
            // A return of 80 with cash_refund 50 gives total 80 and cash 50, hence account_refunds
            // 30. With cash_refund null, both are 80 and account_refunds is 0.
            cashRefunds = toDouble(row["cash"]);
        }
    }

    // An empty map goes out as [] (the screens have always read it so).
    Json byMethod = Json::array();
    double cash = 0;
    // Payments are found through their sale, and only through rows of type 'sale'. Money paid back
    // on returns is therefore not counted here; it is taken off once, through cashRefunds.
    const Json methods = ctx.db.select(
        "SELECT p.method AS method, TOTAL(p.amount) AS total FROM payments p "
        "WHERE p.sale_id IN (SELECT id FROM sales WHERE shift_id = ? AND is_deleted = 0 AND sale_type = "
        "'sale') "
        "GROUP BY p.method",
        Json::array({shiftId}));
    if (!methods.empty()) {
        // Must come before the first keyed write: a string key needs an object, not the array set
        // above.
        byMethod = Json::object();
        for (const Json& row : methods) {
            const double total = roundMoney(toDouble(row["total"]));
            byMethod[asText(row["method"])] = total;
            if (row["method"] == "cash")
                cash = total;
        }
    }

    // Either figure stays 0 when the shift has no movement of that type.
    double cashIn = 0, cashOut = 0;
    for (const Json& row : ctx.db.select(
             "SELECT type, TOTAL(amount) AS total FROM cash_movements WHERE shift_id = ? GROUP BY type",
             Json::array({shiftId}))) {
        if (row["type"] == "in")
            cashIn = roundMoney(toDouble(row["total"]));
        if (row["type"] == "out")
            cashOut = roundMoney(toDouble(row["total"]));
    }

    const double roundedReturns = roundMoney(returnsTotal);
    const double roundedCashRefunds = roundMoney(cashRefunds);
    // Only cash counts towards the drawer; card and other methods show up in by_method alone.
    // Float 100, cash payments 250, cash refunds 30, cash in 20 and cash out 50 give 290.
    const double expected =
        roundMoney(toDouble(shift["opening_float"]) + cash - roundedCashRefunds + cashIn - cashOut);
    return Json{{"sales_count", salesCount},
                {"sales_total", roundMoney(salesTotal)},
                {"returns_count", returnsCount},
                {"returns_total", roundedReturns},
                {"cash_refunds", roundedCashRefunds},
                {"account_refunds", roundMoney(roundedReturns - roundedCashRefunds)},
                {"net_sales", roundMoney(salesTotal - returnsTotal)},
                {"by_method", std::move(byMethod)},
                {"cash_in", cashIn},
                {"cash_out", cashOut},
                {"expected_cash", expected}};
}

// Runs two queries of its own and three more in shiftSummary for each shift, which matters to
// callers that loop over shifts.
Json ShiftController::shiftJson(RequestContext& ctx, const Json& shift) {
    const Json cashier =
        ctx.db.scalar("SELECT name FROM users WHERE id = ?", Json::array({shift["user_id"]}));
    const Json movements = ctx.db.select(
        "SELECT type, amount, reason, created_at FROM cash_movements WHERE shift_id = ? ORDER BY id DESC",
        Json::array({shift["id"]}));
    return Json{{"id", shift["id"]},
                {"opened_at", isoTimestamp(shift["opened_at"])},
                {"closed_at", isoTimestamp(shift["closed_at"])},
                {"opening_float", toDouble(shift["opening_float"])},
                {"counted_cash", numberOrNull(shift["counted_cash"])},
                {"variance", numberOrNull(shift["variance"])},
                {"cashier", cashier},
                {"summary", shiftSummary(ctx, shift)},
                {"movements", castRows("cash_movements", movements)}};
}

// Lists the tenant's shifts of every user, open and closed, newest first. The limit of 50 also
// bounds the work, since each row costs the five queries of shiftJson.
Json ShiftController::index(RequestContext& ctx) {
    Json out = Json::array();
    for (const Json& shift :
         ctx.db.select("SELECT * FROM shifts WHERE tenant_id = ? ORDER BY id DESC LIMIT 50",
                       Json::array({ctx.tenantId()})))
        out.push_back(shiftJson(ctx, shift));
    return Json{{"data", std::move(out)}};
}

// Having no open till is a normal answer here, with `data` null, not an error as in cashMovement
// and close.
Json ShiftController::current(RequestContext& ctx) {
    const Json shift = findOpenShift(ctx);
    return Json{{"data", shift.is_null() ? Json(nullptr) : shiftJson(ctx, shift)}};
}

Json ShiftController::open(RequestContext& ctx) {
    const Json input = ctx.validate(Rules{{"opening_float", "required|numeric|min:0|max:1000000"}});
    const Json shift = ctx.db.transaction([&] {
        // One open till per user: findOpenShift returns a single shift, so a second open one would
        // hide the first from sales and from the close. The check stands before the insert, so a
        // refusal writes nothing.
        abortUnless(findOpenShift(ctx).is_null(), 422, "You already have an open till.");
        const std::string t = dbTimestamp(now());
        const auto id =
            ctx.db.insert("shifts", Json{{"tenant_id", ctx.tenantId()},
                                         {"branch_id", ctx.branchId()},
                                         {"user_id", ctx.userId()},
                                         {"opened_at", t},
                                         {"opening_float", roundMoney(toDouble(input["opening_float"]))},
                                         {"created_at", t},
                                         {"updated_at", t}});
        // Read back so that shiftJson gets the columns the insert did not name, such as closed_at
        // and counted_cash.
        Json row = ctx.db.find("shifts", id);
        ctx.audit("shift.open", Json{{"opening_float", toDouble(row["opening_float"])}}, nullptr, id,
                  "shift");
        return row;
    });
    return Json{{"data", shiftJson(ctx, shift)}};
}

// Amounts are at least 0.01, so the direction lies in `type` alone: shiftSummary adds "in" and
// subtracts "out". A negative amount would turn that around.
Json ShiftController::cashMovement(RequestContext& ctx) {
    const Json input = ctx.validate(Rules{{"type", "required|in:in,out"},
                                          {"amount", "required|numeric|min:0.01|max:1000000"},
                                          {"reason", "required|string|min:3|max:255|no_control"}});
    const Json shift = ctx.db.transaction([&] {
        Json open = findOpenShift(ctx);
        abortIf(open.is_null(), 409, "Open the till first.");
        const double amount = storedMoneyAmount(input["amount"]);
        const std::string type = input["type"].get<std::string>();
        Json row{{"shift_id", open["id"]},
                 {"type", type},
                 {"amount", amount},
                 {"reason", input["reason"]},
                 {"user_id", ctx.userId()}};
        row.update(ctx.timestamps());
        ctx.db.insert("cash_movements", row);
        // The action becomes cash.in or cash.out, and the entry is filed under the shift's id, not
        // the movement's.
        ctx.audit("cash." + type, Json{{"amount", amount}, {"reason", input["reason"]}}, nullptr, open["id"],
                  "shift");
        // The shift row itself is not changed by a movement, so the row read earlier still serves;
        // shiftJson queries the movements afresh and includes the new one.
        return open;
    });
    return Json{{"data", shiftJson(ctx, shift)}};
}

Json ShiftController::close(RequestContext& ctx) {
    const Json input = ctx.validate(
        Rules{{"counted_cash", "required|numeric|min:0|max:10000000"}, {"note", "nullable|string|max:255"}});
    const Json closed = ctx.db.transaction([&] {
        const Json open = findOpenShift(ctx);
        abortIf(open.is_null(), 409, "There is no open till to close.");
        // Worked out in the same transaction that stores it, so the variance is measured against
        // the sales and movements present at the close.
        const double expected = toDouble(shiftSummary(ctx, open)["expected_cash"]);
        const double counted = roundMoney(toDouble(input["counted_cash"]));
        const std::string t = dbTimestamp(now());
        // Setting closed_at is what ends the till, as findOpenShift then passes it over. The
        // variance is counted minus expected: 285 counted against 290 expected stores -5, a short
        // drawer. A missing note is stored as null.
        ctx.db.update("shifts", open["id"],
                      Json{{"closed_at", t},
                           {"expected_cash", expected},
                           {"counted_cash", counted},
                           {"variance", roundMoney(counted - expected)},
                           {"close_note", input.value("note", Json())},
                           {"updated_at", t}});
        // The audit entry and the answer both use the row as stored, not the figures computed
        // above.
        Json row = ctx.db.find("shifts", open["id"]);
        ctx.audit("shift.close",
                  Json{{"expected", toDouble(row["expected_cash"])},
                       {"counted", toDouble(row["counted_cash"])},
                       {"variance", toDouble(row["variance"])}},
                  nullptr, row["id"], "shift");
        return row;
    });
    return Json{{"data", shiftJson(ctx, closed)}};
}

}  // namespace mw
