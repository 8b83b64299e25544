/*
 * Builds the JSON of sales in two passes. saleJsonList first loads the related rows the options
 * ask for, one statement per table for the whole list, into maps keyed by id or by owning sale. It
 * then walks the sales in their given order and assembles each from those maps without further
 * queries of its own. saleJson and saleSubset both go through it with a single sale, so a change
 * there reaches single sales and lists alike.
 */
#include "backend/sales/sales/SaleJson.h"

#include "backend/sales/sales/SaleReturns.h"

#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/casts/CastRow.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"

#include <unordered_map>

namespace mw {

namespace {

using RowsById = std::unordered_map<std::int64_t, Json>;
using RowsByOwner = std::unordered_map<std::int64_t, Json>;  // owner id -> list of rows

// The distinct non-null values of one column, as the JSON text json_each() reads.
std::string idList(const Json& rows, const char* column) {
    // Customer ids 4, null and 7 give "[4,7]". The whole list binds as one parameter however long
    // it is, and an id that repeats still matches its row once.
    Json ids = Json::array();
    for (const Json& row : rows) {
        if (row.contains(column) && !row[column].is_null())
            ids.push_back(toInt(row[column]));
    }
    return ids.dump();
}

// The table name goes straight into the SQL, so pass fixed names only, as the callers here do.
// Deleted rows are not filtered out, so an old sale still shows a customer deleted since.
RowsById rowsById(Db& db, const std::string& table, const std::string& ids) {
    RowsById out;
    for (Json& row : db.select("SELECT * FROM " + table + " WHERE id IN (SELECT value FROM json_each(?))",
                               Json::array({ids})))
        out.emplace(toInt(row["id"]), std::move(row));
    return out;
}

// Rows of `table` whose `column` is one of the ids, by id, grouped by that column.
RowsByOwner rowsByOwner(Db& db, const std::string& table, const std::string& column, const std::string& ids) {
    RowsByOwner out;
    for (Json& row : db.select("SELECT * FROM " + table + " WHERE " + column +
                                   " IN (SELECT value FROM json_each(?)) ORDER BY id",
                               Json::array({ids}))) {
        // A first row for an owner finds a fresh null entry, which becomes the list; later rows
        // are added in id order.
        Json& list = out[toInt(row[column])];
        if (list.is_null())
            list = Json::array();
        list.push_back(std::move(row));
    }
    return out;
}

// Returns a copy, which saleJsonList relies on when it rewrites the modifiers in place. An owner
// without rows gets an empty list, not null.
Json listOf(const RowsByOwner& rows, std::int64_t owner) {
    const auto it = rows.find(owner);
    return it == rows.end() ? Json::array() : it->second;
}

// A null id and an id whose row is gone both read as null.
Json castOrNull(const RowsById& rows, const Json& id, const char* table) {
    if (id.is_null())
        return nullptr;
    const auto it = rows.find(toInt(id));
    return it == rows.end() ? Json(nullptr) : castRow(table, it->second);
}

}  // namespace

Json saleJsonList(RequestContext& ctx, const Json& sales, const SaleJsonOptions& o) {
    Db& db = ctx.db;
    const std::string saleIds = idList(sales, "id");
    const bool lines = o.withLines || o.withLineProducts;

    RowsByOwner linesBySale, paymentsBySale, returnsBySale, returnLinesBySale;
    RowsById variants, products, customers, cashiers;
    if (lines) {
        linesBySale = rowsByOwner(db, "sale_lines", "sale_id", saleIds);
        // The loads form a chain: the lines give the variant ids, and the variants' rows give the
        // product ids, so the order cannot change.
        if (o.withLineProducts) {
            Json all = Json::array();
            for (const auto& [sale, list] : linesBySale)
                for (const Json& line : list)
                    all.push_back(line);
            variants = rowsById(db, "product_variants", idList(all, "product_variant_id"));
            Json variantRows = Json::array();
            for (const auto& [id, v] : variants)
                variantRows.push_back(v);
            products = rowsById(db, "products", idList(variantRows, "product_id"));
        }
    }
    if (lines && o.withReturnedQuantities) {
        // The join ties each returned line to the sale it came from through parent_sale_id, so the
        // returns of all listed sales arrive in one statement.
        for (Json& row : db.select(
                 "SELECT s.parent_sale_id AS parent, l.sale_line_id, l.product_variant_id, l.quantity "
                 "FROM sales s JOIN sale_lines l ON l.sale_id = s.id "
                 "WHERE s.parent_sale_id IN (SELECT value FROM json_each(?)) AND s.sale_type = 'return' "
                 "ORDER BY l.id",
                 Json::array({saleIds}))) {
            Json& list = returnLinesBySale[toInt(row["parent"])];
            if (list.is_null())
                list = Json::array();
            list.push_back(std::move(row));
        }
    }
    if (o.withPayments)
        paymentsBySale = rowsByOwner(db, "payments", "sale_id", saleIds);
    if (o.withCustomer)
        customers = rowsById(db, "customers", idList(sales, "customer_id"));
    if (o.withCashier)
        cashiers = rowsById(db, "users", idList(sales, "cashier_id"));
    if (o.withReturns)
        returnsBySale = rowsByOwner(db, "sales", "parent_sale_id", saleIds);

    Json out = Json::array();
    for (const Json& sale : sales) {
        Json item = castRow("sales", sale);
        const std::int64_t id = toInt(sale["id"]);
        if (lines) {
            Json list = Json::array();
            Json saleLines = listOf(linesBySale, id);
            // Only rows of type "sale" get returned quantities; a return in the list, or a row
            // without its sale_type, goes without the field.
            const bool withReturned =
                o.withReturnedQuantities && asText(sale.value("sale_type", Json())) == "sale";
            const std::map<std::int64_t, double> returned =
                withReturned ? returnedBySoldLine(saleLines, listOf(returnLinesBySale, id))
                             : std::map<std::int64_t, double>{};
            for (Json& line : saleLines) {
                // Turns the stored text into a real list before the cast, so the reply holds JSON
                // and not a quoted string.
                if (const auto m = line.find("modifiers"); m != line.end() && !m->is_null())
                    *m = storedModifierList(*m);
                Json cast = castRow("sale_lines", line);
                // at() throws on a missing key, so returnedBySoldLine must give an entry for each
                // sold line, also where nothing came back.
                if (withReturned)
                    cast["returned_quantity"] = returned.at(toInt(line["id"]));
                if (o.withLineProducts) {
                    Json variant = castOrNull(variants, line["product_variant_id"], "product_variants");
                    if (!variant.is_null()) {
                        // The product id is taken from the stored variant row, not the cast copy.
                        // The entry is there, since castOrNull has just found it.
                        const auto it = variants.find(toInt(line["product_variant_id"]));
                        variant["product"] = castOrNull(products, it->second["product_id"], "products");
                    }
                    cast["product_variant"] = std::move(variant);
                }
                list.push_back(std::move(cast));
            }
            item["lines"] = std::move(list);
        }
        // An option that is off leaves its key out altogether; one that is on but finds nothing
        // gives an empty list or null.
        if (o.withPayments)
            item["payments"] = castRows("payments", listOf(paymentsBySale, id));
        if (o.withCustomer)
            item["customer"] = castOrNull(customers, sale.value("customer_id", Json()), "customers");
        if (o.withCashier)
            item["cashier"] = castOrNull(cashiers, sale.value("cashier_id", Json()), "users");
        if (o.withReturns)
            item["returns"] = castRows("sales", listOf(returnsBySale, id));
        out.push_back(std::move(item));
    }
    return out;
}

// The parser is told not to throw: broken text comes back as a discarded value, which is not an
// array and so ends as []. Valid JSON of another kind, such as {"a":1}, ends the same way.
Json storedModifierList(const Json& stored) {
    if (stored.is_null() || stored.is_array())
        return stored;
    Json decoded =
        stored.is_string() ? Json::parse(stored.get_ref<const std::string&>(), nullptr, false) : Json();
    return decoded.is_array() ? decoded : Json::array();
}

Json saleJson(RequestContext& ctx, const Json& sale, const SaleJsonOptions& options) {
    return saleJsonList(ctx, Json::array({sale}), options).at(0);
}

// The columns must include "id", because saleJsonList reads it to find the lines and payments.
Json saleSubset(RequestContext& ctx, std::int64_t saleId, const std::vector<std::string>& columns,
                bool withPayments) {
    const Json row = ctx.db.find("sales", saleId);
    Json reduced = Json::object();
    for (auto it = row.begin(); it != row.end(); ++it) {
        for (const std::string& c : columns) {
            if (c == it.key()) {
                reduced[it.key()] = it.value();
                break;
            }
        }
    }
    SaleJsonOptions options;
    options.withLines = true;
    // Set either way, as the option's own default is true while this function's is false.
    options.withPayments = withPayments;
    return saleJson(ctx, reduced, options);
}

// Built once and kept for the life of the program, so the reference stays valid. It holds the "id"
// that saleSubset needs.
const std::vector<std::string>& storedSaleColumns() {
    static const std::vector<std::string> columns{
        "id",         "tenant_id",      "branch_id",      "customer_id", "cashier_id",
        "shift_id",   "invoice_number", "order_type",     "sale_type",   "status",
        "subtotal",   "tax_total",      "discount_total", "grand_total", "sale_date",
        "created_at", "updated_at"};
    return columns;
}

Json findSaleOrFail(RequestContext& ctx, const Json& id) {
    return ctx.findOrFail("sales", "Sale", id);
}

// Goes with findSaleOrFail, which finds a sale of any shop: call this before using the row.
void ensureSaleTenant(RequestContext& ctx, const Json& sale) {
    if (toInt(sale.value("tenant_id", Json())) != ctx.tenantId())
        abort(403, "This action is unauthorized.");
}

}  // namespace mw
