// Reports over a shop with 50,000 products and 1,000,000 sale lines over two years (300,000
// sales with their payments, 2 % of them returns): GET /dashboard, the profit report over 30
// days and over a year, the dashboard's top sellers, the payments report and the other reports
// that read a year of lines, each through ApiDispatcher::call against the same statements
// stepped raw through SQLite. First without the report indexes, then with two forms of them:
// keyed only, and as the program creates them.
//
// The fixture takes a while to build, so it is kept in /tmp/mirrowen-bench-reports-1 and used
// again by the next run (delete the folder to build it afresh).
#include "backend/catalog/reports/KeptSums.h"
#include "backend/catalog/reports/SaleLineTotals.h"
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/OpenDb.h"
#include "core/db/SchemaStatements.h"
#include "core/memory/HeapReuse.h"
#include "core/values/Clock.h"
#include "core/values/LocalDays.h"
#include "core/values/Times.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using mw::Json;

namespace {

// These counts size the fixture that buildFixture writes, and a kept fixture is not rebuilt when
// they change. kSales and kDays are met exactly, while kLines is a target: the generator steers
// the lines per sale by what is left of it.
constexpr int kProducts = 50000;
constexpr int kSales = 300000;
constexpr int kLines = 1000000;
// Days are numbered 0 to 729 from 2024-07-01, so day 729 is 2026-06-30, the date in kNow. The
// start date in buildFixture, kDays, kNow and the date ranges in main have to move together.
constexpr int kDays = 730;
constexpr int kCashiers = 6;
constexpr const char* kKey = "bench-key-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa=";
// The benchmark's "now": the last day of the two years.
constexpr const char* kNow = "2026-06-30 18:00:00";

// One form of the report indexes to measure: the title ends the heading "with ..." above its
// table, and main times the statements one by one in the order given.
struct IndexSet {
    const char* title;
    std::vector<std::string> statements;
};
// The indexes are measured in two forms: keyed only, and as the program creates them, covering
// the columns the reports read.
const char* const kIndexNames[] = {"ix_sales_shop_date", "ix_sale_lines_sale", "ix_payments_sale"};

// Picks the program's own statements out of mw::speedIndexes by index name, so the benchmark
// follows a change made there. A name not found there adds nothing to the set.
std::vector<IndexSet> indexSets() {
    IndexSet shipped{"the program's report indexes (covering the columns the reports read)", {}};
    for (std::string_view sql : mw::speedIndexes) {
        for (const char* name : kIndexNames) {
            // The quotes are part of the search, so a name cannot match inside a longer index name
            // that merely starts or ends with it.
            if (sql.find(std::string("\"") + name + "\"") != std::string_view::npos)
                shipped.statements.emplace_back(sql);
        }
    }
    // The order matters: main drops the indexes before each set but not after the last one, so the
    // program's own form is what stays in the database for the kept-sums comparison and for the
    // next run.
    return {
        {"sales by shop and date, lines by sale, payments by sale (keyed only)",
         {"CREATE INDEX \"ix_sales_shop_date\" ON \"sales\" (\"tenant_id\", \"sale_date\")",
          "CREATE INDEX \"ix_sale_lines_sale\" ON \"sale_lines\" (\"sale_id\")",
          "CREATE INDEX \"ix_payments_sale\" ON \"payments\" (\"sale_id\")"}},
        shipped,
    };
}

// Wall time in seconds from a clock that does not jump when the system time is set; callers
// multiply by 1e3 to print milliseconds. An exception from fn passes straight through.
double seconds(const std::function<void()>& fn) {
    const auto a = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// The route and its floor run in turns after one warming run each; each gives its fastest run,
// so a moment of load on the machine counts against neither.
std::pair<double, double> fastestPair(int n, const std::function<void()>& route,
                                      const std::function<void()>& raw) {
    route();
    raw();
    // 1e9 seconds stands above any real run, so the first timing replaces it. With n of 0 it would
    // be returned as the result, hence n must be at least 1.
    double bestRoute = 1e9, bestRaw = 1e9;
    for (int i = 0; i < n; ++i) {
        bestRoute = std::min(bestRoute, seconds(route));
        bestRaw = std::min(bestRaw, seconds(raw));
    }
    return {bestRoute, bestRaw};
}

// Throws with the connection's latest error text, so it has to be called right after the SQLite
// call it judges, before another call on the same connection replaces that text.
void check(int rc, sqlite3* h) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(h));
}

// Binds a JSON array by position: element 0 goes to the first question mark, since SQLite numbers
// parameters from 1. Whatever is neither a number nor null is taken as a string.
void bindAll(sqlite3* h, sqlite3_stmt* st, const Json& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int at = static_cast<int>(i + 1);
        const Json& p = params[i];
        // Integers are tested before numbers in general because is_number() is true for them too;
        // in the other order an id would be bound as a floating-point value.
        if (p.is_number_integer())
            check(sqlite3_bind_int64(st, at, p.get<long long>()), h);
        else if (p.is_number())
            check(sqlite3_bind_double(st, at, p.get<double>()), h);
        else if (p.is_null())
            check(sqlite3_bind_null(st, at), h);
        else
            check(sqlite3_bind_text(st, at, p.get_ref<const std::string&>().c_str(), -1, SQLITE_TRANSIENT),
                  h);
    }
}

