// A customer's account with 5,000 sales of theirs among 200,000 of the shop: GET
// /customers/{id}/ledger through ApiDispatcher::call against the same SQL stepped raw through
// SQLite, without and with the index of sales by customer and date.
#include "BenchShop.h"
#include "core/db/SchemaStatements.h"
#include "core/values/Json.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <string_view>

using mw::Json;

namespace {

// Fills a shop with sales through one prepared statement, then times the ledger route and its raw
// SQL twice, before and after the index is created. The two customers are made through the API,
// and their ids feed the seeded rows, the route's path and the raw queries. stepAll is the raw
// side: it steps a query to its end and folds the columns into one number, so that values are read
// and not just rows counted. The measure closure returns the route's time, from which the final
// gain is worked out.
long long stepAll(sqlite3* h, const char* sql, long long a, long long b) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, a);
    // Zero stands for no second parameter, as with the customer query, which has a single
    // placeholder. A real value of 0 could not be passed this way.
    if (b)
        sqlite3_bind_int64(st, 2, b);
    long long n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Text adds its length in bytes and other types their integer value; NULL adds 0 and a
        // fraction is cut off. The total has no meaning beyond making the columns be read.
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            n += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c)
                                                           : sqlite3_column_int64(st, c);
    }
    sqlite3_finalize(st);
    return n;
}

}  // namespace

int main() {
    mwbench::BenchShop shop;
    auto& db = shop.db;
    mw::ApiDispatcher& api = *shop.api;
    sqlite3* h = db->handle();

    const long long customer =
        api.call("POST", "/customers", Json{{"name", "Regular"}, {"credit_limit", 500}})["data"]["id"]
            .get<long long>();
    const long long other =
        api.call("POST", "/customers", Json{{"name", "Someone else"}})["data"]["id"].get<long long>();
    // The 200,000 inserts share one transaction and one prepared statement, which spares a commit
    // and a parse per row.
    db->transaction([&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            h,
            "INSERT INTO sales (tenant_id, branch_id, customer_id, cashier_id, invoice_number, "
            "grand_total, sale_date, sale_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            -1, &st, nullptr);
        for (int i = 0; i < 200000; ++i) {
            // Every 40th sale is the regular's, spread over two years.
            const bool theirs = i % 40 == 0;
            char number[32], date[32];
            std::snprintf(number, sizeof number, "INV-%07d", i);
            // Sale 123456 gets 2025-03-20 13:36:00. Days stay within 1 to 28 and hours within 8 to
            // 19, so the date exists in any month, and the fixed width makes text order the same
            // as time order.
            std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:00", 2024 + i / 100000,
                          1 + (i / 8400) % 12, 1 + (i / 300) % 28, 8 + (i / 60) % 12, i % 60);
            sqlite3_bind_int64(st, 1, shop.tenant);
            sqlite3_bind_int64(st, 2, shop.branch);
            // A third of the sales would have no customer, but the regular's are exempt: sale 3
            // gets NULL, while sale 120, divisible by both 3 and 40, stays with the regular. This
            // keeps their count at 5,000.
            if (i % 3 == 0 && !theirs)
                sqlite3_bind_null(st, 3);
            else
                sqlite3_bind_int64(st, 3, theirs ? customer : other);
            sqlite3_bind_int64(st, 4, shop.ownerId);
            // SQLite must copy this text and the date, because both buffers are gone after this
            // round. The literals bound as the sale type live as long as the program and need no
            // copy.
            sqlite3_bind_text(st, 5, number, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 6, 10 + i % 90);
            sqlite3_bind_text(st, 7, date, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 8, i % 25 == 0 ? "return" : "sale", -1, SQLITE_STATIC);
            sqlite3_step(st);
            // A statement has to be reset before it can run again. Old bindings survive a reset,
            // which does no harm here as the eight are bound anew in each round.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    });
    // Run once the rows are in, since the planner chooses indexes from these statistics.
    db->execute("ANALYZE");

    const std::string path = "/customers/" + std::to_string(customer) + "/ledger";
    const auto measure = [&](const char* label) {
        const double call = mwbench::perCall(200, [&] { api.call("GET", path); });
        // The raw side reads the customer's row and then the 50 newest sales. An index on customer
        // and date can stop after those 50, while without one the customer's sales must be found
        // and sorted first.
        const double raw = mwbench::perCall(200, [&] {
            stepAll(h, "SELECT * FROM customers WHERE id = ?", customer, 0);
            stepAll(h,
                    "SELECT id, invoice_number, sale_type, grand_total, sale_date FROM sales WHERE "
                    "customer_id = ? "
                    "AND tenant_id = ? AND is_deleted = 0 ORDER BY sale_date DESC, id DESC LIMIT 50",
                    customer, shop.tenant);
        });
        std::printf("%s: GET %s (5,000 of 200,000 sales): call %.3f ms, raw SQL %.3f ms, ratio %.1f\n", label,
                    path.c_str(), call * 1e3, raw * 1e3, call / raw);
        return call;
    };
    // The index has to be gone before the first measurement, and IF EXISTS lets this pass if it
    // was not there.
    db->execute("DROP INDEX IF EXISTS \"ix_sales_customer_date\"");
    const double without = measure("without the sales-by-customer index");
    for (std::string_view sql : mw::speedIndexes) {
        if (sql.find("ix_sales_customer_date") != std::string_view::npos)
            db->execute(std::string(sql));
    }
    const double with = measure("with the sales-by-customer index");
    // Old time over new time, so 12 ms against 0.3 ms prints as 40x.
    std::printf("gain: %.0fx\n", without / with);
    return 0;
}
