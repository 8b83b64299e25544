// What a sale moves, over shops of 10,000 and 1,000,000 past sales (3 lines and a payment each), years of
// spent stock batches (60 per variant), a closed till a day and 20,000 gift cards with 200,000 moves: POST
// /sales of 3 lines that each draw 3 batches, a recipe line of 4 ingredients (each drawing its batch) and a
// gift-card payment with cash, through ApiDispatcher::call against the same statements stepped
// raw through SQLite. First without the indexes that serve the sale's reads, then with them.
//
// The shops take a while to build, so they are kept in /tmp/mirrowen-bench-sale-effects-10000 and
// /tmp/mirrowen-bench-sale-effects and used again by the next run (delete a folder to build it
// afresh). Each run lists the statements of one sale that still read a whole table or sort.
#include "RawStatements.h"
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/OpenDb.h"
#include "core/db/SchemaStatements.h"
#include "core/memory/HeapReuse.h"
#include "core/values/Clock.h"
#include "core/values/Times.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using mw::Json;

namespace {

// The kept shops are opened again with this same key on later runs, so a changed key needs the
// folders in the temp directory deleted first.
constexpr const char* kKey = "bench-key-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa=";
// The raw sale stamps its rows with this time, and the clean-up at the end of measure finds a
// run's sales by this exact sale_date. The newest fixture sale falls in May 2026, so no fixture
// sale shares it.
constexpr const char* kNow = "2026-06-30 18:00:00";
// Also the LIMIT by which runShop reads the variants back from a kept shop. A change here or to
// the counts below reaches a kept shop only if the bench.fixture value is changed too, in both
// buildShop and runShop.
constexpr int kProducts = 500;
// 500 variants with 60 each give 30,000 batches with nothing left in them, which the batch read
// has to pass over or find left out by an index.
constexpr int kSpentBatches = 60;
constexpr int kCards = 20000;
constexpr int kMovesPerCard = 10;
// Counted from 2024-07-01, so the last of the 730 days is 2026-06-30.
constexpr int kClosedShifts = 730;
// Given to the first card in place of its generated code. The generated codes run from 0100000001
// to 0100019999, so none of them can equal it.
constexpr const char* kCard = "9000000001";
// The indexes the program adds for the sale's reads of batches, its till, the promotions and tax classes.
constexpr const char* kSaleIndexes[] = {"ix_stock_batches_branch_variant", "ix_stock_batches_live",
                                        "ix_shifts_user_open", "ix_promotions_shop", "ix_tax_classes_code"};

using Raw = mwbench::RawStatements;

// Wall time in seconds by the steady clock, which does not jump when the system time is set.
// Callers multiply by 1e3 to print milliseconds.
double seconds(const std::function<void()>& fn) {
    const auto a = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// The ids the raw statements bind. runShop fills tenant, branch and owner before buildShop uses
// them, and shift only once the till has been opened through the API.
struct Shop {
    long long tenant = 0, branch = 0, owner = 0, shift = 0;
    std::vector<long long> variants;  // 0-2 sold as such, 3 the recipe dish, 4-7 its ingredients
    // Thirteen ids in a fixed order: three for each of variants 0, 1 and 2, then one for each of
    // variants 4 to 7. The raw sale walks the list from front to back and relies on that order.
    std::vector<long long> liveBatches;
};

// Earliest expiry comes first. "expiry_date IS NULL" is 0 for a dated batch and 1 for an undated
// one, so undated batches sort last, and id settles ties.
const char* kBatchSql =
    "SELECT id, quantity_remaining FROM stock_batches WHERE branch_id = ? AND product_variant_id = ? AND "
    "is_deleted = 0 "
    "AND quantity_remaining > 0 ORDER BY expiry_date IS NULL, expiry_date, received_at, id";

// Fills an empty shop in one transaction whose last insert is the bench.fixture marker. A build
// that is broken off is therefore not committed and leaves no marker, and the next run builds
// again. Needs tenant, branch and owner set in shop, and appends to shop.variants in id order.
void buildShop(mw::Db& db, Shop& shop, long long sales) {
    Raw raw(db.handle());
    const mw::TimePoint start = *mw::parseDateOrNull("2024-07-01T00:00:00Z");
    db.transaction([&] {
        for (int p = 0; p < kProducts; ++p) {
            raw.run("INSERT INTO products (tenant_id, name) VALUES (?, ?)",
                    Json::array({shop.tenant, "Product " + std::to_string(p)}));
            const long long product = raw.lastId();
            // Prices run from 2 to 41 and then repeat. Variants 0 to 3, the ones the measured sale
            // names, cost 2, 3, 4 and 5.
            raw.run("INSERT INTO product_variants (product_id, cost_price, sale_price) VALUES (?, 1, ?)",
                    Json::array({product, 2.0 + p % 40}));
            const long long variant = raw.lastId();
            shop.variants.push_back(variant);
            // Stock levels are not put back between runs, so each starts high enough that the
            // measured sales do not use it up.
            raw.run(
                "INSERT INTO stock_levels (branch_id, product_variant_id, quantity_on_hand) VALUES (?, ?, "
                "1000000000)",
                Json::array({shop.branch, variant}));
            // Received 10, remaining 0: the batches are spent. Their expiry date lies before that
            // of the live batches, so they come first in any read ordered by expiry that does not
            // filter them out.
            for (int b = 0; b < kSpentBatches; ++b)
                raw.run(
                    "INSERT INTO stock_batches (branch_id, product_variant_id, expiry_date, "
                    "quantity_received, "
                    "quantity_remaining, received_at) VALUES (?, ?, ?, 10, 0, ?)",
                    Json::array({shop.branch, variant, "2025-01-01", "2024-07-01 08:00:00"}));
        }
        // The recipe belongs to the product of variant 3, looked up by the subselect, with
        // variants 4 to 7 as ingredients. Selling 4 dishes needs 4 x 0.25 = 1 of each, exactly the
        // one live batch of 1 that refillLiveBatches gives an ingredient.
        for (int i = 4; i < 8; ++i)
            raw.run(
                "INSERT INTO recipes (product_id, ingredient_variant_id, quantity) "
                "SELECT product_id, ?, 0.25 FROM product_variants WHERE id = ?",
                Json::array({shop.variants[i], shop.variants[3]}));
        for (int c = 0; c < kCards; ++c) {
            char code[16];
            // The number has nine digits and is padded to ten, so c = 1 gives 0100000001. Ten
            // characters and the terminator fit the 16 bytes.
            std::snprintf(code, sizeof code, "%010d", 100000000 + c);
            raw.run(
                "INSERT INTO gift_cards (tenant_id, code, initial_amount, balance) VALUES (?, ?, 100, 50)",
                Json::array({shop.tenant, c == 0 ? std::string(kCard) : std::string(code)}));
            const long long card = raw.lastId();
            // Ten moves of -5 take the initial 100 down to the balance of 50 stored with the card,
            // so moves and balance agree.
            for (int m = 0; m < kMovesPerCard; ++m)
                raw.run(
                    "INSERT INTO gift_card_moves (card_id, kind, amount, created_at) VALUES (?, 'redeem', "
                    "-5, ?)",
                    Json::array({card, "2025-01-01 08:00:00"}));
        }
        // Each measured sale takes 10 from this card and the balance is not restored afterwards,
        // so it starts far above what the runs can spend.
        raw.run("UPDATE gift_cards SET balance = 1000000000 WHERE code = ?", Json::array({kCard}));
        // Two years of tills, one a day, closed.
        for (int d = 0; d < kClosedShifts; ++d) {
            const std::string day = mw::dbTimestamp(start + std::chrono::hours(24 * d));
            raw.run(
                "INSERT INTO shifts (tenant_id, branch_id, user_id, opened_at, opening_float, closed_at) "
                "VALUES (?, ?, ?, ?, 0, ?)",
                Json::array({shop.tenant, shop.branch, shop.owner, day, day}));
        }
        // All the past sales hang on this one shift. It is inserted without a closing time and
        // closed once they are stored, so that the built shop has no open till of its own.
        raw.run(
            "INSERT INTO shifts (tenant_id, branch_id, user_id, opened_at, opening_float) VALUES (?, ?, ?, "
            "?, 0)",
            Json::array({shop.tenant, shop.branch, shop.owner, "2024-07-01 07:00:00"}));
        const long long shift = raw.lastId();
        for (long long s = 0; s < sales; ++s) {
            // One sale a minute: 10,000 sales end on 2024-07-07 and 1,000,000 on 2026-05-26, both
            // before the shift's closing time set below.
            const std::string stamp = mw::dbTimestamp(start + std::chrono::seconds(s * 60));
            // The date loses its dashes, so the first sale is INV-20240701-00001. The counter runs
            // on across days, and 5 is only its least width: sale 1,000,000 prints all seven
            // digits.
            char number[40];
            // Numbered as the program numbers its sales: the next sale follows the newest number.
            const std::string day = stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 2);
            std::snprintf(number, sizeof number, "INV-%s-%05lld", day.c_str(), s + 1);
            raw.run(
                "INSERT INTO sales (tenant_id, branch_id, cashier_id, shift_id, invoice_number, subtotal, "
                "tax_total, "
                "grand_total, sale_date, created_at, updated_at) VALUES (?, ?, ?, ?, ?, 30, 0, 30, ?, ?, ?)",
                Json::array({shop.tenant, shop.branch, shop.owner, shift, number, stamp, stamp, stamp}));
            const long long sale = raw.lastId();
            // The lines walk through the variants in turn and wrap around: sale 0 sells 0, 1 and
            // 2, sale 166 sells 498, 499 and 0. History is thus spread evenly over the products.
            for (int l = 0; l < 3; ++l)
                raw.run(
                    "INSERT INTO sale_lines (sale_id, product_variant_id, quantity, unit_price, tax_amount, "
                    "line_total) "
                    "VALUES (?, ?, 1, 10, 0, 10)",
                    Json::array({sale, shop.variants[static_cast<std::size_t>((s * 3 + l) % kProducts)]}));
            raw.run("INSERT INTO payments (sale_id, method, amount, paid_at) VALUES (?, 'cash', 30, ?)",
                    Json::array({sale, stamp}));
        }
        raw.run("UPDATE shifts SET closed_at = ? WHERE id = ?", Json::array({"2026-06-29 23:00:00", shift}));
        // Written last, inside the same transaction, so its presence means a complete shop.
        // runShop compares the value with its own "3"; raise both together when the fixture
        // changes.
        raw.run("INSERT INTO app_settings (tenant_id, key, value) VALUES (?, 'bench.fixture', '3')",
                Json::array({shop.tenant}));
    });
}

// The batches a sale draws: 3 of 1 each for the three plain lines, 1 of 1 for each ingredient.
void refillLiveBatches(mw::Db& db, Shop& shop) {
    // Only the first call on a shop without live batches inserts them. Later calls go straight to
    // the loop below and fill the same rows up again, so the table does not grow from round to
    // round.
    if (shop.liveBatches.empty()) {
        for (int i = 0; i < 8; ++i) {
            // The dish gets no batch, because selling it draws its ingredients.
            if (i == 3)
                continue;
            for (int b = 0; b < (i < 3 ? 3 : 1); ++b) {
                // Expiry dates 2026-08-01 to 2026-08-03 make the draw order of a variant's batches
                // the same as their id order. The received_at value is the mark by which runShop
                // finds these rows in a kept shop.
                shop.liveBatches.push_back(db.insert(
                    "stock_batches", Json{{"branch_id", shop.branch},
                                          {"product_variant_id", shop.variants[static_cast<std::size_t>(i)]},
                                          {"expiry_date", "2026-08-0" + std::to_string(b + 1)},
                                          {"quantity_received", 1},
                                          {"quantity_remaining", 1},
                                          {"received_at", "2026-06-01 08:00:00"}}));
            }
        }
    }
    // Run before each timed sale, since the one before has emptied the batches. Without it the
    // next sale would find fewer batches to draw and look faster than it is.
    for (long long id : shop.liveBatches)
        db.execute("UPDATE stock_batches SET quantity_remaining = 1 WHERE id = ?", Json::array({id}));
}

// Every statement one sale steps whose plan reads a whole table or sorts outside an index, with
// that plan: the reads that grow with the shop's history.
void printScans(mw::Db& db, const std::function<void()>& sale) {
    // Holds each statement text once, in the order first seen. sqlite3_sql gives the text with its
    // placeholders, so a read repeated for several lines with other values counts as one
    // statement.
    std::vector<std::string> texts;
    // The callback is a lambda without captures, as SQLite takes a plain function pointer; the
    // list reaches it through the context argument.
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* seen, void* stmt, void*) -> int {
            auto& list = *static_cast<std::vector<std::string>*>(seen);
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
            if (sql && std::find(list.begin(), list.end(), sql) == list.end())
                list.emplace_back(sql);
            return 0;
        },
        &texts);
    sale();
    // Tracing has to stop here: the EXPLAIN statements below run on the same connection and would
    // be appended to the list while it is being walked, and the callback holds a pointer to a
    // local variable.
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    int scans = 0;
    for (const std::string& sql : texts) {
        // Only plain reads and writes are explained. BEGIN, COMMIT and anything that starts with
        // another word is passed over, though it still counts in the total printed at the end.
        if (sql.rfind("SELECT", 0) != 0 && sql.rfind("UPDATE", 0) != 0 && sql.rfind("DELETE", 0) != 0 &&
            sql.rfind("INSERT", 0) != 0)
            continue;
        sqlite3_stmt* st = nullptr;
        // The placeholders can stay unbound, as EXPLAIN QUERY PLAN describes the plan without
        // running the statement, so explaining an INSERT or DELETE changes nothing.
        if (sqlite3_prepare_v2(db.handle(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) !=
            SQLITE_OK)
            continue;
        std::string plan;
        bool scan = false;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
            // Column 3 is the plan's text. A line starting with SCAN walks a whole table or a
            // whole index, while SEARCH goes to the matching rows. SCAN CONSTANT ROW reads no
            // table and is let through, and TEMP B-TREE marks a sort, grouping or DISTINCT that no
            // index serves.
            if ((detail.rfind("SCAN", 0) == 0 && detail.find("CONSTANT ROW") == std::string::npos) ||
                detail.find("TEMP B-TREE") != std::string::npos)
                scan = true;
            plan += "\n      " + detail;
        }
        sqlite3_finalize(st);
        if (!scan)
            continue;
        ++scans;
        std::printf("  scans: %s%s\n", sql.c_str(), plan.c_str());
    }
    std::printf("  statements of the sale: %zu, of which read a whole table or sort: %d\n", texts.size(),
                scans);
}

