// Purchasing with 10,000 orders of 5 lines each (100 suppliers, 500 products, every line
// received and billed): GET /purchase-orders and GET /reports/payables through
// ApiDispatcher::call against the same SQL stepped raw through SQLite. Then the single-order
// and reorder routes, without and with the two line indexes they would use.
#include "BenchShop.h"
#include "backend/catalog/purchasing/PurchaseOrderController.h"
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/api/RequestContext.h"
#include "core/api/auth/AuthUser.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/OpenDb.h"
#include "core/db/SchemaStatements.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using mw::Json;

namespace {

// Steps every row and reads every column, as the route must.
long long stepAll(sqlite3* h, const char* sql, const std::vector<long long>& params) {
    // Takes any number of integer parameters and returns a checksum that the callers ignore. Its
    // purpose is to make SQLite fetch the values.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    // SQLite numbers placeholders from 1 and the vector from 0, so {tenant, s} fills the first
    // placeholder with the tenant and the second with the supplier.
    for (std::size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_int64(st, static_cast<int>(i + 1), params[i]);
    long long n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Text counts by its length in bytes and other types by their integer value, with NULL as
        // 0, so no strings are built on the raw side.
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                n += sqlite3_column_bytes(st, c);
            else
                n += sqlite3_column_int64(st, c);
        }
    }
    sqlite3_finalize(st);
    return n;
}

// "prefix" + n + "suffix" (snprintf: GCC 12 warns wrongly on short literal + to_string at -O3).
std::string numbered(const char* prefix, int n, const char* suffix = "") {
    // snprintf cuts off what does not fit in 64 bytes; the names made here, such as PO-BENCH-9999,
    // are far shorter.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%d%s", prefix, n, suffix);
    return buf;
}

// Queries that use this must give purchase_orders the alias po, and the condition holds one
// placeholder, so they take the tenant as their sole parameter.
constexpr const char* kOrderWhere = "po.tenant_id = ? AND po.is_deleted = 0";

}  // namespace

