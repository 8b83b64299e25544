// Dining tables and open bills: GET /dining-tables with 200 tables each carrying a bill, GET
// /tabs plain and priced, and saving a bill of 60 lines (the till does it after every change), through
// ApiDispatcher::call against the same SQL stepped raw through SQLite; the list without and
// with the index of bills by shop and table.
#include "BenchShop.h"
#include "core/db/SchemaStatements.h"
#include "core/values/Json.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using mw::Json;

namespace {

// Prepares, binds (integers, reals and texts), steps every row and reads every column.
long long stepAll(sqlite3* h, const std::string& sql, const Json& params = Json::array()) {
    // Each call compiles its statement afresh and finalizes it at the end, so the raw figures
    // include the cost of preparing the SQL every time.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    // SQLite numbers parameters from 1, so the counter goes up before each bind.
    int at = 0;
    for (const Json& p : params) {
        ++at;
        // The integer test has to come first because is_number() is true for integers too, and ids
        // would otherwise be bound as reals. Whatever is not a number is read as a string, so
        // callers pass only numbers and texts.
        if (p.is_number_integer())
            sqlite3_bind_int64(st, at, p.get<long long>());
        else if (p.is_number())
            sqlite3_bind_double(st, at, p.get<double>());
        else
            sqlite3_bind_text(st, at, p.get_ref<const std::string&>().c_str(), -1, SQLITE_TRANSIENT);
    }
    // The sum forces every value to be fetched: a text adds its length in bytes, anything else its
    // integer value, and NULL adds 0. A row of id 7 and name "T12" adds 7 + 3 = 10.
    long long n = 0;
    // BEGIN, UPDATE and COMMIT give no rows: the first step carries them out and the body never
    // runs.
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            n += sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c)
                                                           : sqlite3_column_int64(st, c);
    }
    sqlite3_finalize(st);
    return n;
}

// The number is not padded, so as text "T10" sorts before "T2".
std::string numbered(const char* prefix, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%d", prefix, n);
    return buf;
}

// Picks count variants in a row from offset, wrapping at 300, so the list must hold at least 300
// ids: offset 295 takes 295 to 299 and then starts again at 0. Quantities cycle through 1, 2, 3,
// every fourth line has a note and the others a null one, and every second line is marked as sent.
Json billLines(const std::vector<long long>& variants, int count, int offset) {
    Json lines = Json::array();
    for (int i = 0; i < count; ++i) {
        lines.push_back(Json{{"product_variant_id", variants[static_cast<std::size_t>((offset + i) % 300)]},
                             {"name", numbered("Dish ", i)},
                             {"quantity", 1 + i % 3},
                             {"unit_price", 4.5},
                             {"note", i % 4 == 0 ? Json("no onion") : Json()},
                             {"sent", i % 2 == 0}});
    }
    return lines;
}

}  // namespace