// Steps every row and reads every column, as the route must.
long long stepAll(sqlite3* h, const std::string& sql, const Json& params) {
    // The return value is a mere checksum built from the columns, text counting by its length in
    // bytes. It gives the loop a result that depends on each value read; the callers here ignore
    // it.
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), h);
    bindAll(h, st, params);
    long long n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            // The type is asked before the value is read, because a converting read can change
            // what SQLite reports as the type. NULL falls to the default branch and adds 0.
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_TEXT:
                    n += sqlite3_column_bytes(st, c);
                    break;
                case SQLITE_FLOAT:
                    n += static_cast<long long>(sqlite3_column_double(st, c));
                    break;
                default:
                    n += sqlite3_column_int64(st, c);
            }
        }
    }
    sqlite3_finalize(st);
    return n;
}

// One prepared insert, run again and again with new values.
class Inserter {
  public:
    // The connection is borrowed and must outlive this object, which owns the prepared statement
    // and finalizes it when its scope ends.
    Inserter(sqlite3* h, const char* sql) : h_(h) { check(sqlite3_prepare_v2(h, sql, -1, &st_, nullptr), h); }
    ~Inserter() { sqlite3_finalize(st_); }
    // The binding methods return the object so that a row reads as one chain. Position comes from
    // the order of the calls alone, so a chain must follow the question marks of its SQL from left
    // to right.
    Inserter& i(long long v) {
        sqlite3_bind_int64(st_, ++at_, v);
        return *this;
    }
    Inserter& d(double v) {
        sqlite3_bind_double(st_, ++at_, v);
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text at once. Many callers pass a temporary, such as
    // "INV-" with a number, which is gone before run() steps the statement.
    Inserter& t(const std::string& v) {
        sqlite3_bind_text(st_, ++at_, v.c_str(), -1, SQLITE_TRANSIENT);
        return *this;
    }
    Inserter& null() {
        sqlite3_bind_null(st_, ++at_);
        return *this;
    }
    // Executes the row and makes the statement ready for the next chain. The returned rowid serves
    // the callers as the new row's id, for example to tie sale lines to their sale.
    long long run() {
        const int rc = sqlite3_step(st_);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(h_));
        // A reset keeps the old bindings, so a value left out of the next chain would silently
        // repeat the previous row's. Setting at_ back to 0 makes that chain start at the first
        // question mark again.
        sqlite3_reset(st_);
        at_ = 0;
        return sqlite3_last_insert_rowid(h_);
    }

  private:
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
    int at_ = 0;
};

// The fixture reckons money in whole cents so that its sums and splits stay exact, and converts at
// the moment of writing: 12345 becomes 123.45.
double cents(long long c) {
    return static_cast<double>(c) / 100.0;
}

std::string stampOf(long long secondsSinceStart, const mw::TimePoint start) {
    return mw::dbTimestamp(start + std::chrono::seconds(secondsSinceStart));
}

// The ids that the fixture's rows hang on. main reads them back from the owner's row in users, so
// they hold for a new fixture and for a kept one.
struct Shop {
    long long tenant = 0, branch = 0, owner = 0;
};