// Times the route against rawSale, prints the figures and the scanning statements, then deletes
// the sales it made. The till in shop.shift must be open and shop.variants filled.
// asTheProgramRuns only decides whether the 5 ms aim is judged, which makes no sense while the
// indexes are missing.
void measure(mw::Db& db, mw::ApiDispatcher& api, Shop& shop, const char* title, bool asTheProgramRuns) {
    Raw raw(db.handle());
    const auto v = [&](int i) { return shop.variants[static_cast<std::size_t>(i)]; };
    Json lines = Json::array();
    // Quantity 3 against live batches of 1 makes each plain line empty three batches.
    for (int i = 0; i < 3; ++i)
        lines.push_back(Json{{"product_variant_id", v(i)}, {"quantity", 3}});
    // At list price the sale comes to 3x2 + 3x3 + 3x4 + 4x5 = 47, and runShop has set the tenant's
    // default tax rate to 0. The 10 from the card and the 100 in cash below cover it.
    lines.push_back(Json{{"product_variant_id", v(3)}, {"quantity", 4}});
    const Json body{{"lines", lines},
                    {"payments",
                     {Json{{"method", "gift_card"}, {"reference", kCard}, {"amount", 10}},
                      Json{{"method", "cash"}, {"amount", 100}}}}};
    const std::string stamp = kNow;
    // Counts up within one call of measure, so each raw sale gets its own number, from
    // INV-20990101-1100001 on. It may start from 0 in the next call because the sales are deleted
    // before measure returns.
    long long rawSales = 0;

    // The floor the route is compared with: the sale's statements with fixed amounts, without
    // pricing, checks or JSON building. Rows that are read are not used; ids come from shop.
    const auto rawSale = [&] {
        raw.run("SELECT * FROM tenants WHERE id = ?", Json::array({shop.tenant}));
        raw.run("SELECT 1 FROM customers WHERE id = ? AND tenant_id = ?", Json::array({0, shop.tenant}));
        raw.run("SELECT * FROM shifts WHERE user_id = ? AND closed_at IS NULL ORDER BY id DESC LIMIT 1",
                Json::array({shop.owner}));
        raw.run(
            "SELECT * FROM promotions WHERE tenant_id = ? AND is_deleted = 0 AND is_active = 1 ORDER BY id",
            Json::array({shop.tenant}));
        // Takes the write lock at once instead of at the first write. The COMMIT further down is
        // inside the timed part, so the raw figure includes the cost of storing the sale.
        raw.run("BEGIN IMMEDIATE");
        for (int i = 0; i < 4; ++i) {
            raw.run(
                "SELECT v.sale_price AS sale_price, v.wholesale_price AS wholesale_price, p.id AS "
                "product_id, "
                "p.category_id AS category_id, p.tax_class AS tax_class FROM product_variants v "
                "JOIN products p ON p.id = v.product_id WHERE v.id = ? AND p.tenant_id = ?",
                Json::array({v(i), shop.tenant}));
            raw.run(
                "SELECT ingredient_variant_id, quantity FROM recipes WHERE product_id = ? ORDER BY "
                "ingredient_variant_id",
                Json::array({v(i)}));
            raw.run("SELECT track_serial, warranty_months FROM product_extra WHERE product_id = ?",
                    Json::array({v(i)}));
        }
        // Variant 3 is missing on purpose: the stock of a dish is that of its four ingredients.
        for (int i : {0, 1, 2, 4, 5, 6, 7})
            raw.run(
                "SELECT quantity_on_hand FROM stock_levels WHERE branch_id = ? AND product_variant_id = ?",
                Json::array({shop.branch, v(i)}));
        for (const char* key : {"sales.service_percent", "sales.cash_rounding", "loyalty.enabled"})
            raw.run("SELECT value FROM app_settings WHERE tenant_id = ? AND key = ?",
                    Json::array({shop.tenant, key}));
        raw.run("SELECT * FROM gift_cards WHERE tenant_id = ? AND code = ? AND is_active = 1",
                Json::array({shop.tenant, kCard}));
        raw.run("SELECT invoice_number FROM sales WHERE tenant_id = ? ORDER BY id DESC LIMIT 1",
                Json::array({shop.tenant}));
        // Numbered in the program's form, so the route that follows reads it as the newest.
        const std::string number = "INV-20990101-" + std::to_string(1100000 + ++rawSales);
        raw.run("SELECT 1 FROM sales WHERE tenant_id = ? AND invoice_number = ?",
                Json::array({shop.tenant, number}));
        raw.run(
            "INSERT INTO sales (tenant_id, branch_id, customer_id, cashier_id, shift_id, invoice_number, "
            "order_type, "
            "sale_type, status, subtotal, tax_total, discount_total, grand_total, service_charge, rounding, "
            "sale_date, "
            "created_at, updated_at) VALUES (?, ?, NULL, ?, ?, ?, 'retail', 'sale', 'completed', 30, 0, 0, "
            "30, 0, 0, ?, ?, ?)",
            Json::array({shop.tenant, shop.branch, shop.owner, shop.shift, number, stamp, stamp, stamp}));
        const long long sale = raw.lastId();
        const auto take = [&](int i, double quantity) {
            raw.run(
                "UPDATE stock_levels SET quantity_on_hand = quantity_on_hand - ? WHERE branch_id = ? AND "
                "product_variant_id = ?",
                Json::array({quantity, shop.branch, v(i)}));
            raw.run(kBatchSql, Json::array({shop.branch, v(i)}));
        };
        // Runs on across all the lines of one sale. Three lines of 3 and four ingredients of 1
        // make 13 steps, the exact length of liveBatches, so a change to either loop must be
        // matched in refillLiveBatches.
        std::size_t batch = 0;
        for (int i = 0; i < 4; ++i) {
            raw.run(
                "INSERT INTO sale_lines (sale_id, product_variant_id, quantity, unit_price, discount_amount, "
                "tax_amount, "
                "line_total) VALUES (?, ?, 3, 2, 0, 0, 6)",
                Json::array({sale, v(i)}));
            // Updates the batches by the ids already known from shop.liveBatches, not by what the
            // read in take returned, so take and drawn must go through the variants in the same
            // order as refillLiveBatches.
            const auto drawn = [&](int count) {
                for (int b = 0; b < count; ++b)
                    raw.run(
                        "UPDATE stock_batches SET quantity_remaining = quantity_remaining - ?, updated_at = "
                        "? WHERE id = ?",
                        Json::array({1.0, stamp, shop.liveBatches[batch++]}));
            };
            if (i < 3) {
                take(i, 3);
                drawn(3);
            } else {
                for (int g = 4; g < 8; ++g) {
                    take(g, 1);
                    drawn(1);
                }
            }
        }
        raw.run(
            "INSERT INTO payments (sale_id, method, amount, reference, tendered, paid_at, created_at, "
            "updated_at) "
            "VALUES (?, 'gift_card', 10, ?, NULL, ?, ?, ?)",
            Json::array({sale, kCard, stamp, stamp, stamp}));
        raw.run("SELECT * FROM gift_cards WHERE tenant_id = ? AND code = ? AND is_active = 1",
                Json::array({shop.tenant, kCard}));
        raw.run(
            "UPDATE gift_cards SET balance = balance - 10, updated_at = ? WHERE tenant_id = ? AND code = ?",
            Json::array({stamp, shop.tenant, kCard}));
        raw.run(
            "INSERT INTO gift_card_moves (card_id, kind, amount, sale_id, created_at) "
            "SELECT id, 'redeem', -10, ?, ? FROM gift_cards WHERE tenant_id = ? AND code = ?",
            Json::array({sale, stamp, shop.tenant, kCard}));
        raw.run(
            "INSERT INTO payments (sale_id, method, amount, reference, tendered, paid_at, created_at, "
            "updated_at) "
            "VALUES (?, 'cash', 30, NULL, 100, ?, ?, ?)",
            Json::array({sale, stamp, stamp, stamp}));
        raw.run("SELECT * FROM sales WHERE id = ?", Json::array({sale}));
        raw.run(
            "INSERT INTO audit_logs (tenant_id, user_id, action, entity_type, entity_id, meta, created_at, "
            "updated_at) "
            "VALUES (?, ?, 'sale.create', 'sale', ?, '{}', ?, ?)",
            Json::array({shop.tenant, shop.owner, sale, stamp, stamp}));
        raw.run("COMMIT");
        // The reads after the commit fetch the stored sale with its lines and payments, as needed
        // for an answer.
        raw.run("SELECT * FROM sales WHERE id = ?", Json::array({sale}));
        raw.run("SELECT * FROM sale_lines WHERE sale_id = ? ORDER BY id", Json::array({sale}));
        raw.run("SELECT * FROM payments WHERE sale_id = ? ORDER BY id", Json::array({sale}));
    };

    double bestRoute = 1e9, bestRaw = 1e9;
    // Thirty rounds count after the warming one. Route and raw sale alternate, so a slow spell of
    // the machine touches both, and the fastest of each is kept as the least disturbed. The
    // refills stay outside the timed calls.
    for (int round = 0; round < 31; ++round) {
        refillLiveBatches(db, shop);
        const double r = seconds([&] { api.call("POST", "/sales", body); });
        refillLiveBatches(db, shop);
        const double f = seconds(rawSale);
        if (round == 0)
            continue;  // warming
        bestRoute = std::min(bestRoute, r);
        bestRaw = std::min(bestRaw, f);
    }
    // The last round ended with a raw sale that draws 13 batches of 1, so 0 is expected here;
    // anything else means the raw sale no longer draws what refillLiveBatches fills. The ids
    // travel as one JSON text that json_each unpacks.
    const Json drawnLeft = db.scalar(
        "SELECT TOTAL(quantity_remaining) FROM stock_batches WHERE id IN (SELECT value FROM json_each(?))",
        Json::array({Json(shop.liveBatches).dump()}));
    // The times are in seconds, so the aim of 5 ms is the 0.005 compared below. In the run without
    // the indexes the verdict stays blank.
    std::printf(
        "-- %s\n  POST /sales (3 lines x 3 batches, 4-ingredient recipe, gift card + cash): route %.3f ms, "
        "raw %.3f ms, "
        "ratio %.2f (batches left after the raw sale: %s)\n"
        "  a sale %.3f ms (aim <= 5 ms, with the program's indexes) %s\n",
        title, bestRoute * 1e3, bestRaw * 1e3, bestRoute / bestRaw, drawnLeft.dump().c_str(), bestRoute * 1e3,
        !asTheProgramRuns    ? ""
        : bestRoute <= 0.005 ? "met"
                             : "MISSED");
    // Batch draw alone: the read each line and ingredient makes.
    const double draw = seconds([&] {
                            // A single read is too short to time well, so 1,000 are timed together
                            // and divided again. They go round the eight variants of the measured
                            // sale.
                            for (int k = 0; k < 1000; ++k)
                                raw.run(kBatchSql, Json::array({shop.branch, v(k % 8)}));
                        }) /
                        1000;
    std::printf("  the batch read of one variant (60 spent + live batches of 500 variants): %.3f ms\n",
                draw * 1e3);
    // What the invoice numbering costs of it: the read of the shop's newest number.
    const double newest =
        seconds([&] {
            for (int k = 0; k < 1000; ++k)
                raw.run("SELECT invoice_number FROM sales WHERE tenant_id = ? ORDER BY id DESC LIMIT 1",
                        Json::array({shop.tenant}));
        }) /
        1000;
    std::printf("  of which the read of the shop's newest invoice number: %.3f ms\n", newest * 1e3);
    // The traced sale needs full batches as well, or the list would show a sale that draws
    // nothing.
    refillLiveBatches(db, shop);
    printScans(db, [&] { api.call("POST", "/sales", body); });

    // Moves, payments and lines go before the sales, because they are found through the sales'
    // date; with the sales gone first, the subselects would match nothing.
    db.execute("DELETE FROM gift_card_moves WHERE sale_id IN (SELECT id FROM sales WHERE sale_date = ?)",
               Json::array({kNow}));
    db.execute("DELETE FROM payments WHERE sale_id IN (SELECT id FROM sales WHERE sale_date = ?)",
               Json::array({kNow}));
    db.execute("DELETE FROM sale_lines WHERE sale_id IN (SELECT id FROM sales WHERE sale_date = ?)",
               Json::array({kNow}));
    db.execute("DELETE FROM sales WHERE sale_date = ?", Json::array({kNow}));
    // Can go by the action alone, as buildShop writes no audit rows for its past sales.
    db.execute("DELETE FROM audit_logs WHERE action = 'sale.create'");
}