int main() {
    mwbench::BenchShop shop;
    auto& db = shop.db;
    mw::ApiDispatcher& api = *shop.api;
    const auto tenant = shop.tenant;
    sqlite3* h = db->handle();

    std::vector<long long> variants, tables, tabs;
    // One transaction around all 600 inserts spares a commit for each row.
    db->transaction([&] {
        for (int i = 0; i < 300; ++i) {
            const auto p =
                db->insert("products", Json{{"tenant_id", tenant}, {"name", numbered("Dish ", i)}});
            variants.push_back(db->insert("product_variants", Json{{"product_id", p}, {"sale_price", 4.5}}));
        }
    });
    // Tables and bills are made through the API, so they are stored as the program itself stores
    // them. tables[i] and tabs[i] belong together, which the save further down relies on. Every
    // fourth table has no area.
    for (int i = 0; i < 200; ++i) {
        const Json t =
            api.call("POST", "/dining-tables",
                     Json{{"name", numbered("T", i)}, {"area", i % 4 ? Json("Hall") : Json()}})["data"];
        tables.push_back(t["id"].get<long long>());
        tabs.push_back(api.call("POST", "/tabs",
                                Json{{"table_id", t["id"]},
                                     {"covers", 2},
                                     {"lines", billLines(variants, 12, i)}})["data"]["id"]
                           .get<long long>());
    }

    // The inner SELECT runs for each table row and looks up bills by shop and table, which is the
    // lookup the index serves.
    const std::string tablesSql =
        "SELECT t.id, t.name, t.seats, t.area, (SELECT MIN(o.id) FROM open_tabs o WHERE o.tenant_id = "
        "t.tenant_id AND o.table_id = t.id) AS tab_id FROM dining_tables t WHERE t.tenant_id = ? AND "
        "t.is_deleted = 0 ORDER BY t.area, t.name";
    // The LEFT JOIN keeps bills that have no table, and the id settles the order of bills with
    // equal update times.
    const std::string tabsSql =
        "SELECT o.*, t.name AS table_name FROM open_tabs o LEFT JOIN dining_tables t ON t.id = o.table_id "
        "WHERE o.tenant_id = ? ORDER BY o.updated_at DESC, o.id DESC";

    const auto lists = [&](const char* label) {
        const double tablesCall = mwbench::perCall(50, [&] { api.call("GET", "/dining-tables"); });
        const double tablesRaw = mwbench::perCall(50, [&] { stepAll(h, tablesSql, Json::array({tenant})); });
        const double tabsCall = mwbench::perCall(20, [&] { api.call("GET", "/tabs"); });
        const double tabsRaw = mwbench::perCall(20, [&] { stepAll(h, tabsSql, Json::array({tenant})); });
        std::printf(
            "%s:\n  GET /dining-tables (200 tables, 200 bills): call %.2f ms, raw SQL %.2f ms, ratio %.1f\n",
            label, tablesCall * 1e3, tablesRaw * 1e3, tablesCall / tablesRaw);
        std::printf(
            "  GET /tabs (200 bills of 12 lines): call %.2f ms, raw SQL %.2f ms, ratio %.1f (aim <= 3) %s\n",
            tabsCall * 1e3, tabsRaw * 1e3, tabsCall / tabsRaw, tabsCall / tabsRaw <= 3 ? "met" : "MISSED");
    };
    // The program creates the index on every open: drop it to measure without.
    db->execute("DROP INDEX IF EXISTS \"ix_open_tabs_table\"");
    lists("without the bills-by-table index");
    // Runs the program's own statement for this index, found by name, so the second round measures
    // the same index the program uses.
    for (std::string_view sql : mw::speedIndexes) {
        if (sql.find("ix_open_tabs_table") != std::string_view::npos)
            db->execute(std::string(sql));
    }
    lists("with the bills-by-table index");
    // The tables chooser asks for each bill priced as the sale would price it: every line's
    // price, options, promotion and tax read again. Shown beside the plain list, no aim.
    const double pricedCall = mwbench::perCall(20, [&] { api.call("GET", "/tabs?priced=1"); });
    std::printf("GET /tabs?priced=1 (200 bills of 12 lines): call %.2f ms\n", pricedCall * 1e3);

    // Saving one bill of 60 lines: the till sends the whole bill each time.
    const long long tab = tabs[100];
    // Table 100 already carries this bill, so repeated saves never move it to another table.
    const Json body{{"table_id", tables[100]}, {"covers", 4}, {"lines", billLines(variants, 60, 7)}};
    const std::string path = "/tabs/" + std::to_string(tab);
    const double save = mwbench::perCall(200, [&] { api.call("PUT", path, body); });
    // Serialized once outside the timed part, so the raw figure holds no JSON work for the lines.
    const std::string stored = body["lines"].dump();
    // Each round runs 68 statements: 65 from BEGIN to the UPDATE, 60 of them line lookups, then
    // COMMIT and two reads of the saved bill and its table name.
    const double saveRaw = mwbench::perCall(200, [&] {
        stepAll(h, "BEGIN IMMEDIATE");
        stepAll(h, "SELECT * FROM open_tabs WHERE id = ?", Json::array({tab}));
        stepAll(h, "SELECT * FROM dining_tables WHERE id = ?", Json::array({tables[100]}));
        // Looks for a different bill on the same table; the id test keeps the bill being saved
        // from matching itself.
        stepAll(h, "SELECT id FROM open_tabs WHERE tenant_id = ? AND table_id = ? AND id <> ? LIMIT 1",
                Json::array({tenant, tables[100], tab}));
        for (const Json& line : body["lines"]) {
            stepAll(
                h,
                "SELECT v.id FROM product_variants v JOIN products p ON p.id = v.product_id WHERE v.id = ? "
                "AND p.tenant_id = ?",
                Json::array({line["product_variant_id"], tenant}));
        }
        stepAll(h, "UPDATE open_tabs SET table_id = ?, covers = ?, lines = ?, updated_at = ? WHERE id = ?",
                Json::array({tables[100], 4, stored, "2026-01-01 00:00:00", tab}));
        stepAll(h, "COMMIT");
        stepAll(h, "SELECT * FROM open_tabs WHERE id = ?", Json::array({tab}));
        stepAll(h, "SELECT name FROM dining_tables WHERE id = ?", Json::array({tables[100]}));
    });
    std::printf("PUT %s (60 lines): call %.3f ms, raw SQL %.3f ms, ratio %.1f\n", path.c_str(), save * 1e3,
                saveRaw * 1e3, save / saveRaw);
    // A missed aim shows only in the printed text, not in the exit code.
    return 0;
}
