/*
 * Keeps a shop's accounts with its suppliers on top of a signed ledger: positive rows raise what
 * is owed, negative rows lower it. No balance is stored here; balanceOwed sums the rows whenever
 * one is needed, and the account form, the payment check and the bound checks all go through it.
 * Payments and credits share storeEntry, which checks and inserts inside one transaction. The read
 * views build on the same rows: a list with totals, one supplier's statement with orders and cost
 * changes, and an ageing of what is still open.
 */
#include "backend/catalog/purchasing/SupplierAccountController.h"

#include "backend/catalog/products/CatalogRows.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/values/LocalDays.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>

namespace mw {

namespace {

// Missing, deleted and other shops' suppliers look the same from outside.
Json findSupplierOrFail(RequestContext& ctx) {
    const Json row = ctx.db.find("suppliers", ctx.routeInt("supplier"));
    // A row without a tenant belongs to no shop and is refused before the numbers are compared.
    if (row.is_null() || row["tenant_id"].is_null() || toInt(row["tenant_id"]) != ctx.tenantId() ||
        toInt(row["is_deleted"]) == 1) {
        throw HttpAbort(404, "No such supplier.");
    }
    return row;
}

// The account as index, show and updateMeta return it: name and contact fields from the supplier
// row, terms from supplier_meta, and the balance summed afresh from the ledger.
Json accountForm(RequestContext& ctx, const Json& supplier) {
    const Json meta =
        ctx.db.selectOne("SELECT * FROM supplier_meta WHERE supplier_id = ?", Json::array({supplier["id"]}));
    // A supplier whose details were never saved has no supplier_meta row; its details then read as
    // null instead of failing.
    const auto metaValue = [&](const char* key) { return meta.is_null() ? Json(nullptr) : meta[key]; };
    // A limit of 0 means no limit: over_limit below also requires the limit to be above 0.
    const double limit = toDouble(metaValue("credit_limit"));
    const double balance =
        roundMoney(SupplierAccountController::balanceOwed(ctx.db, ctx.tenantId(), supplier["id"]));
    Json account = Json::object();
    for (const char* key : {"id", "name", "email", "phone", "address"})
        account[key] = supplier[key];
    account["contact_person"] = metaValue("contact_person");
    account["tax_number"] = metaValue("tax_number");
    account["terms_days"] = toInt(metaValue("terms_days"));
    account["credit_limit"] = limit;
    account["notes"] = metaValue("notes");
    account["balance"] = balance;
    // Compared at the shop's decimals: bills of 0.1 and 0.2 are not over a limit of 0.3.
    account["over_limit"] = limit > 0 && balance > roundMoney(limit);
    return account;
}

std::string lowered(std::string s) {
    // Works byte by byte. The unsigned char parameter matters: tolower is undefined for negative
    // values, which bytes of non-ASCII text can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    const auto b = s.find_first_not_of(blanks);
    // Text of blanks alone must return here, as substr would throw when started at npos. Otherwise
    // " ab " gives b = 1 and a last position of 2, so a length of 2.
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// Substring search that ignores case in the value only: the term must already be lowered. Null
// fields, such as a missing phone, do not match.
bool matches(const Json& value, const std::string& term) {
    return value.is_string() && lowered(value.get<std::string>()).find(term) != std::string::npos;
}

// A payment or credit note: a negative ledger row of the rounded amount.
Json storeEntry(RequestContext& ctx, const std::string& kind, const Rules& rules) {
    // The supplier is looked up before the input is validated, so an unknown supplier answers 404
    // whatever the body holds.
    const Json supplier = findSupplierOrFail(ctx);
    const Json input = ctx.validate(rules);
    const double amount = storedMoneyAmount(input["amount"]);
    const std::int64_t tenant = ctx.tenantId();
    const Json supplierId = supplier["id"];
    // The balance is read in the same transaction as the insert, so two payments cannot both
    // pass against the same balance.
    return ctx.db.transaction([&] {
        // Only a payment is held to what is owed. A credit may exceed it and leave a negative
        // balance, meaning the supplier owes the shop.
        if (kind == "payment") {
            const double owed =
                roundMoney(SupplierAccountController::balanceOwed(ctx.db, tenant, supplierId));
            // Compared at the shop's decimals: one smallest unit over what is owed is refused.
            if (roundMoney(amount - owed) > 0) {
                // With 50 owed and two decimals, a payment of 50 leaves a difference of 0 and
                // passes, while 50.01 leaves 0.01 and ends here, before anything is inserted.
                throw HttpAbort(
                    422, "That is more than the " + groupedNumberText(owed) + " owed to this supplier.");
            }
        }
        // A credit lowers the balance: it may not run it past the bound the other way.
        requireWithinBound(SupplierAccountController::balanceOwed(ctx.db, tenant, supplierId) - amount,
                           "amount", "balance with this supplier");
        const std::string stamp = dbTimestamp(now());
        Json note = input.value("note", Json());
        // A credit without a note gets a standard text so that it can be recognised on the
        // statement; a payment's note stays null.
        if (kind == "credit" && note.is_null())
            note = "Credit note";
        Json method = nullptr;
        // A payment whose method is missing or null counts as cash. A credit moves no money, so
        // its method stays null.
        if (kind == "payment")
            method = input.value("method", Json()).is_null() ? Json("cash") : input["method"];
        // The amount arrives positive and is stored negated, which is what makes the plain sum in
        // balanceOwed go down. One stamp serves both dates, so they cannot differ.
        const auto id = ctx.db.insert("supplier_ledger", Json{{"tenant_id", tenant},
                                                              {"supplier_id", supplierId},
                                                              {"kind", kind},
                                                              {"amount", -amount},
                                                              {"method", method},
                                                              {"reference", input.value("reference", Json())},
                                                              {"note", note},
                                                              {"entry_date", stamp},
                                                              {"user_id", ctx.userId()},
                                                              {"created_at", stamp}});
        // The audit entry holds the amount as entered, without the ledger's minus sign; the kind
        // becomes part of the action name.
        ctx.audit("supplier." + kind, Json{{"amount", amount}}, nullptr, supplierId, "supplier");
        // Summed again after the insert and still inside the transaction, so the returned balance
        // includes the new row.
        const double balance = roundMoney(SupplierAccountController::balanceOwed(ctx.db, tenant, supplierId));
        return Json{{"data", Json{{"id", id}, {"balance", balance}}}};
    });
}

// Local calendar days from a stored UTC timestamp's day to `today`; 0 when unreadable.
long long ageInDays(const Json& entryDate, const std::string& today) {
    // An age of 0 puts an unreadable date into the youngest bucket of payables, so its amount
    // still shows up among the debts.
    const auto day = entryDate.is_string() ? localDayOfStored(entryDate.get<std::string>()) : std::nullopt;
    return day ? daysBetween(*day, today) : 0;
}

}  // namespace

// Sum of the signed ledger rows: a bill of 100, a payment of -30 and a credit of -20 give 50. A
// supplier without rows gives 0 through COALESCE. The result is not rounded; callers round it
// before they show it or compare it with an amount.
double SupplierAccountController::balanceOwed(Db& db, std::int64_t tenantId, const Json& supplierId) {
    return toDouble(db.scalar(
        "SELECT COALESCE(SUM(amount), 0) FROM supplier_ledger WHERE tenant_id = ? AND supplier_id = ?",
        Json::array({tenantId, supplierId})));
}

Json SupplierAccountController::index(RequestContext& ctx) {
    const auto search = ctx.request.query.find("search");
    // A missing or blank search becomes the empty term, which lists all the shop's suppliers.
    const std::string term = lowered(trimmed(search == ctx.request.query.end() ? "" : search->second));
    const std::int64_t tenant = ctx.tenantId();
    Json rows = Json::array();
    double owed = 0;
    for (const Json& supplier :
         ctx.db.select("SELECT * FROM suppliers WHERE tenant_id = ? AND is_deleted = 0 ORDER BY name",
                       Json::array({tenant}))) {
        Json account = accountForm(ctx, supplier);
        // The search runs on the finished account instead of in SQL because contact_person comes
        // from supplier_meta, not from the supplier row. Suppliers that do not match are skipped
        // before the bill queries below.
        if (!term.empty() && !matches(account["name"], term) && !matches(account["phone"], term) &&
            !matches(account["email"], term) && !matches(account["contact_person"], term)) {
            continue;
        }
        const Json params = Json::array({tenant, supplier["id"]});
        // Bills alone count as bought; opening balances, payments and credits are left out. The
        // balance above covers all kinds.
        account["bought"] =
            roundMoney(toDouble(ctx.db.scalar("SELECT COALESCE(SUM(amount), 0) FROM supplier_ledger WHERE "
                                              "tenant_id = ? AND supplier_id = ? AND kind = 'bill'",
                                              params)));
        // MAX over no rows is null, so a supplier without bills has a null last_bill.
        account["last_bill"] = ctx.db.scalar(
            "SELECT MAX(entry_date) FROM supplier_ledger WHERE tenant_id = ? AND supplier_id = ? AND kind = "
            "'bill'",
            params);
        // Negative balances count as 0, so one supplier's credit does not hide a debt to another:
        // balances of 100 and -40 give 100, not 60. Suppliers filtered out by the search are not
        // part of the total.
        owed += std::max(account["balance"].get<double>(), 0.0);
        rows.push_back(std::move(account));
    }
    return Json{{"data", std::move(rows)}, {"total_owed", roundMoney(owed)}};
}

Json SupplierAccountController::show(RequestContext& ctx) {
    const Json supplier = findSupplierOrFail(ctx);
    const std::int64_t tenant = ctx.tenantId();
    const Json params = Json::array({tenant, supplier["id"]});
    Json account = accountForm(ctx, supplier);

    Json ledger = Json::array();
    // The running sum stays unrounded and only the shown balance is rounded, so rounding errors do
    // not build up down the statement. Sorting by id after the date gives rows with the same stamp
    // a fixed order.
    double running = 0;
    for (const Json& row : ctx.db.select(
             "SELECT * FROM supplier_ledger WHERE tenant_id = ? AND supplier_id = ? ORDER BY entry_date, id",
             params)) {
        const double amount = toDouble(row["amount"]);
        running += amount;
        ledger.push_back(Json{{"id", row["id"]},
                              {"date", row["entry_date"]},
                              {"kind", row["kind"]},
                              {"amount", amount},
                              {"balance", roundMoney(running)},
                              {"method", row["method"]},
                              {"reference", row["reference"]},
                              {"note", row["note"]}});
    }

    // The 30 newest orders by id, whatever their status.
    Json orders = Json::array();
    for (const Json& row :
         ctx.db.select("SELECT id, po_number, status, subtotal, created_at FROM purchase_orders "
                       "WHERE tenant_id = ? AND supplier_id = ? AND is_deleted = 0 ORDER BY id DESC LIMIT 30",
                       params)) {
        orders.push_back(Json{{"id", row["id"]},
                              {"po_number", row["po_number"]},
                              {"status", row["status"]},
                              {"subtotal", toDouble(row["subtotal"])},
                              {"created_at", row["created_at"]}});
    }

    // Newest batch first; one entry per variant, with the latest earlier cost that differs.
    Json prices = Json::array();
    // Maps a variant to its position in prices. A position stays valid when push_back moves the
    // array's elements; a reference kept across rows would not.
    std::unordered_map<std::int64_t, std::size_t> entryOf;
    for (const Json& row :
         ctx.db.select("SELECT b.product_variant_id AS vid, p.name AS name, b.unit_cost AS unit_cost, "
                       "b.received_at AS received_at "
                       "FROM stock_batches b JOIN product_variants v ON v.id = b.product_variant_id "
                       "JOIN products p ON p.id = v.product_id WHERE b.supplier_id = ? "
                       "ORDER BY b.received_at DESC, b.id DESC",
                       Json::array({supplier["id"]}))) {
        const std::int64_t vid = toInt(row["vid"]);
        const double cost = toDouble(row["unit_cost"]);
        const auto found = entryOf.find(vid);
        if (found == entryOf.end()) {
            // The size before the push is the index the new entry is about to get, so this line
            // must come before the push_back.
            entryOf.emplace(vid, prices.size());
            prices.push_back(Json{{"variant_id", row["vid"]},
                                  {"product", row["name"]},
                                  {"last_cost", cost},
                                  {"last_date", row["received_at"]},
                                  {"previous_cost", nullptr}});
            continue;
        }
        Json& entry = prices[found->second];
        // Set once and then left alone. Batches costing 12, 12, 10 and 9 from newest to oldest
        // give a last_cost of 12 and a previous_cost of 10; with one cost throughout it stays
        // null.
        if (entry["previous_cost"].is_null() && cost != entry["last_cost"].get<double>())
            entry["previous_cost"] = cost;
    }

    account["ledger"] = std::move(ledger);
    account["orders"] = std::move(orders);
    account["prices"] = std::move(prices);
    return Json{{"data", std::move(account)}};
}

Json SupplierAccountController::updateMeta(RequestContext& ctx) {
    const Json supplier = findSupplierOrFail(ctx);
    const Json input = ctx.validate(Rules{
        {"contact_person", "nullable|string|max:120"},
        {"tax_number", "nullable|string|max:60"},
        {"terms_days", "nullable|integer|min:0|max:365"},
        {"credit_limit", "nullable|numeric|min:0"},
        {"notes", "nullable|string|max:500"},
        {"opening_balance", "nullable|numeric"},
    });
    const std::int64_t tenant = ctx.tenantId();
    const Json supplierId = supplier["id"];
    const std::string stamp = dbTimestamp(now());
    // The details, the audit entry and the opening balance belong to one save and share a
    // transaction.
    ctx.db.transaction([&] {
        // Every save replaces all five details: a field left out becomes empty.
        ctx.db.execute(
            "INSERT INTO supplier_meta (supplier_id, contact_person, tax_number, terms_days, credit_limit, "
            "notes) "
            "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(supplier_id) DO UPDATE SET "
            "contact_person = excluded.contact_person, tax_number = excluded.tax_number, "
            "terms_days = excluded.terms_days, credit_limit = excluded.credit_limit, notes = excluded.notes",
            Json::array({supplierId, input.value("contact_person", Json()), input.value("tax_number", Json()),
                         toInt(input.value("terms_days", Json())),
                         roundMoney(toDouble(input.value("credit_limit", Json()))),
                         input.value("notes", Json())}));
        ctx.audit("supplier.update", Json::object(), nullptr, supplierId, "supplier");

        const Json opening = input.value("opening_balance", Json());
        // Unlike the details, an opening balance left out changes nothing: the ledger row already
        // there keeps its amount.
        if (opening.is_null())
            return;
        // The rules set no minimum, so an opening balance may be negative: the shop then starts in
        // credit and payables uses the amount to settle bills.
        const double amount = roundMoney(toDouble(opening));
        // A supplier has one opening row: the first save inserts it and later saves change it, so
        // saving the form twice does not add the amount twice.
        const Json existing = ctx.db.scalar(
            "SELECT id FROM supplier_ledger WHERE tenant_id = ? AND supplier_id = ? AND kind = 'opening'",
            Json::array({tenant, supplierId}));
        const double before = existing.is_null()
                                  ? 0.0
                                  : toDouble(ctx.db.scalar("SELECT amount FROM supplier_ledger WHERE id = ?",
                                                           Json::array({existing})));
        // Tests the balance as it will be after the save, with the old opening taken out first: a
        // balance of 150 that includes an opening of 100, changed to 40, is tested as 150 - 100 +
        // 40 = 90.
        requireWithinBound(balanceOwed(ctx.db, tenant, supplierId) - before + amount, "opening_balance",
                           "balance with this supplier");
        if (!existing.is_null()) {
            // Only the amount changes. The row keeps its entry_date, and with it its place on the
            // statement and its age in payables. Setting it to 0 keeps the row, whereas a first
            // opening of 0 creates none.
            ctx.db.execute("UPDATE supplier_ledger SET amount = ? WHERE id = ?",
                           Json::array({amount, existing}));
        } else if (amount != 0) {
            ctx.db.insert("supplier_ledger", Json{{"tenant_id", tenant},
                                                  {"supplier_id", supplierId},
                                                  {"kind", "opening"},
                                                  {"amount", amount},
                                                  {"note", "Opening balance"},
                                                  {"entry_date", stamp},
                                                  {"user_id", ctx.userId()},
                                                  {"created_at", stamp}});
        }
    });
    // The supplier row read at the start still serves, since only its details and ledger were
    // written; accountForm reads both of those again.
    return Json{{"data", accountForm(ctx, supplier)}};
}

// The method list is closed; storeEntry fills in cash when none is given and refuses an amount
// above what is owed.
Json SupplierAccountController::storePayment(RequestContext& ctx) {
    return storeEntry(ctx, "payment",
                      Rules{
                          {"amount", "required|numeric|min:0.01"},
                          {"method", "nullable|string|in:cash,bank,card,mobile_wallet,cheque,other"},
                          {"reference", "nullable|string|max:80"},
                          {"note", "nullable|string|max:255"},
                      });
}

// Takes no method, as storeEntry stores null there for a credit, and is not limited to what is
// owed.
Json SupplierAccountController::storeCredit(RequestContext& ctx) {
    return storeEntry(ctx, "credit",
                      Rules{
                          {"amount", "required|numeric|min:0.01"},
                          {"reference", "nullable|string|max:80"},
                          {"note", "nullable|string|max:255"},
                      });
}

// Payments and credits settle the oldest open amounts first; what stays open of each bill or
// positive opening balance is aged by the shop's calendar days.
Json SupplierAccountController::payables(RequestContext& ctx) {
    // Read once, so all suppliers are aged against the same day even if midnight passes during the
    // loop.
    const std::string today = localToday();
    const std::int64_t tenant = ctx.tenantId();
    // The order must match the bucket indexes chosen by age below, as names and sums are paired by
    // position.
    static const char* bucketNames[] = {"current", "days_31_60", "days_61_90", "over_90"};
    double totals[4] = {0, 0, 0, 0};
    Json rows = Json::array();
    for (const Json& supplier :
         ctx.db.select("SELECT * FROM suppliers WHERE tenant_id = ? AND is_deleted = 0 ORDER BY name",
                       Json::array({tenant}))) {
        const Json entries = ctx.db.select(
            "SELECT kind, amount, entry_date FROM supplier_ledger WHERE tenant_id = ? AND supplier_id = ? "
            "ORDER BY entry_date, id",
            Json::array({tenant, supplier["id"]}));
        if (entries.empty())
            continue;
        // The pool gathers all negative rows, whatever their kind or date, so a payment made
        // before a bill settles it too.
        double pool = 0;
        for (const Json& e : entries)
            pool -= std::min(toDouble(e["amount"]), 0.0);
        double buckets[4] = {0, 0, 0, 0};
        for (const Json& e : entries) {
            const double amount = toDouble(e["amount"]);
            // Negative rows are already in the pool; counting them here would use them twice.
            if (!(amount > 0))
                continue;
            // With bills of 100 and 50 and payments of 120, the first bill uses 100 and is closed;
            // the second uses the remaining 20 and leaves 30 open. The query's oldest-first order
            // decides which bill is settled first.
            const double used = std::min(pool, amount);
            const double open = amount - used;
            // The tolerance drops float noise: payments of 0.1 and 0.7 add up to
            // 0.7999999999999999, which would otherwise leave a trace of a 0.8 bill open.
            if (open > 0.0000001) {
                const long long age = ageInDays(e["entry_date"], today);
                // The upper bounds are inclusive: 30 days is current, 31 and 60 fall into the
                // second bucket, 61 and 90 into the third, 91 into the last. A date after today
                // has a negative age and counts as current.
                buckets[age <= 30 ? 0 : age <= 60 ? 1 : age <= 90 ? 2 : 3] += open;
            }
            pool -= used;
        }
        const double sum = buckets[0] + buckets[1] + buckets[2] + buckets[3];
        // A supplier with nothing open gets no row, even when the pool has credit left over.
        if (sum <= 0)
            continue;
        Json row{{"supplier_id", supplier["id"]}, {"supplier", supplier["name"]}};
        for (int i = 0; i < 4; ++i) {
            // The totals add the unrounded buckets and are rounded once at the end, so the
            // roundings of the single rows do not add up in them.
            totals[i] += buckets[i];
            row[bucketNames[i]] = roundMoney(buckets[i]);
        }
        row["total"] = roundMoney(sum);
        rows.push_back(std::move(row));
    }
    Json sums = Json::object();
    for (int i = 0; i < 4; ++i)
        sums[bucketNames[i]] = roundMoney(totals[i]);
    sums["total"] = roundMoney(totals[0] + totals[1] + totals[2] + totals[3]);
    return Json{{"data", std::move(rows)}, {"totals", std::move(sums)}};
}

}  // namespace mw