// Fills the tables with prepared inserts on the database's own connection, inside one transaction,
// in the order the references need: cashiers, products with variants and stock, then shifts,
// sales, lines and payments. main skips this when the marker row is present, so a change made here
// shows up once the kept folder is deleted.
void buildFixture(mw::Db& db, const Shop& shop) {
    sqlite3* h = db.handle();
    // The fixed seed makes the same build produce the same shop. Adding, removing or reordering a
    // draw shifts the values after it, and another standard library may turn the same random bits
    // into other numbers.
    std::mt19937_64 rng(20260630);
    // Both ends are included: uniform(0, 3) can give 0, 1, 2 or 3, which fits the four payment
    // methods further down.
    const auto uniform = [&](long long lo, long long hi) {
        return std::uniform_int_distribution<long long>(lo, hi)(rng);
    };
    const mw::TimePoint start = *mw::parseDateOrNull("2024-07-01T00:00:00Z");
    db.transaction([&] {
        // The owner is cashier 0, so the loop below adds five more to reach kCashiers.
        std::vector<long long> cashiers{shop.owner};
        {
            // Copies the owner's row with a new name and username, which spares the fixture from
            // making a password hash or looking up a role. The question marks stand in the order
            // name, username, owner id, and the chain below follows it.
            Inserter user(h,
                          "INSERT INTO users (name, password, tenant_id, branch_id, role_id, username) "
                          "SELECT ?, password, tenant_id, branch_id, role_id, ? FROM users WHERE id = ?");
            for (int c = 1; c < kCashiers; ++c) {
                const std::string name = "Cashier " + std::to_string(c);
                cashiers.push_back(user.t(name).t("cashier" + std::to_string(c)).i(shop.owner).run());
            }
        }
        // Filled in step, one entry per product, so the product number p that a sale draws later
        // finds its variant id and its price at the same index.
        std::vector<long long> variants, costs, prices;
        {
            Inserter product(
                h, "INSERT INTO products (tenant_id, name, created_at, updated_at) VALUES (?, ?, ?, ?)");
            Inserter variant(
                h,
                "INSERT INTO product_variants (product_id, sku, barcode, cost_price, sale_price, "
                "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
            Inserter level(h,
                           "INSERT INTO stock_levels (branch_id, product_variant_id, quantity_on_hand, "
                           "reorder_level) VALUES (?, ?, ?, ?)");
            const std::string made = "2024-06-01 09:00:00";
            char name[32];
            for (int p = 0; p < kProducts; ++p) {
                std::snprintf(name, sizeof name, "Product %05d", p);
                const long long pid = product.i(shop.tenant).t(name).t(made).t(made).run();
                // Cost runs from 0.50 to 200.00, and the price adds 10 to 60 percent, rounded down
                // to a whole cent: a cost of 55 with 33 percent gives 55 + 18 = 73 cents.
                const long long cost = uniform(50, 20000);
                const long long price = cost + cost * uniform(10, 60) / 100;
                std::snprintf(name, sizeof name, "SKU-%05d", p);
                // Copied out of the buffer because the barcode overwrites it on the next line,
                // before the variant's row is written. The barcode is "89" and eleven digits,
                // thirteen in all, so product 7 gets 8900000000007.
                const std::string sku = name;
                std::snprintf(name, sizeof name, "89%011d", p);
                const long long vid =
                    variant.i(pid).t(sku).t(name).d(cents(cost)).d(cents(price)).t(made).t(made).run();
                variants.push_back(vid);
                costs.push_back(cost);
                prices.push_back(price);
                // Stock of 0 to 200 against a reorder level of 0 to 20 leaves roughly one level in
                // eighteen at or below its reorder level, so the dashboard's low-stock count has
                // rows to find.
                level.i(shop.branch)
                    .i(vid)
                    .d(static_cast<double>(uniform(0, 200)))
                    .d(static_cast<double>(uniform(0, 20)))
                    .run();
            }
        }
        // Popular products sell far more often than the rest.
        std::vector<double> weights(kProducts);
        // The weight falls with the product number: 1 for product 0, one half for product 50, one
        // tenth for product 450 and a thousandth for product 49,950.
        for (int p = 0; p < kProducts; ++p)
            weights[static_cast<std::size_t>(p)] = 1.0 / (1.0 + p / 50.0);
        std::discrete_distribution<int> pick(weights.begin(), weights.end());

        Inserter shift(
            h,
            "INSERT INTO shifts (tenant_id, branch_id, user_id, opened_at, opening_float, closed_at, "
            "created_at, updated_at) VALUES (?, ?, ?, ?, 100, ?, ?, ?)");
        Inserter sale(
            h,
            "INSERT INTO sales (tenant_id, branch_id, cashier_id, invoice_number, subtotal, tax_total, "
            "discount_total, grand_total, sale_date, created_at, updated_at, sale_type, parent_sale_id, "
            "shift_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Inserter line(
            h,
            "INSERT INTO sale_lines (sale_id, product_variant_id, quantity, unit_price, discount_amount, "
            "tax_amount, line_total) VALUES (?, ?, ?, ?, 0, ?, ?)");
        Inserter payment(h,
                         "INSERT INTO payments (sale_id, method, amount, paid_at, created_at, updated_at) "
                         "VALUES (?, ?, ?, ?, ?, ?)");
        const char* methods[] = {"cash", "card", "mobile_wallet", "bank"};
        long long linesLeft = kLines;
        // One slot per cashier and day, at c * kDays + day, where 0 means that no shift has been
        // written yet. The shift is inserted at the cashier's first sale of that day and reused by
        // the later ones.
        std::vector<long long> shiftOf(kCashiers * kDays, 0);
        // A sold line with its money in cents; tax is for the whole line, not for one unit. In
        // recent, and on a return's line, id is the sale the goods were first sold in; on a new
        // sale's line it is 0, as that sale has no row yet.
        struct Sold {
            long long id, variant, quantity, price, tax;
        };
        std::vector<Sold> recent;
        for (int s = 0; s < kSales; ++s) {
            // Spreads the sales evenly, about 411 a day: sales 0 to 410 fall on day 0 and sale 411
            // gives 300,030 / 300,000, which is day 1. The last sale lands on day 729.
            const long long day = static_cast<long long>(s) * kDays / kSales;
            // Scatters the sales between 08:00 and 22:00 without a random draw: sale 1 is at
            // 10:11:59, while sale 7 wraps round to 09:23:53. Within a day, then, ids do not
            // follow the time. The cast is needed because s * 7919 outgrows a 32-bit int towards
            // the end.
            const long long at = day * 86400 + 8 * 3600 + (static_cast<long long>(s) * 7919 % (14 * 3600));
            const std::string stamp = stampOf(at, start);
            const int c = static_cast<int>(uniform(0, kCashiers - 1));
            // A reference into the vector, so that storing the new shift's id below fills the
            // slot. It stays valid because shiftOf is not resized.
            long long& shiftId = shiftOf[static_cast<std::size_t>(c * kDays + day)];
            if (shiftId == 0) {
                const std::string opened = stampOf(day * 86400 + 7 * 3600, start);
                const std::string closed = stampOf(day * 86400 + 23 * 3600, start);
                shiftId = shift.i(shop.tenant)
                              .i(shop.branch)
                              .i(cashiers[static_cast<std::size_t>(c)])
                              .t(opened)
                              .t(closed)
                              .t(opened)
                              .t(opened)
                              .run();
            }
            // Every fiftieth sale is a return of a line sold a little earlier.
            const bool isReturn = s % 50 == 49 && !recent.empty();
            // Counts the present sale as well, so it is at least 1 and can be divided by.
            const long long sales_left = kSales - s;
            std::vector<Sold> lines;
            if (isReturn) {
                const Sold& r =
                    recent[static_cast<std::size_t>(uniform(0, static_cast<long long>(recent.size()) - 1))];
                // One unit goes back at the price it was sold for, with its share of the line's
                // tax rounded down: a tax of 100 cents on three units gives 33.
                lines.push_back(Sold{r.id, r.variant, 1, r.price, r.tax / r.quantity});
            } else {
                // The average is worked out anew from the lines and sales that remain, which keeps
                // the total close to kLines. At the start 1,000,000 / 300,000 gives 3, so a sale
                // draws 1 to 6 lines; when the draws run ahead, the average drops to 2 and the
                // range to 1 to 4.
                const long long mean = linesLeft / sales_left;
                const long long n =
                    std::max<long long>(1, std::min<long long>(linesLeft, uniform(1, 2 * mean)));
                for (long long l = 0; l < n; ++l) {
                    const int p = pick(rng);
                    const long long q = uniform(1, 3);
                    const long long price = prices[static_cast<std::size_t>(p)];
                    // Prices include 15 percent tax, so the tax within an amount is 15/115 of it:
                    // two units at 1150 cents make 2300, of which 300 is tax.
                    lines.push_back(
                        Sold{0, variants[static_cast<std::size_t>(p)], q, price, q * price * 15 / 115});
                }
            }
            long long grand = 0, tax = 0;
            for (const auto& l : lines) {
                grand += l.quantity * l.price;
                tax += l.tax;
            }
            // The condition is "a return, or a sale number not divisible by ten"; those get no
            // discount. The other sales get 5 percent off: 115 cents on 2300.
            const long long discount = isReturn || s % 10 ? 0 : grand / 20;
            // The subtotal is net of tax and taken before the discount, while the grand total
            // comes after it. With 2300 cents, 300 of tax and a discount of 115, the row holds
            // 20.00, 3.00, 1.15 and 21.85. A return stores positive amounts too; the statements in
            // main take the sign from sale_type.
            sale.i(shop.tenant)
                .i(shop.branch)
                .i(cashiers[static_cast<std::size_t>(c)])
                .t("INV-" + std::to_string(s + 1))
                .d(cents(grand - tax))
                .d(cents(tax))
                .d(cents(discount))
                .d(cents(grand - discount))
                .t(stamp)
                .t(stamp)
                .t(stamp)
                .t(isReturn ? "return" : "sale");
            // Fills parent_sale_id: a return points to the sale it came from, and an ordinary sale
            // has NULL. The shift id bound after it is the last value of the row.
            if (isReturn)
                sale.i(lines[0].id);
            else
                sale.null();
            const long long saleId = sale.i(shiftId).run();
            for (const auto& l : lines) {
                line.i(saleId)
                    .i(l.variant)
                    .d(static_cast<double>(l.quantity))
                    .d(cents(l.price))
                    .d(cents(l.tax))
                    .d(cents(l.quantity * l.price))
                    .run();
                --linesLeft;
                if (!isReturn) {
                    // Holds at most 500 sold lines for returns to draw from. Once full, a new line
                    // takes the place of a random one, so old lines fade out and a return usually
                    // refers to a fairly recent sale.
                    if (recent.size() < 500)
                        recent.push_back(Sold{saleId, l.variant, l.quantity, l.price, l.tax});
                    else
                        recent[static_cast<std::size_t>(uniform(0, 499))] =
                            Sold{saleId, l.variant, l.quantity, l.price, l.tax};
                }
            }
            const long long paid = grand - discount;
            const char* method = methods[uniform(0, 3)];
            // Every tenth sale is paid in two parts, cash first, which gives the payments report
            // more payments than sales. The second part takes the odd cent: 2185 splits into 1092
            // and 1093, so the parts add up to what was paid.
            if (!isReturn && s % 10 == 3 && paid > 1) {
                payment.i(saleId).t("cash").d(cents(paid / 2)).t(stamp).t(stamp).t(stamp).run();
                payment.i(saleId).t(method).d(cents(paid - paid / 2)).t(stamp).t(stamp).t(stamp).run();
            } else {
                payment.i(saleId).t(method).d(cents(paid)).t(stamp).t(stamp).t(stamp).run();
            }
        }
        // The marker that main looks for. It is written last and in the same transaction as the
        // rows, so it stands for a fixture that was filled to the end.
        db.execute("INSERT INTO app_settings (tenant_id, key, value) VALUES (?, 'bench.fixture', '1')",
                   Json::array({shop.tenant}));
    });
}

// One row of the result table: the call to time, the raw statements that serve as its floor, and
// how many timed turns both get. The slower the pair, the fewer the runs tend to be.
struct Measure {
    const char* label;
    std::function<void()> route;
    std::function<void()> raw;
    int runs;
};

}  // namespace

