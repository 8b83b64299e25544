/*
 * Serves the customer list, edits, the account view and account payments, answering JSON under
 * "data" or a message. Methods that act on one customer start with findCustomerOrFail, so another
 * shop's row is refused before the body is validated. New and changed customers pass through
 * customerRules and then customerValues, which turns the checked body into columns. Deleting only
 * sets a flag: the list leaves such rows out, while the methods for a single customer still reach
 * them.
 */
#include "backend/sales/customers/CustomerController.h"

#include "backend/catalog/products/CatalogRows.h"
#include "backend/sales/tills/OpenShift.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/casts/CastRow.h"
#include "core/db/Db.h"
#include "core/db/LikePattern.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <string>

namespace mw {

namespace {

// Any row with the id, also one deleted softly, as long as it is the caller's shop's.
Json findCustomerOrFail(RequestContext& ctx) {
    const Json row = ctx.findOrFail("customers", "Customer", ctx.routeInt("customer"));
    ctx.ensureSameTenant(row);
    return row;
}

// The validated body as columns: only the keys that were sent, the limit as a number. A limit
// sent as null has nothing to store (the column needs a value): it is left out, so a new
// customer gets the default 0 and a change keeps the old limit.
Json customerValues(const Json& input) {
    Json values = Json::object();
    for (auto it = input.begin(); it != input.end(); ++it) {
        if (it.key() == "credit_limit") {
            if (!it.value().is_null())
                values["credit_limit"] = toDouble(it.value());
            continue;
        }
        // The key is used as the column name unchanged, so a field added to customerRules needs a
        // column of the same name in customers.
        values[it.key()] = it.value();
    }
    return values;
}

}  // namespace

const Rules& CustomerController::customerRules() {
    // Built once, on the first call, and shared by store and update; a change therefore has to
    // send the name too, even when only the phone is new.
    static const Rules rules{
        {"name", "required|string|max:255|no_control"},
        {"phone", "nullable|string|max:50"},
        {"email", "nullable|email|max:255"},
        {"address", "nullable|string|max:255"},
        {"credit_limit", "nullable|numeric|min:0|max:1000000000000"},
    };
    return rules;
}

Json CustomerController::index(RequestContext& ctx) {
    Json rows;
    if (ctx.filled("search")) {
        const auto q = ctx.request.query.find("search");
        // The query string wins over the body, and an empty value there falls back to the body's
        // "search".
        const std::string search = q != ctx.request.query.end() && !q->second.empty()
                                       ? q->second
                                       : asText(ctx.request.body.value("search", Json()));
        // One pattern is bound twice, so a customer is found when either the name or the phone
        // contains the text.
        const Json pattern = likeAnywhere(ctx.db, search);
        rows = ctx.db.select(
            "SELECT * FROM customers WHERE tenant_id = ? AND is_deleted = 0 AND (name LIKE ? OR phone LIKE "
            "?) "
            "ORDER BY name",
            Json::array({ctx.tenantId(), pattern, pattern}));
    } else {
        rows = ctx.db.select("SELECT * FROM customers WHERE tenant_id = ? AND is_deleted = 0 ORDER BY name",
                             Json::array({ctx.tenantId()}));
    }
    return Json{{"data", castRows("customers", rows)}};
}

Json CustomerController::store(RequestContext& ctx) {
    const Json input = ctx.validate(customerRules());
    Json values = customerValues(input);
    // Set after the body's keys are copied, so the shop comes from the caller whatever was sent.
    values["tenant_id"] = ctx.tenantId();
    values.update(ctx.timestamps());
    const auto id = ctx.db.insert("customers", values);
    const Json row = ctx.db.find("customers", id);
    // The reply holds what was sent and the keys that identify the row, not the defaults.
    Json reply = Json::object();
    for (auto it = row.begin(); it != row.end(); ++it) {
        const std::string& key = it.key();
        // Sending only a name answers the name, id, shop and both timestamps, without
        // credit_limit. A limit sent as null counts as sent, so it is answered with the stored
        // default.
        if (input.contains(key) || key == "id" || key == "tenant_id" || key == "created_at" ||
            key == "updated_at")
            reply[key] = it.value();
    }
    return Json{{"data", castRow("customers", reply)}};
}

Json CustomerController::update(RequestContext& ctx) {
    const Json customer = findCustomerOrFail(ctx);
    const Json input = ctx.validate(customerRules());
    Json values = customerValues(input);
    values["updated_at"] = dbTimestamp(now());
    ctx.db.update("customers", customer["id"], values);
    // Read again after the write, so the reply is the whole row as stored, including columns the
    // request did not touch.
    return Json{{"data", castRow("customers", ctx.db.find("customers", customer["id"]))}};
}

Json CustomerController::destroy(RequestContext& ctx) {
    const Json customer = findCustomerOrFail(ctx);
    // The row stays in the table, so sales that carry its id still lead to a customer and the
    // ledger can still be opened.
    ctx.db.update("customers", customer["id"], Json{{"is_deleted", 1}, {"updated_at", dbTimestamp(now())}});
    return Json{{"message", "Customer deleted."}};
}

Json CustomerController::ledger(RequestContext& ctx) {
    const Json customer = findCustomerOrFail(ctx);
    const Json account = castRow("customers", customer);
    // The id breaks ties between sales with the same date, which keeps the order and the cut at 50
    // stable.
    const Json sales = ctx.db.select(
        "SELECT id, invoice_number, sale_type, grand_total, sale_date FROM sales "
        "WHERE customer_id = ? AND tenant_id = ? AND is_deleted = 0 ORDER BY sale_date DESC, id DESC LIMIT "
        "50",
        Json::array({customer["id"], ctx.tenantId()}));
    return Json{{"data", Json{{"credit_limit", account["credit_limit"]},
                              {"credit_balance", account["credit_balance"]},
                              {"loyalty_points", account["loyalty_points"]},
                              {"recent_sales", castRows("sales", sales)}}}};
}

Json CustomerController::recordPayment(RequestContext& ctx) {
    const Json customer = findCustomerOrFail(ctx);
    const Json input = ctx.validate(Rules{
        {"amount", "required|numeric|min:0.01|max:1000000"},
        {"method", "required|string|in:cash,card,mobile_wallet"},
        {"note", "nullable|string|max:255"},
    });
    const double amount = storedMoneyAmount(input.value("amount", Json()));
    // The new balance, the till's cash and the audit entry are written in one transaction, so that
    // none of them is kept without the others.
    const double balanceAfter = ctx.db.transaction([&] {
        // Read afresh, because a sale or another payment may have changed the balance since the
        // customer was looked up above.
        const Json row = ctx.db.find("customers", customer["id"]);
        const double balance = toDouble(decimalText(row["credit_balance"], moneyPlaces()));
        // The margin absorbs floating-point noise but stays below one cent: on a debt of 20.00, a
        // payment of 20.00 passes and 20.01 is refused.
        if (amount > balance + 0.004)
            abort(422, "That is more than the customer owes (" + groupedNumberText(balance) + ").");
        const double after = roundMoney(balance - amount) + 0.0;  // never "-0"
        // One stamp serves the customer row and the till's cash entry, so the two can be matched
        // by time.
        const std::string stamp = dbTimestamp(now());
        ctx.db.update("customers", customer["id"], Json{{"credit_balance", after}, {"updated_at", stamp}});
        // Cash paid on the account goes into the till it was paid at.
        if (input.value("method", Json()) == "cash")
            addCashToOpenTill(ctx, amount, "Account payment " + row.value("name", std::string()), stamp);
        // The payment has no row of its own: the audit entry is its record, written with it.
        ctx.audit("customer.payment",
                  Json{{"amount", amount},
                       {"method", input.value("method", Json())},
                       {"note", input.value("note", Json())},
                       {"balance_after", after}},
                  nullptr, customer["id"], "customer");
        return after;
    });
    return Json{{"data", Json{{"credit_balance", balanceAfter}}}};
}

}  // namespace mw