// Seeds the shop, compares the order list and the payables report with raw SQL, and then times the
// lookups without and with the line indexes. The order matters: the indexes are dropped after the
// first two comparisons, so those run on the database as the program leaves it.
int main() {
    mwbench::BenchShop shop;
    {
        auto& db = shop.db;
        mw::ApiDispatcher& api = *shop.api;
        const auto& dir = shop.dir;
        const auto tenant = shop.tenant;
        const auto branch = shop.branch;
        const auto user = shop.ownerId;

        // Ids are collected as rows are inserted; the orders and lines pick from them, and the raw
        // payables query walks the suppliers again.
        std::vector<long long> suppliers, variants;
        // The whole seed is one transaction, well over 100,000 rows that would otherwise be
        // committed one by one.
        db->transaction([&] {
            for (int i = 0; i < 100; ++i) {
                suppliers.push_back(db->insert("suppliers", Json{{"tenant_id", tenant},
                                                                 {"name", numbered("Supplier ", i)},
                                                                 {"email", numbered("s", i, "@x.test")}}));
            }
            // One variant per product. Those where i % 5 is 0 have 1 on hand against a reorder
            // level of 10, which makes the 100 rows named in the reorder output.
            for (int i = 0; i < 500; ++i) {
                const auto p =
                    db->insert("products", Json{{"tenant_id", tenant}, {"name", numbered("Product ", i)}});
                const auto v =
                    db->insert("product_variants",
                               Json{{"product_id", p}, {"barcode", numbered("B", i)}, {"cost_price", 2}});
                variants.push_back(v);
                // A fifth of the stock has run low.
                db->insert("stock_levels", Json{{"branch_id", branch},
                                                {"product_variant_id", v},
                                                {"quantity_on_hand", i % 5 == 0 ? 1 : 50},
                                                {"reorder_level", 10}});
            }
            for (int o = 0; o < 10000; ++o) {
                // Suppliers take turns, so each of the 100 gets 100 orders.
                const auto supplier = suppliers[static_cast<std::size_t>(o % 100)];
                char stamp[32];
                // Order 1234 gets 2025-11-03 10:34:00. Days end at 28, so the date exists in any
                // month.
                std::snprintf(stamp, sizeof stamp, "2025-%02d-%02d %02d:%02d:00", 1 + o % 12, 1 + o % 28,
                              o % 24, o % 60);
                const std::string number = numbered("PO-BENCH-", o);
                // insert returns the new row's id, which ties the lines and the bills to this
                // order.
                const auto id = db->insert("purchase_orders", Json{{"tenant_id", tenant},
                                                                   {"branch_id", branch},
                                                                   {"supplier_id", supplier},
                                                                   {"po_number", number},
                                                                   {"status", "received"},
                                                                   {"subtotal", 25},
                                                                   {"created_by", user},
                                                                   {"created_at", stamp},
                                                                   {"updated_at", stamp}});
                // Variants are dealt out in sequence: order 0 takes positions 0 to 4, order 99
                // takes 495 to 499 and order 100 begins again at 0. Each variant so ends up on 100
                // lines. Five lines of 5 pieces at 1 give the order's subtotal of 25.
                for (int l = 0; l < 5; ++l) {
                    db->insert(
                        "purchase_order_lines",
                        Json{{"purchase_order_id", id},
                             {"product_variant_id", variants[static_cast<std::size_t>((o * 5 + l) % 500)]},
                             {"quantity_ordered", 5},
                             {"quantity_received", 5},
                             {"unit_cost", 1}});
                    // One bill per line, for 5 pieces at 1. The five bills add up to the subtotal,
                    // so a change to a quantity or cost above has to be carried over to both
                    // amounts.
                    db->insert("supplier_ledger", Json{{"tenant_id", tenant},
                                                       {"supplier_id", supplier},
                                                       {"kind", "bill"},
                                                       {"amount", 5},
                                                       {"reference", number},
                                                       {"po_id", id},
                                                       {"entry_date", stamp},
                                                       {"user_id", user},
                                                       {"created_at", stamp}});
                }
                // True for 3,334 of the 10,000 orders, which with the 50,000 bills gives the
                // 53,334 ledger rows printed below. Payments are negative and bills positive, so
                // such an order has 25 billed, 20 paid and 5 still owed.
                if (o % 3 == 0) {
                    db->insert("supplier_ledger", Json{{"tenant_id", tenant},
                                                       {"supplier_id", supplier},
                                                       {"kind", "payment"},
                                                       {"amount", -20},
                                                       {"method", "cash"},
                                                       {"entry_date", stamp},
                                                       {"user_id", user},
                                                       {"created_at", stamp}});
                }
            }
        });
        sqlite3* h = db->handle();

        // Fetches the list in five queries: orders, suppliers, products, variants and lines.
        // Related rows are selected by subquery from the same set of orders, so no ids have to be
        // passed between the steps.
        const auto listRawFn = [&] {
            const std::vector<long long> p{tenant};
            const std::string where = kOrderWhere;
            // Used as a subquery by both the product and the variant query below, so it has to
            // select a single column.
            const std::string lines =
                "SELECT pl.product_variant_id FROM purchase_order_lines pl "
                "JOIN purchase_orders po ON po.id = pl.purchase_order_id WHERE " +
                where;
            stepAll(h,
                    "SELECT * FROM purchase_orders WHERE tenant_id = ? AND is_deleted = 0 ORDER BY "
                    "created_at DESC, id DESC",
                    p);
            // IN returns a supplier once, however many orders name it; a join would repeat the row
            // for each of its 100 orders.
            stepAll(
                h,
                ("SELECT * FROM suppliers WHERE id IN (SELECT po.supplier_id FROM purchase_orders po WHERE " +
                 where + ")")
                    .c_str(),
                p);
            // Works from the order lines to their variants and from there to the products, again
            // with one row per product.
            stepAll(
                h,
                ("SELECT * FROM products WHERE id IN (SELECT product_id FROM product_variants WHERE id IN (" +
                 lines + "))")
                    .c_str(),
                p);
            stepAll(h, ("SELECT * FROM product_variants WHERE id IN (" + lines + ")").c_str(), p);
            stepAll(h,
                    ("SELECT pl.* FROM purchase_order_lines pl JOIN purchase_orders po ON po.id = "
                     "pl.purchase_order_id WHERE " +
                     where + " ORDER BY pl.id")
                        .c_str(),
                    p);
        };
        // The handler alone as well, without the dispatcher's sign-in.
        mw::ApiRequest req;
        req.method = "GET";
        req.path = "/purchase-orders";
        req.token = api.token;
        // The sign-in happens once, outside the timing, and its result is handed to each context
        // below, so the handler's figure is free of it.
        const auto signedIn = mw::authenticateToken(*db, api.token);
        // Results keep the order of the closures: whole call, handler alone, raw SQL. Running them
        // in turns spreads a slow spell of the machine over the three.
        const auto t = mwbench::fastestInTurns(5, {[&] { api.call("GET", "/purchase-orders"); },
                                                   [&] {
                                                       // A new context in each round, so nothing is carried
                                                       // over from the round before.
                                                       mw::RequestContext ctx(*db, req, {}, dir.string());
                                                       ctx.user = signedIn;
                                                       mw::PurchaseOrderController::index(ctx);
                                                   },
                                                   listRawFn});
        const double list = t[0], handler = t[1], listRaw = t[2];
        // The aim is judged on the whole call: 240 ms against 100 ms raw is a ratio of 2.4 and
        // prints as met.
        std::printf(
            "GET /purchase-orders (10,000 orders, 50,000 lines), fastest of 5 in turns: call %.0f ms, raw "
            "SQL %.1f "
            "ms, ratio %.1f (aim <= 3) %s\n",
            list * 1e3, listRaw * 1e3, list / listRaw, list / listRaw <= 3 ? "met" : "MISSED");
        std::printf("  of which the handler: %.0f ms (ratio %.1f)\n", handler * 1e3, handler / listRaw);

        const double payables = mwbench::perCall(10, [&] { api.call("GET", "/reports/payables"); });
        // One query for the suppliers and one ledger query for each of them, 101 statements per
        // round.
        const double payablesRaw = mwbench::perCall(10, [&] {
            stepAll(h, "SELECT * FROM suppliers WHERE tenant_id = ? AND is_deleted = 0 ORDER BY name",
                    {tenant});
            for (long long s : suppliers) {
                stepAll(h,
                        "SELECT kind, amount, entry_date FROM supplier_ledger WHERE tenant_id = ? AND "
                        "supplier_id = ? "
                        "ORDER BY entry_date, id",
                        {tenant, s});
            }
        });
        std::printf(
            "GET /reports/payables (100 suppliers, 53,334 ledger rows): call %.1f ms, raw SQL %.1f ms, ratio "
            "%.1f\n",
            payables * 1e3, payablesRaw * 1e3, payables / payablesRaw);

        // The highest id belongs to the order inserted last, so without an index on the lines a
        // scan has to pass the other orders' lines to find its five.
        const std::string one =
            "/purchase-orders/" +
            std::to_string(db->scalar("SELECT MAX(id) FROM purchase_orders").get<long long>());
        // Returns the two times as a pair, show first and reorder second, which the gain below
        // relies on.
        const auto measureLookups = [&](const char* label) {
            const double show = mwbench::perCall(50, [&] { api.call("GET", one); });
            const double reorder = mwbench::perCall(5, [&] { api.call("GET", "/stock/reorder"); });
            std::printf("%s: GET %s %.2f ms, GET /stock/reorder (100 rows) %.1f ms\n", label, one.c_str(),
                        show * 1e3, reorder * 1e3);
            return std::pair{show, reorder};
        };
        // The program creates the line indexes on every open: drop them to measure without.
        const char* const lineIndexes[] = {"ix_purchase_order_lines_order",
                                           "ix_purchase_order_lines_variant"};
        // IF EXISTS lets the loop pass over an index that is not there.
        for (const char* name : lineIndexes)
            db->execute(std::string("DROP INDEX IF EXISTS \"") + name + "\"");
        const auto without = measureLookups("without line indexes");
        // Runs just the statements that name one of the two line indexes, so the second
        // measurement differs from the first by these indexes alone.
        for (std::string_view sql : mw::speedIndexes) {
            for (const char* name : lineIndexes) {
                if (sql.find(name) != std::string_view::npos)
                    db->execute(std::string(sql));
            }
        }
        const auto with = measureLookups("with line indexes");
        // Time without over time with, so 8 ms falling to 0.5 ms prints as 16x.
        std::printf("gain: show %.0fx, reorder %.0fx\n", without.first / with.first,
                    without.second / with.second);
        // The list is timed by itself here and not in turns with the raw SQL, so it is a figure
        // without a ratio.
        const double listIndexed = mwbench::perCall(3, [&] { api.call("GET", "/purchase-orders"); });
        std::printf("GET /purchase-orders with the indexes: %.0f ms\n", listIndexed * 1e3);
    }
    return 0;
}