int main(int argc, char** argv) {
    // "--aims-only": only the routes against their aims, without the tables of indexes.
    const bool aimsOnly = argc > 1 && std::string(argv[1]) == "--aims-only";
    // Line buffering lets the progress show up as it happens even when the output goes to a file
    // or a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    mw::keepFreedHeapForReuse();
    mw::silenceCipherLog();
    const fs::path dir = fs::temp_directory_path() / "mirrowen-bench-reports-1";
    fs::create_directories(dir);
    const mw::TimePoint fixedNow = *mw::parseDateOrNull(std::string(kNow) + "Z");
    // With the clock held still, the routes' "today" falls on the fixture's last day whatever the
    // real date, so a kept fixture gives comparable figures on later runs. It is set before the
    // database is opened or a route is called.
    mw::setClock([fixedNow] { return fixedNow; });

    auto db = mw::openShopDb(mw::databasePathOf(dir.string()), kKey);
    mw::ApiDispatcher api(*db, dir.string(), mw::buildRouteTable());
    // The marker row decides, not the existence of the folder or the database file.
    const bool cached = !db->select("SELECT 1 FROM app_settings WHERE key = 'bench.fixture'").empty();
    if (cached) {
        // A kept fixture already has its shop, so the owner logs in; a new one gets shop and owner
        // from /setup. Username and password must agree between the two calls, or a kept fixture
        // cannot be opened again.
        api.token =
            api.call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}})["token"]
                .get<std::string>();
    } else {
        api.token = api.call("POST", "/setup",
                             Json{{"shop_name", "Bench"},
                                  {"admin_name", "Owner"},
                                  {"admin_username", "owner"},
                                  {"admin_password", "secret1"}})["token"]
                        .get<std::string>();
    }
    Shop shop;
    shop.tenant = db->scalar("SELECT tenant_id FROM users WHERE username = 'owner'").get<long long>();
    shop.branch = db->scalar("SELECT branch_id FROM users WHERE username = 'owner'").get<long long>();
    shop.owner = db->scalar("SELECT id FROM users WHERE username = 'owner'").get<long long>();
    if (!cached) {
        // buildFixture runs while the arguments of this printf are worked out, so the line appears
        // once the build is finished.
        std::printf("fixture built in %.1f s (kept in %s)\n", seconds([&] { buildFixture(*db, shop); }),
                    dir.c_str());
    } else {
        std::printf("fixture read from %s\n", dir.c_str());
    }
    std::printf("%lld products, %lld sales (%lld returns), %lld sale lines, %lld payments\n",
                db->scalar("SELECT COUNT(*) FROM products").get<long long>(),
                db->scalar("SELECT COUNT(*) FROM sales").get<long long>(),
                db->scalar("SELECT COUNT(*) FROM sales WHERE sale_type = 'return'").get<long long>(),
                db->scalar("SELECT COUNT(*) FROM sale_lines").get<long long>(),
                db->scalar("SELECT COUNT(*) FROM payments").get<long long>());

    // Forty vendors supply nine products in ten (added to a fixture kept from before they were).
    if (db->scalar("SELECT COUNT(*) FROM vendors").get<long long>() == 0) {
        db->transaction([&] {
            for (int v = 1; v <= 40; ++v)
                db->insert("vendors",
                           Json{{"tenant_id", shop.tenant}, {"name", "Vendor " + std::to_string(v)}});
            // Vendors are dealt out by product id: id 41 gets the lowest vendor id plus 1, and id
            // 40 gets none because it is divisible by ten. This counts on the forty vendors having
            // consecutive ids, which inserting them together provides. Products that already have
            // an extra row are left as they are.
            db->execute(
                "INSERT OR IGNORE INTO product_extra (product_id, vendor_id) SELECT p.id, (SELECT MIN(id) "
                "FROM "
                "vendors) + p.id % 40 FROM products p WHERE p.id % 10 <> 0");
        });
    }
    // A shop that had no kept sums builds them at its first report; so does one whose fixture was
    // just written straight into its tables.
    const double keptSeconds = seconds([&] { mw::keptsums::answersAllTime(*db); });
    std::printf("kept sums brought up to date in %.1f s (%lld rows)\n", keptSeconds,
                db->scalar("SELECT COUNT(*) FROM kept_sums").get<long long>());

    // The floor steps its statements on the connection the routes use, so both sides work with the
    // same page cache and the same indexes.
    sqlite3* h = db->handle();
    const Json t = shop.tenant;
    // The floor binds the same local-day bounds the routes do.
    const std::string todayDay = mw::localDayOfStored(kNow).value();
    const std::string today = mw::localDayStart(todayDay);
    const std::string tomorrow = mw::localDayEnd(todayDay);
    // Six days back, so that the week is seven days long with today included.
    const std::string weekStart = mw::localDayStart(mw::addDays(todayDay, -6));
    // Revenue is net of tax, and a return counts against it: a line of 23.00 with 3.00 tax adds
    // 20.00 when sold and takes 20.00 away when returned.
    const std::string netRevenue =
        "SUM(CASE WHEN s.sale_type = 'return' THEN -(sl.line_total - sl.tax_amount) "
        "ELSE (sl.line_total - sl.tax_amount) END)";
    const std::string netCost =
        "SUM(CASE WHEN s.sale_type = 'return' THEN -sl.quantity * pv.cost_price ELSE sl.quantity * "
        "pv.cost_price END)";
    // The statements of the per-product figures: the returns among the sales, their lines, then
    // each variant's name and cost.
    const auto productFiguresRaw = [&](const std::string& where, const Json& params) {
        // Where the condition already limits the rows to sales there are no returns to look up, so
        // that statement is left out. The test looks at the text of the condition, so a condition
        // for sales must spell out 'sale' in quotes.
        if (where.find("'sale'") == std::string::npos) {
            stepAll(h, "SELECT s.id FROM sales s WHERE (" + where + ") AND s.sale_type = 'return'", params);
        }
        sqlite3_stmt* st = nullptr;
        const std::string sql =
            "SELECT sl.product_variant_id, sl.sale_id, sl.quantity, sl.line_total, sl.line_total - "
            "sl.tax_amount "
            "FROM sale_lines sl WHERE sl.sale_id IN (SELECT s.id FROM sales s WHERE " +
            where + ")";
        check(sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr), h);
        bindAll(h, st, params);
        std::vector<long long> ids;
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(st, 0));
            // Touches the remaining columns so that this loop reads as much from each row as
            // stepAll would.
            sum += static_cast<double>(sqlite3_column_int64(st, 1)) + sqlite3_column_double(st, 2) +
                   sqlite3_column_double(st, 3) + sqlite3_column_double(st, 4);
        }
        sqlite3_finalize(st);
        // Sorting brings equal ids together, since unique drops repeats among neighbours only. A
        // year of lines shrinks this way to at most one id per product variant.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        // The ids travel as one JSON text, such as [3,7], which json_each turns back into rows.
        // That keeps the statement the same for any number of ids; with none, the list is [] and
        // no row comes back.
        std::string list = "[";
        for (long long id : ids) {
            if (list.size() > 1)
                list += ',';
            list += std::to_string(id);
        }
        list += "]";
        stepAll(h,
                "SELECT pv.id, p.name, pv.cost_price FROM product_variants pv JOIN products p ON p.id = "
                "pv.product_id WHERE pv.id IN (SELECT value FROM json_each(?))",
                Json::array({list}));
        return sum;
    };
    // Expects three values in the order tenant, start, end, as range() supplies them. The start is
    // included and the end is not, so neighbouring ranges do not count a sale twice.
    const std::string counted =
        "s.tenant_id = ? AND s.is_deleted = 0 AND s.sale_date >= ? AND s.sale_date < ?";
    // The dashboard's floor in five parts: today's takings, the low-stock count, the all-time
    // figures per product, the last seven days by day, and today's figures with returns.
    const auto dashboardRaw = [&] {
        stepAll(h,
                "SELECT COUNT(*) AS transactions, COALESCE(SUM(s.grand_total), 0) AS total FROM sales s "
                "WHERE s.tenant_id = ? AND s.is_deleted = 0 AND s.sale_type = 'sale' AND s.sale_date >= ? "
                "AND s.sale_date < ?",
                Json::array({t, today, tomorrow}));
        stepAll(
            h,
            "SELECT COUNT(*) FROM stock_levels l JOIN product_variants pv ON pv.id = l.product_variant_id "
            "JOIN products p ON p.id = pv.product_id WHERE p.tenant_id = ? AND l.quantity_on_hand <= "
            "l.reorder_level",
            Json::array({t}));
        productFiguresRaw("s.tenant_id = ? AND s.is_deleted = 0 AND s.sale_type = 'sale'", Json::array({t}));
        stepAll(h,
                "SELECT substr(s.sale_date, 1, 10) AS day, SUM(s.grand_total) AS total FROM sales s "
                "WHERE s.tenant_id = ? AND s.is_deleted = 0 AND s.sale_type = 'sale' AND s.sale_date >= ? "
                "AND s.sale_date < ? GROUP BY day",
                Json::array({t, weekStart, tomorrow}));
        productFiguresRaw("s.tenant_id = ? AND s.is_deleted = 0 AND s.sale_date >= ? AND s.sale_date < ?",
                          Json::array({t, today, tomorrow}));
    };
    // Both days belong to the range: the upper bound is the end of the day "to", which the
    // conditions compare with "less than".
    const auto range = [&](const std::string& from, const std::string& to) {
        return Json::array({t, mw::localDayStart(from), mw::localDayEnd(to)});
    };
    const auto paymentsRaw = [&](const std::string& from, const std::string& to) {
        stepAll(h,
                "SELECT pm.method AS method, COUNT(*) AS payments, SUM(pm.amount) AS total "
                "FROM payments pm WHERE pm.sale_id IN (SELECT s.id FROM sales s WHERE " +
                    counted + " AND s.sale_type = 'sale') GROUP BY pm.method",
                range(from, to));
    };
    // The profit statement summed by name in SQL, as first written: every line looks up its
    // variant and product and sorts its name.
    const auto profitByNameInSql = [&](const std::string& from, const std::string& to) {
        stepAll(
            h,
            "SELECT p.name AS name, SUM(CASE WHEN s.sale_type = 'return' THEN -sl.quantity ELSE sl.quantity "
            "END) AS quantity, " +
                netRevenue + " AS revenue, " + netCost +
                " AS cost FROM sale_lines sl JOIN sales s ON s.id = sl.sale_id "
                "JOIN product_variants pv ON pv.id = sl.product_variant_id "
                "JOIN products p ON p.id = pv.product_id WHERE " +
                counted + " GROUP BY p.name",
            range(from, to));
    };
    const Measure measures[] = {
        {"GET /dashboard", [&] { api.call("GET", "/dashboard"); }, dashboardRaw, 3},
        {"GET /reports/profit, 30 days",
         [&] { api.call("GET", "/reports/profit?from=2026-06-01&to=2026-06-30"); },
         [&] { productFiguresRaw(counted, range("2026-06-01", "2026-06-30")); }, 5},
        {"GET /reports/profit, a year",
         [&] { api.call("GET", "/reports/profit?from=2025-07-01&to=2026-06-30"); },
         [&] { productFiguresRaw(counted, range("2025-07-01", "2026-06-30")); }, 5},
        {"top sellers (all time; the dashboard's part)",
         [&] {
             mw::SaleLineTotals::Lines lines;
             mw::keptsums::addAllTimeSaleLines(*db, t, lines);
             auto products = lines.byProductName(*db);
             // Largest quantity first. The stable sort leaves products with equal quantities in
             // the order byProductName gave them, so ties do not change places between runs.
             std::stable_sort(products.begin(), products.end(), [](const auto& a, const auto& b) {
                 return a.figures.quantity.real() > b.figures.quantity.real();
             });
         },
         [&] {
             productFiguresRaw("s.tenant_id = ? AND s.is_deleted = 0 AND s.sale_type = 'sale'",
                               Json::array({t}));
         },
         5},
        {"GET /reports/payments, 30 days",
         [&] { api.call("GET", "/reports/payments?from=2026-06-01&to=2026-06-30"); },
         [&] { paymentsRaw("2026-06-01", "2026-06-30"); }, 10},
        {"GET /reports/payments, a year",
         [&] { api.call("GET", "/reports/payments?from=2025-07-01&to=2026-06-30"); },
         [&] { paymentsRaw("2025-07-01", "2026-06-30"); }, 5},
        {"GET /reports/pnl, a year", [&] { api.call("GET", "/reports/pnl?from=2025-07-01&to=2026-06-30"); },
         [&] { productFiguresRaw(counted, range("2025-07-01", "2026-06-30")); }, 5},
        {"GET /reports/sales, a year",
         [&] { api.call("GET", "/reports/sales?from=2025-07-01&to=2026-06-30"); },
         [&] { productFiguresRaw(counted + " AND s.sale_type = 'sale'", range("2025-07-01", "2026-06-30")); },
         5},
        {"GET /reports/vendors, a year",
         [&] { api.call("GET", "/reports/vendors?from=2025-07-01&to=2026-06-30"); },
         [&] { productFiguresRaw(counted + " AND s.sale_type = 'sale'", range("2025-07-01", "2026-06-30")); },
         5},
        {"GET /reports/cashiers, a year",
         [&] { api.call("GET", "/reports/cashiers?from=2025-07-01&to=2026-06-30"); },
         [&] {
             stepAll(h,
                     "SELECT u.name AS name, SUM(CASE WHEN s.sale_type = 'sale' THEN 1 ELSE 0 END), "
                     "SUM(CASE WHEN s.sale_type = 'sale' THEN s.grand_total ELSE 0 END), "
                     "SUM(CASE WHEN s.sale_type = 'return' THEN 1 ELSE 0 END), "
                     "SUM(CASE WHEN s.sale_type = 'return' THEN s.grand_total ELSE 0 END), "
                     "SUM(CASE WHEN s.sale_type = 'sale' THEN s.discount_total ELSE 0 END) "
                     "FROM sales s JOIN users u ON u.id = s.cashier_id WHERE " +
                         counted + " GROUP BY u.id, u.name",
                     range("2025-07-01", "2026-06-30"));
         },
         5},
        {"GET /reports/stock (50,000 levels)", [&] { api.call("GET", "/reports/stock"); },
         [&] {
             stepAll(h,
                     "SELECT p.name AS product_name, pv.sku AS sku, pv.barcode AS barcode, "
                     "l.quantity_on_hand AS quantity_on_hand, l.reorder_level AS reorder_level, "
                     "(l.quantity_on_hand <= l.reorder_level) AS is_low FROM stock_levels l "
                     "JOIN product_variants pv ON pv.id = l.product_variant_id JOIN products p ON p.id = "
                     "pv.product_id "
                     "JOIN branches b ON b.id = l.branch_id WHERE p.tenant_id = ? AND b.tenant_id = ? ORDER "
                     "BY p.name",
                     Json::array({t, t}));
         },
         5},
        {"profit by name in SQL, a year (for comparison)",
         [&] { profitByNameInSql("2025-07-01", "2026-06-30"); },
         [&] { productFiguresRaw(counted, range("2025-07-01", "2026-06-30")); }, 1},
    };
    // Prints a line per measure and returns the routes' times alone, in the order of measures. The
    // gain line relies on that order when it divides one table's times by another's.
    const auto runAll = [&](const std::string& title) {
        std::printf("\n%s\n", title.c_str());
        std::vector<double> times;
        for (const auto& m : measures) {
            const auto [route, raw] = fastestPair(m.runs, m.route, m.raw);
            times.push_back(route);
            std::printf("  %-48s %8.1f ms   floor %8.1f ms   ratio %.2f\n", m.label, route * 1e3, raw * 1e3,
                        route / raw);
        }
        return times;
    };
    const auto dropIndexes = [&] {
        for (const char* name : kIndexNames)
            db->execute(std::string("DROP INDEX IF EXISTS \"") + name + "\"");
    };

    // With --aims-only the list is empty, so the loop below does nothing and the indexes stay as
    // the kept database has them.
    const std::vector<IndexSet> sets = aimsOnly ? std::vector<IndexSet>{} : indexSets();
    if (!aimsOnly)
        dropIndexes();
    const auto before = aimsOnly ? std::vector<double>{} : runAll("without the report indexes");
    for (const auto& set : sets) {
        // Both forms use the same three index names, so the earlier form must go before the next
        // can be created.
        dropIndexes();
        for (const std::string& sql : set.statements) {
            std::printf("%s: %.2f s\n", sql.c_str(), seconds([&] { db->execute(sql); }));
        }
        const auto after = runAll(std::string("with ") + set.title);
        std::printf("gain:");
        // The time without indexes over the time with them: 400 ms before and 100 ms after prints
        // 4.0x, and a figure below 1 means that the route became slower.
        for (std::size_t i = 0; i < before.size(); ++i)
            std::printf(" %.1fx", before[i] / after[i]);
        std::printf("\n");
    }

    // The routes as they answer, from the kept sums, against the same routes reading every line
    // of the range, with the program's indexes in place.
    struct Aim {
        const char* label;
        std::string path;
    };
    const Aim aims[] = {
        {"GET /dashboard", "/dashboard"},
        {"GET /reports/profit, a year", "/reports/profit?from=2025-07-01&to=2026-06-30"},
        {"GET /reports/sales, a year", "/reports/sales?from=2025-07-01&to=2026-06-30"},
        {"GET /reports/payments, a year", "/reports/payments?from=2025-07-01&to=2026-06-30"},
        {"GET /reports/pnl, a year", "/reports/pnl?from=2025-07-01&to=2026-06-30"},
        {"GET /reports/cashiers, a year", "/reports/cashiers?from=2025-07-01&to=2026-06-30"},
        {"GET /reports/vendors, a year", "/reports/vendors?from=2025-07-01&to=2026-06-30"},
        {"GET /reports/profit, 30 days", "/reports/profit?from=2026-06-01&to=2026-06-30"},
        {"GET /reports/vendors, 3 months", "/reports/vendors?from=2026-04-01&to=2026-06-30"},
    };
    constexpr double kAimMs = 100;
    std::printf(
        "\nkept sums (per UTC day, month, block of months and all time) against reading every line\n");
    for (const Aim& aim : aims) {
        const auto [kept, scan] = fastestPair(
            3, [&] { api.call("GET", aim.path); },
            [&] {
                // The switch lies outside the dispatcher and lasts until it is set back, so it is
                // turned off right after the call. Otherwise the next kept run would read the
                // lines as well, and both columns would show the same work.
                mw::keptsums::setScanOnly(true);
                api.call("GET", aim.path);
                mw::keptsums::setScanOnly(false);
            });
        // Compares the two replies as text, outside the timed runs, so a difference in a figure or
        // in the order of rows is reported. The fixed clock keeps the time of the call from
        // causing one.
        const bool same = [&] {
            const std::string keptText = api.call("GET", aim.path).dump();
            mw::keptsums::setScanOnly(true);
            const std::string scanText = api.call("GET", aim.path).dump();
            mw::keptsums::setScanOnly(false);
            return keptText == scanText;
        }();
        std::printf("  %-34s kept %8.1f ms   every line %8.1f ms   %6.1fx   (aim < %.0f ms) %s%s\n",
                    aim.label, kept * 1e3, scan * 1e3, scan / kept, kAimMs,
                    kept * 1e3 < kAimMs ? "met" : "MISSED", same ? "" : "   REPLIES DIFFER");
    }
    // Names, costs and vendors are read again after a catalogue write: the first report after one.
    const long long product = db->scalar("SELECT MIN(id) FROM products").get<long long>();
    const Json name = db->scalar("SELECT name FROM products WHERE id = ?", Json::array({product}));
    double firstAfterWrite = 1e9;
    for (int i = 0; i < 3; ++i) {
        // The name alternates between " renamed", the original and " renamed" again, so each of
        // the three writes really changes the row before the report is timed.
        db->execute("UPDATE products SET name = ? WHERE id = ?",
                    Json::array({name.get<std::string>() + (i % 2 ? "" : " renamed"), product}));
        firstAfterWrite =
            std::min(firstAfterWrite,
                     seconds([&] { api.call("GET", "/reports/sales?from=2025-07-01&to=2026-06-30"); }));
    }
    // Puts the original name back, since the fixture is kept and the next run reads the same
    // product.
    db->execute("UPDATE products SET name = ? WHERE id = ?", Json::array({name, product}));
    std::printf("  %-34s kept %8.1f ms\n", "sales, a year, after a product edit", firstAfterWrite * 1e3);
    mw::resetClock();
    return 0;
}
