/*
 * Keeps the shop's expenses and sets them against its sales in a profit and loss statement. Edits
 * and deletions first pass through findExpense, which limits them to live rows of the caller's
 * shop, and each write shares a transaction with its audit entry. Expense dates are stored as day
 * texts and compared as such by both the list and the statement. The statement takes its sales
 * figures from keptsums, which combines stored sums with raw sales, and its expenses straight from
 * the table.
 */
#include "backend/catalog/reports/ExpenseController.h"
#include "backend/catalog/reports/ReportController.h"

#include "backend/catalog/DateInput.h"
#include "backend/catalog/InputText.h"
#include "backend/catalog/products/CatalogRows.h"
#include "backend/catalog/reports/KeptSums.h"
#include "backend/catalog/reports/ReportDateRange.h"
#include "backend/catalog/reports/SaleLineTotals.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

namespace mw {

namespace {

Json expenseForm(const Json& row) {
    return Json{{"id", row["id"]},
                {"expense_date", row["expense_date"]},
                {"category", row["category"]},
                {"amount", toDouble(row["amount"])},
                {"note", row["note"]},
                {"paid_by", row["paid_by"]}};
}

// A missing id, another shop's expense and a deleted one give the same 404, so the reply does not
// reveal which it was.
Json findExpense(RequestContext& ctx) {
    const Json row = ctx.db.find("expenses", ctx.routeInt("expense"));
    if (row.is_null() || toInt(row["tenant_id"]) != ctx.tenantId() || toInt(row["is_deleted"]) == 1)
        abort(404, "No such expense.");
    return row;
}

// Every accepted date is stored as "yyyy-MM-dd", so the range's text comparison holds for
// compact dates ("20250310") and date-times too.
std::string storedExpenseDate(const Json& input) {
    return dateInputText(input["expense_date"]).value_or("");
}

}  // namespace

const Rules& ExpenseController::expenseRules() {
    static const Rules rules{
        {"expense_date", RuleList{"required", "date", storableDate("expense date")}},
        {"category", "required|string|max:60"},
        {"amount", "required|numeric|min:0.01"},
        {"note", "nullable|string|max:255"},
        {"paid_by", "nullable|string|in:cash,card,bank,mobile_wallet,other"},
    };
    return rules;
}

const Json& ExpenseController::suggestedCategories() {
    static const Json categories =
        Json::array({"Rent", "Utilities", "Salaries & wages", "Supplies", "Transport & delivery",
                     "Repairs & maintenance", "Marketing", "Taxes & fees", "Bank & card charges", "Other"});
    return categories;
}

Json ExpenseController::index(RequestContext& ctx) {
    const ReportDateRange range = reportDateRange(ctx);
    // BETWEEN includes both ends: a range of 2025-03-01 to 2025-03-31 holds the expenses of the
    // 31st. The id settles the order within a day, highest first.
    const Json rows = ctx.db.select(
        "SELECT * FROM expenses WHERE tenant_id = ? AND is_deleted = 0 AND expense_date BETWEEN ? AND ? "
        "ORDER BY expense_date DESC, id DESC",
        Json::array({ctx.tenantId(), range.fromDate, range.toDate}));
    Json out = Json::array();
    double total = 0;
    for (const Json& row : rows) {
        total += toDouble(row["amount"]);
        out.push_back(expenseForm(row));
    }
    return Json{
        {"data", std::move(out)}, {"total", roundMoney(total)}, {"categories", suggestedCategories()}};
}

Json ExpenseController::store(RequestContext& ctx) {
    const Json input = ctx.validate(expenseRules());
    const double amount = storedMoneyAmount(input["amount"]);
    // A missing paid_by and an explicit null both come out as null here, and both are stored as
    // cash.
    const Json paidBy = input.value("paid_by", Json());
    Json row{{"tenant_id", ctx.tenantId()},
             {"branch_id", ctx.branchId()},
             {"expense_date", storedExpenseDate(input)},
             {"category", trimmedText(input["category"])},
             {"amount", amount},
             {"note", input.value("note", Json())},
             {"paid_by", paidBy.is_null() ? Json("cash") : paidBy},
             {"created_by", ctx.userId()}};
    row.update(ctx.timestamps());
    const auto id = ctx.db.transaction([&] {
        const auto newId = ctx.db.insert("expenses", row);
        // The audit entry takes amount and category from the validated input, not from the row,
        // where they have been converted and trimmed.
        ctx.audit("expense.create",
                  Json{{"amount", toDouble(input["amount"])}, {"category", input["category"]}}, nullptr,
                  newId, "expense");
        return newId;
    });
    return Json{{"data", expenseForm(ctx.db.find("expenses", id))}};
}

Json ExpenseController::update(RequestContext& ctx) {
    // Looked up before validation, so an unknown expense answers 404 even when the body is invalid
    // too.
    const Json expense = findExpense(ctx);
    const Json input = ctx.validate(expenseRules());
    const double amount = storedMoneyAmount(input["amount"]);
    Json row{{"expense_date", storedExpenseDate(input)},
             {"category", trimmedText(input["category"])},
             {"amount", amount},
             {"note", input.value("note", Json())},
             {"updated_at", dbTimestamp(now())}};
    // A missing or null paid_by keeps the stored method, unlike note, which is cleared to null
    // when left out.
    if (const Json paidBy = input.value("paid_by", Json()); !paidBy.is_null())
        row["paid_by"] = paidBy;
    ctx.db.transaction([&] {
        ctx.db.update("expenses", expense["id"], row);
        ctx.audit("expense.update", Json::object(), nullptr, expense["id"], "expense");
    });
    return Json{{"data", expenseForm(ctx.db.find("expenses", expense["id"]))}};
}

Json ExpenseController::destroy(RequestContext& ctx) {
    const Json expense = findExpense(ctx);
    ctx.db.transaction([&] {
        // The row stays in the table; the flag hides it from the list, the statement and
        // findExpense, so deleting it a second time gives 404.
        ctx.db.update("expenses", expense["id"], Json{{"is_deleted", 1}, {"updated_at", dbTimestamp(now())}});
        ctx.audit("expense.delete", Json::object(), nullptr, expense["id"], "expense");
    });
    return Json{{"message", "Expense deleted."}};
}

Json ExpenseController::profitAndLoss(RequestContext& ctx) {
    const ReportDateRange range = reportDateRange(ctx);
    const std::int64_t tenant = ctx.tenantId();
    // Returns are stored with positive lines: they count against the sales.
    SaleLineTotals::Lines lines;
    // Sales are picked by timestamp from fromStart up to but not including toBefore, whereas the
    // expenses below use inclusive day texts. The true asks for returns to be netted.
    keptsums::addRangeLines(ctx.db, tenant, range.fromStart(), range.toBefore(), true, lines);
    const SaleLineTotals::Figures sales = lines.overall(ctx.db);
    // Categories are free text grouped as stored, so the trimming done on write keeps "Rent " and
    // "Rent" in one group.
    const Json categories = ctx.db.select(
        "SELECT category, SUM(amount) AS total FROM expenses "
        "WHERE tenant_id = ? AND is_deleted = 0 AND expense_date BETWEEN ? AND ? "
        "GROUP BY category ORDER BY total DESC",
        Json::array({tenant, range.fromDate, range.toDate}));

    const double revenue = roundMoney(sales.exTax.real());
    const double cost = roundMoney(sales.cost.real());
    // Works from the rounded figures so the printed lines add up. To two decimals, revenue
    // 1000.004 and cost 600.006 show as 1000.00 and 600.01, giving 399.99; subtracting first would
    // give 400.00.
    const double gross = roundMoney(revenue - cost);
    double expenseSum = 0;
    Json byCategory = Json::array();
    for (const Json& row : categories) {
        const double total = toDouble(row["total"]);
        // Adds the unrounded totals and rounds once after the loop, so rounding errors of single
        // categories do not pile up in the expenses figure.
        expenseSum += total;
        byCategory.push_back(Json{{"category", row["category"]}, {"total", roundMoney(total)}});
    }
    const double expenses = roundMoney(expenseSum);
    // Goes negative when expenses exceed the gross profit: 399.99 less 450.00 is reported as
    // -50.01. Both margins below are measured against revenue.
    const double net = roundMoney(gross - expenses);
    Json statement{{"revenue", revenue},    {"cost_of_goods", cost},
                   {"gross_profit", gross}, {"gross_margin", marginOf(gross, revenue)},
                   {"expenses", expenses},  {"expenses_by_category", std::move(byCategory)},
                   {"net_profit", net},     {"net_margin", marginOf(net, revenue)}};
    return Json{{"data", std::move(statement)}, {"from", range.fromDate}, {"to", range.toDate}};
}

}  // namespace mw