// One shop of `sales` past sales, kept in `dir` for the next run: measured without the indexes
// that serve the sale's reads, then with them as the program creates them.
void runShop(long long sales, const fs::path& dir) {
    fs::create_directories(dir);
    auto db = mw::openShopDb(mw::databasePathOf(dir.string()), kKey);
    // A shop kept by an earlier form of this benchmark is built afresh.
    if (const Json kept = db->scalar("SELECT value FROM app_settings WHERE key = 'bench.fixture'");
        !kept.is_null() && kept != "3") {
        // The database is closed before its files are removed, and opened again on the empty
        // folder.
        db.reset();
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = mw::openShopDb(mw::databasePathOf(dir.string()), kKey);
    }
    // Created only now because it is tied to *db, which the step above may have replaced.
    auto api = std::make_unique<mw::ApiDispatcher>(*db, dir.string(), mw::buildRouteTable());
    // An empty users table means a new database, so the shop is set up; otherwise the owner logs
    // in with the same password. Both ways leave a token on the dispatcher for the calls that
    // follow.
    if (db->scalar("SELECT COUNT(*) FROM users").get<long long>() == 0) {
        api->token = api->call("POST", "/setup",
                               Json{{"shop_name", "Bench"},
                                    {"admin_name", "Owner"},
                                    {"admin_username", "owner"},
                                    {"admin_password", "secret1"}})["token"]
                         .get<std::string>();
    } else {
        api->token =
            api->call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}})["token"]
                .get<std::string>();
    }
    Shop shop;
    const Json owner = db->selectOne("SELECT id, tenant_id, branch_id FROM users WHERE username = 'owner'");
    shop.owner = owner["id"].get<long long>();
    shop.tenant = owner["tenant_id"].get<long long>();
    shop.branch = owner["branch_id"].get<long long>();
    db->execute("UPDATE tenants SET default_tax_rate = 0 WHERE id = ?", Json::array({shop.tenant}));
    if (db->scalar("SELECT COUNT(*) FROM app_settings WHERE key = 'bench.fixture'").get<long long>() == 0) {
        std::printf("building the shop of %lld past sales in %s ...\n", sales, dir.c_str());
        std::printf("  built in %.1f s\n", seconds([&] { buildShop(*db, shop, sales); }));
    } else {
        // Reading by id gives the variants in the order they were inserted, so positions 0 to 7
        // keep their roles as plain goods, dish and ingredients.
        for (const Json& row :
             db->select("SELECT id FROM product_variants ORDER BY id LIMIT ?", Json::array({kProducts})))
            shop.variants.push_back(row["id"].get<long long>());
    }
    // Finds the live batches an earlier run left, in the order they were inserted. In a newly
    // built shop this finds none, as its spent batches carry another received_at, and
    // refillLiveBatches creates them.
    for (const Json& row :
         db->select("SELECT id FROM stock_batches WHERE received_at = '2026-06-01 08:00:00' ORDER BY id"))
        shop.liveBatches.push_back(row["id"].get<long long>());
    // A till left open by an earlier run is closed first, so the one opened next is the owner's
    // only open shift and the one the raw statements use.
    db->execute("UPDATE shifts SET closed_at = ? WHERE closed_at IS NULL", Json::array({kNow}));
    shop.shift = api->call("POST", "/shifts/open", Json{{"opening_float", 0}})["data"]["id"].get<long long>();

    const std::string count = sales == 1000000 ? "1,000,000" : "10,000";
    // Needed even for a kept shop: its last run ended with the indexes in place. migrate below
    // puts them back for the second measurement.
    for (const char* index : kSaleIndexes)
        db->execute(std::string("DROP INDEX IF EXISTS \"") + index + "\"");
    measure(*db, *api, shop, (count + " past sales, without the sale's indexes").c_str(), false);
    db->migrate();
    measure(*db, *api, shop, (count + " past sales, with them").c_str(), true);
}

}  // namespace

int main() {
    mwbench::startSaleBench();
    // Each size has a folder of its own, so both shops are kept side by side. Comparing their
    // figures shows which reads grow with the shop's history.
    runShop(10000, fs::temp_directory_path() / "mirrowen-bench-sale-effects-10000");
    runShop(1000000, fs::temp_directory_path() / "mirrowen-bench-sale-effects");
    return 0;
}
