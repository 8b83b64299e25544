// The till's sale routes over a shop with many past sales (3 lines each, one or two payments,
// spread over two years and a shift per day), at 10,000 and at 1,000,000 past sales: POST
// /sales of a 3-line sale paid two ways, POST /sales/preview of a 20-line cart, GET
// /shifts/current of a till with 2,000 sales and GET /sales with its default page, each
// through ApiDispatcher::call against the same statements stepped raw through SQLite. First
// without the sale indexes the program adds, then with them.
//
// Each shop takes a while to build, so it is kept in /tmp/mirrowen-bench-sales-<n> and used
// again by the next run (delete the folder to build it afresh).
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

// Used both to create a shop and to open it again on a later run, so it has to stay the same as
// long as the kept folders are used.
constexpr const char* kKey = "bench-key-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa=";
// The raw sale's timestamp, and one of the two signs by which the clean-up at the end of measure
// knows a run's own sales.
constexpr const char* kNow = "2026-06-30 18:00:00";
// Kept shops hold this many products; openShop reads as many variants back. Delete the folders
// after changing it, since the fixture marker alone does not show the difference.
constexpr int kProducts = 500;
// Days are counted from 2024-07-01 as day 0, so day 729, the last, is 2026-06-30. That day belongs
// to the open till.
constexpr int kDays = 730;
// The last 2,000 sales of either shop go to the open shift, so GET /shifts/current has the same
// amount to add up at both sizes.
constexpr int kOpenShiftSales = 2000;

using Raw = mwbench::RawStatements;

double seconds(const std::function<void()>& fn) {
    const auto a = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// Route and floor in turns after a warming run each; the fastest of each counts.
std::pair<double, double> fastestPair(int n, const std::function<void()>& route,
                                      const std::function<void()>& raw) {
    // These first runs are not timed but do their work: with n = 30 a route that stores a sale
    // stores 31 of them, and so does its raw counterpart.
    route();
    raw();
    // Start values larger than any real time, so the first timed run replaces them. n must be at
    // least 1 for the result to mean anything.
    double bestRoute = 1e9, bestRaw = 1e9;
    for (int i = 0; i < n; ++i) {
        bestRoute = std::min(bestRoute, seconds(route));
        bestRaw = std::min(bestRaw, seconds(raw));
    }
    return {bestRoute, bestRaw};
}

// The ids the raw statements bind. openShop sets tenant, branch and owner first, as buildShop
// needs them; variants and openShift come from buildShop or, for a kept shop, from the database.
struct Shop {
    long long tenant = 0, branch = 0, owner = 0, openShift = 0;
    std::vector<long long> variants;
};

// Builds the whole history in one transaction that ends with the bench.fixture marker, so a build
// that is broken off is not committed and is started again by the next run. It records the
// variants and the open shift in shop as it goes.
void buildShop(mw::Db& db, Shop& shop, long long sales) {
    Raw raw(db.handle());
    const mw::TimePoint start = *mw::parseDateOrNull("2024-07-01T00:00:00Z");
    db.transaction([&] {
        // Even products carry tax class LOW and odd ones STD, so a sale of neighbouring products
        // needs both rates. Prices run from 2 to 41 and repeat.
        for (int p = 0; p < kProducts; ++p) {
            raw.run("INSERT INTO products (tenant_id, name, tax_class) VALUES (?, ?, ?)",
                    Json::array({shop.tenant, "Product " + std::to_string(p), p % 2 ? "STD" : "LOW"}));
            const long long product = raw.lastId();
            raw.run("INSERT INTO product_variants (product_id, cost_price, sale_price) VALUES (?, ?, ?)",
                    Json::array({product, 1.0, 2.0 + p % 40}));
            // lastId is read here and again for the stock row. Both give the variant's id, because
            // the arguments of the next insert are put together before it runs.
            shop.variants.push_back(raw.lastId());
            raw.run(
                "INSERT INTO stock_levels (branch_id, product_variant_id, quantity_on_hand) VALUES (?, ?, "
                "1000000000)",
                Json::array({shop.branch, raw.lastId()}));
        }
        raw.run("INSERT INTO tax_classes (tenant_id, code, name, rate) VALUES (?, 'STD', 'Standard', 17)",
                Json::array({shop.tenant}));
        raw.run("INSERT INTO tax_classes (tenant_id, code, name, rate) VALUES (?, 'LOW', 'Low', 5)",
                Json::array({shop.tenant}));
        // Kept in a list so that the sales below can refer to customers by position, whatever ids
        // the database gave them.
        std::vector<long long> customers;
        for (int c = 0; c < 1000; ++c) {
            raw.run("INSERT INTO customers (tenant_id, name, phone) VALUES (?, ?, ?)",
                    Json::array({shop.tenant, "Customer " + std::to_string(c), "0300" + std::to_string(c)}));
            customers.push_back(raw.lastId());
        }
        // All but the last 2,000 sales count as past: 8,000 in the small shop and 998,000 in the
        // large one.
        const long long past = sales - kOpenShiftSales;
        // Day -1 matches no sale, so the very first sale opens a shift.
        long long shiftId = 0, shiftDay = -1;
        for (long long s = 0; s < sales; ++s) {
            const bool open = s >= past;
            // Spreads the past sales evenly over days 0 to 728. With 8,000 of them, sale 0 falls
            // on day 0 and sale 7,999 on 7999 x 729 / 8000, rounded down to 728. That makes about
            // 11 sales a day in the small shop and about 1,369 in the large one.
            const long long day = open ? kDays - 1 : s * (kDays - 1) / std::max<long long>(past, 1);
            // Sales fall between 08:00:00 and 19:59:59. The multiplier scatters them over those
            // hours: sale 0 is at 08:00:00, sale 1 at 10:11:59 and sale 6 at 09:11:54. Within a
            // day the order by date therefore differs from the order by id, and a read sorted by
            // sale_date cannot lean on the ids.
            const long long at = day * 86400 + 8 * 3600 + (s * 7919 % (12 * 3600));
            const std::string stamp = mw::dbTimestamp(start + std::chrono::seconds(at));
            // The day does not go down as s grows, so one look at the previous day is enough to
            // give each day a single shift. The second half starts the open shift even if the day
            // has not changed.
            if (day != shiftDay || (open && shiftId != shop.openShift)) {
                // From 07:00 to 23:00, so the shift spans all the sales of its day.
                const std::string opened =
                    mw::dbTimestamp(start + std::chrono::seconds(day * 86400 + 7 * 3600));
                const std::string closed =
                    mw::dbTimestamp(start + std::chrono::seconds(day * 86400 + 23 * 3600));
                // The open shift gets a null closing time, which is how the till queries below
                // recognise it.
                raw.run(
                    "INSERT INTO shifts (tenant_id, branch_id, user_id, opened_at, opening_float, closed_at) "
                    "VALUES (?, ?, ?, ?, 100, ?)",
                    Json::array(
                        {shop.tenant, shop.branch, shop.owner, opened, open ? Json(nullptr) : Json(closed)}));
                shiftId = raw.lastId();
                shiftDay = day;
                // The measurements need this id for their raw statements. A kept shop has to look
                // it up again in openShop.
                if (open)
                    shop.openShift = shiftId;
            }
            char number[40];
            const std::string ymd = stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 2);
            // The counter runs on over all days instead of starting afresh each morning, so
            // numbers stay unique by the counter alone. The first is INV-20240701-00001, and
            // larger counters simply use more than five digits.
            std::snprintf(number, sizeof number, "INV-%s-%05lld", ymd.c_str(), s + 1);
            // One sale in seven has a customer. As 7 and 1000 share no factor, s % 1000 still
            // reaches all 1,000 customers, which takes the first 7,000 sales.
            const Json customer =
                s % 7 == 0 ? Json(customers[static_cast<std::size_t>(s % 1000)]) : Json(nullptr);
            raw.run(
                "INSERT INTO sales (tenant_id, branch_id, customer_id, cashier_id, shift_id, invoice_number, "
                "subtotal, tax_total, grand_total, sale_date, created_at, updated_at) "
                "VALUES (?, ?, ?, ?, ?, ?, 30, 3, 33, ?, ?, ?)",
                Json::array(
                    {shop.tenant, shop.branch, customer, shop.owner, shiftId, number, stamp, stamp, stamp}));
            const long long sale = raw.lastId();
            // Three lines of 10 plus 1 tax make the 30, 3 and 33 stored on the sale. The products
            // are taken in turn and wrap after the last one.
            for (int l = 0; l < 3; ++l)
                raw.run(
                    "INSERT INTO sale_lines (sale_id, product_variant_id, quantity, unit_price, tax_amount, "
                    "line_total) "
                    "VALUES (?, ?, 1, 10, 1, 11)",
                    Json::array({sale, shop.variants[static_cast<std::size_t>((s * 3 + l) % kProducts)]}));
            const char* method = s % 3 == 0 ? "card" : "cash";
            // One sale in four is paid in two parts, 13 in cash and 20 by card, and the rest in a
            // single payment of 33, so payments add up to the sale's total either way. The method
            // chosen above applies only to the single payment.
            if (s % 4 == 0) {
                raw.run("INSERT INTO payments (sale_id, method, amount, paid_at) VALUES (?, 'cash', 13, ?)",
                        Json::array({sale, stamp}));
                raw.run("INSERT INTO payments (sale_id, method, amount, paid_at) VALUES (?, 'card', 20, ?)",
                        Json::array({sale, stamp}));
            } else {
                raw.run("INSERT INTO payments (sale_id, method, amount, paid_at) VALUES (?, ?, 33, ?)",
                        Json::array({sale, method, stamp}));
            }
        }
        // The last insert of the transaction: openShop takes its presence as proof of a finished
        // shop and does not look at the value.
        raw.run("INSERT INTO app_settings (tenant_id, key, value) VALUES (?, 'bench.fixture', '1')",
                Json::array({shop.tenant}));
    });
}

// The dispatcher works on *db, so db is declared first: members are destroyed in reverse order,
// and the dispatcher goes before the database. Moving an Opened moves only the pointers, so the Db
// stays at its address.
struct Opened {
    std::unique_ptr<mw::Db> db;
    std::unique_ptr<mw::ApiDispatcher> api;
    Shop shop;
};

// Gives back a shop ready to measure, with a logged-in dispatcher and all ids filled in, whether
// it was built just now or kept from an earlier run.
Opened openShop(long long sales) {
    std::string name = "mirrowen-bench-sales-";
    // The size is part of the folder's name, so shops of different sizes do not mix.
    name += std::to_string(sales);
    const fs::path dir = fs::temp_directory_path() / name;
    fs::create_directories(dir);
    Opened o;
    o.db = mw::openShopDb(mw::databasePathOf(dir.string()), kKey);
    o.api = std::make_unique<mw::ApiDispatcher>(*o.db, dir.string(), mw::buildRouteTable());
    // No users means a new database that needs /setup. This is separate from the fixture check
    // below: a run stopped during the build has its owner but no past sales, and then logs in and
    // builds.
    const bool fresh = o.db->scalar("SELECT COUNT(*) FROM users").get<long long>() == 0;
    const Json login{{"admin_name", "Owner"}, {"admin_username", "owner"}, {"admin_password", "secret1"}};
    if (fresh) {
        Json setup = login;
        setup["shop_name"] = "Bench";
        o.api->token = o.api->call("POST", "/setup", setup)["token"].get<std::string>();
    } else {
        o.api->token =
            o.api->call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}})["token"]
                .get<std::string>();
    }
    // Read from the database and not from the answers, so both ways of getting the token end in
    // the same step.
    const Json owner = o.db->selectOne("SELECT id, tenant_id, branch_id FROM users WHERE username = 'owner'");
    o.shop.owner = owner["id"].get<long long>();
    o.shop.tenant = owner["tenant_id"].get<long long>();
    o.shop.branch = owner["branch_id"].get<long long>();
    if (o.db->scalar("SELECT COUNT(*) FROM app_settings WHERE key = 'bench.fixture'").get<long long>() == 0) {
        std::printf("building the shop of %lld past sales in %s ...\n", sales, dir.c_str());
        const double took = seconds([&] { buildShop(*o.db, o.shop, sales); });
        std::printf("  built in %.1f s\n", took);
    } else {
        // In id order, the order buildShop inserted them, so v(1) in measure is the same product
        // in each run.
        for (const Json& v :
             o.db->select("SELECT id FROM product_variants ORDER BY id LIMIT ?", Json::array({kProducts})))
            o.shop.variants.push_back(v["id"].get<long long>());
        // buildShop leaves just one shift without a closing time, the one that holds the last
        // 2,000 sales.
        o.shop.openShift =
            o.db->scalar("SELECT MAX(id) FROM shifts WHERE closed_at IS NULL").get<long long>();
    }
    return o;
}

// The sale indexes the program adds, dropped for the "before" figures.
std::vector<std::string> saleIndexNames() {
    // The names are taken from the program's own index statements, so a sale index added there is
    // dropped here without a change to this benchmark.
    std::vector<std::string> names;
    for (std::string_view sql : mw::speedIndexes) {
        // Both parts must match: a name that starts with ix_sales_ and the sales table itself. An
        // index on another table with a similar name stays.
        const auto a = sql.find("\"ix_sales_");
        if (a == std::string_view::npos || sql.find("ON \"sales\"") == std::string_view::npos)
            continue;
        // a stands on the opening quote and b on the closing one, so b - a - 1 is the length of
        // the name without its quotes.
        const auto b = sql.find('"', a + 1);
        const std::string name(sql.substr(a + 1, b - a - 1));
        // These two are not dropped, so they serve the reads in the "without" figures as well, and
        // the difference between the two runs is not theirs.
        if (name != "ix_sales_shop_date" && name != "ix_sales_customer_date")
            names.push_back(name);
    }
    return names;
}

// Runs the four comparisons in turn and then deletes the sales they stored. The order matters: the
// sales stored by the first comparison are still there when the shift and the sales list are read.
// The raw sides use fixed amounts and skip all calculation, so the ratio shows what the route adds
// to its statements.
void measure(Opened& o, long long sales, const char* title) {
    mw::Db& db = *o.db;
    mw::ApiDispatcher& api = *o.api;
    const Shop& shop = o.shop;
    Raw raw(db.handle());
    std::printf("-- %lld past sales, %s\n", sales, title);
    // Takes the pair as fastestPair returns it, route first and raw second, in seconds.
    auto report = [&](const char* label, std::pair<double, double> t) {
        std::printf("  %-44s route %8.3f ms   raw %8.3f ms   ratio %5.2f\n", label, t.first * 1e3,
                    t.second * 1e3, t.first / t.second);
    };
    // Wraps around at the end of the list, so any position is valid as long as the shop has
    // variants.
    const auto v = [&](std::size_t i) { return shop.variants[i % shop.variants.size()]; };

    // A 3-line sale paid in cash and by card.
    const Json saleBody{
        {"lines",
         {Json{{"product_variant_id", v(1)}, {"quantity", 2}},
          Json{{"product_variant_id", v(2)}, {"quantity", 1}},
          Json{{"product_variant_id", v(3)}, {"quantity", 1.5}}}},
        {"payments", {Json{{"method", "card"}, {"amount", 10}}, Json{{"method", "cash"}, {"amount", 20}}}}};
    // The reads that price a cart, shared by the sale and the preview. The preview leaves out the
    // serial and warranty read and the stock check. It opens no transaction itself; both callers
    // do so first.
    auto rawPricing = [&](int lines, bool preview) {
        raw.run("SELECT * FROM tenants WHERE id = ?", Json::array({shop.tenant}));
        raw.run("SELECT * FROM shifts WHERE user_id = ? AND closed_at IS NULL ORDER BY id DESC LIMIT 1",
                Json::array({shop.owner}));
        // A promotion counts if it has begun and not ended by the given day, with null or an empty
        // text meaning no limit on that side.
        raw.run(
            "SELECT * FROM promotions WHERE tenant_id = ? AND is_deleted = 0 AND is_active = 1 "
            "AND (starts_on IS NULL OR starts_on = '' OR starts_on <= ?) "
            "AND (ends_on IS NULL OR ends_on = '' OR ends_on >= ?) ORDER BY id",
            Json::array({shop.tenant, "2026-06-30", "2026-06-30"}));
        for (int i = 0; i < lines; ++i) {
            raw.run(
                "SELECT v.sale_price AS sale_price, v.wholesale_price AS wholesale_price, p.id AS "
                "product_id, "
                "p.category_id AS category_id, p.tax_class AS tax_class FROM product_variants v "
                "JOIN products p ON p.id = v.product_id WHERE v.id = ? AND p.tenant_id = ?",
                Json::array({v(static_cast<std::size_t>(i + 1)), shop.tenant}));
            raw.run(
                "SELECT ingredient_variant_id, quantity FROM recipes WHERE product_id = ? ORDER BY "
                "ingredient_variant_id",
                Json::array({v(static_cast<std::size_t>(i + 1))}));
            if (!preview)
                raw.run("SELECT track_serial, warranty_months FROM product_extra WHERE product_id = ?",
                        Json::array({v(static_cast<std::size_t>(i + 1))}));
            raw.run(
                "SELECT rate FROM tax_classes WHERE tenant_id = ? AND code = ? AND is_deleted = 0 ORDER BY "
                "id LIMIT 1",
                Json::array({shop.tenant, i % 2 ? "STD" : "LOW"}));
        }
        // Stock is read in a loop of its own once all lines are priced, so the statements come in
        // two groups and not line by line.
        if (!preview)
            for (int i = 0; i < lines; ++i)
                raw.run(
                    "SELECT quantity_on_hand FROM stock_levels WHERE branch_id = ? AND product_variant_id = "
                    "?",
                    Json::array({shop.branch, v(static_cast<std::size_t>(i + 1))}));
        for (const char* key : {"sales.service_percent", "sales.cash_rounding"})
            raw.run("SELECT value FROM app_settings WHERE tenant_id = ? AND key = ?",
                    Json::array({shop.tenant, key}));
    };
    // Lives outside the lambda because each raw sale needs a new number, and fastestPair calls the
    // lambda 31 times.
    long long extra = 0;
    const std::string stamp = kNow;
    report(
        "POST /sales (3 lines, 2 payments)",
        fastestPair(
            30, [&] { api.call("POST", "/sales", saleBody); },
            [&] {
                // The write lock is taken before pricing, so the prices, stock and newest number
                // that are read cannot be changed by another connection before the sale is
                // committed.
                raw.run("BEGIN IMMEDIATE");
                rawPricing(3, false);
                raw.run("SELECT invoice_number FROM sales WHERE tenant_id = ? ORDER BY id DESC LIMIT 1",
                        Json::array({shop.tenant}));
                // Numbered in the program's form, so the route that follows reads it as the newest.
                std::string number = "INV-20990101-1";
                // Joined to the 1 that ends the prefix, the first gives INV-20990101-1100001. That
                // counter lies above the 1,000,000 of the largest shop, and the date part is the
                // sign the clean-up looks for.
                number += std::to_string(100000 + ++extra);
                raw.run("SELECT 1 FROM sales WHERE tenant_id = ? AND invoice_number = ?",
                        Json::array({shop.tenant, number}));
                raw.run(
                    "INSERT INTO sales (tenant_id, branch_id, customer_id, cashier_id, shift_id, "
                    "invoice_number, order_type, "
                    "sale_type, status, subtotal, tax_total, discount_total, grand_total, service_charge, "
                    "rounding, sale_date, "
                    "created_at, updated_at) VALUES (?, ?, NULL, ?, ?, ?, 'retail', 'sale', 'completed', 80, "
                    "9, 0, 89, 0, 0, ?, ?, ?)",
                    Json::array(
                        {shop.tenant, shop.branch, shop.owner, shop.openShift, number, stamp, stamp, stamp}));
                const long long sale = raw.lastId();
                for (int l = 0; l < 3; ++l) {
                    raw.run(
                        "INSERT INTO sale_lines (sale_id, product_variant_id, quantity, unit_price, "
                        "discount_amount, tax_amount, "
                        "line_total) VALUES (?, ?, 1, 10, 0, 1, 11)",
                        Json::array({sale, v(static_cast<std::size_t>(l + 1))}));
                    raw.run(
                        "UPDATE stock_levels SET quantity_on_hand = quantity_on_hand - ? WHERE branch_id = ? "
                        "AND product_variant_id = ?",
                        Json::array({1.0, shop.branch, v(static_cast<std::size_t>(l + 1))}));
                    // buildShop stores no batches, so this measures looking for them and finding
                    // none.
                    raw.run(
                        "SELECT id, quantity_remaining FROM stock_batches WHERE branch_id = ? AND "
                        "product_variant_id = ? "
                        "AND is_deleted = 0 AND quantity_remaining > 0 ORDER BY expiry_date IS NULL, "
                        "expiry_date, received_at, id",
                        Json::array({shop.branch, v(static_cast<std::size_t>(l + 1))}));
                }
                for (const char* m : {"cash", "card"})
                    raw.run(
                        "INSERT INTO payments (sale_id, method, amount, reference, tendered, paid_at, "
                        "created_at, updated_at) "
                        "VALUES (?, ?, 10, NULL, NULL, ?, ?, ?)",
                        Json::array({sale, m, stamp, stamp, stamp}));
                raw.run("SELECT * FROM sales WHERE id = ?", Json::array({sale}));
                raw.run(
                    "INSERT INTO audit_logs (tenant_id, user_id, approver_id, action, entity_type, "
                    "entity_id, meta, created_at, "
                    "updated_at) VALUES (?, ?, NULL, 'sale.create', 'sale', ?, '{}', ?, ?)",
                    Json::array({shop.tenant, shop.owner, sale, stamp, stamp}));
                raw.run("COMMIT");
                // A list of one sale, such as [10001], bound as text and unpacked by json_each.
                // The statement text is then the same for one sale as for a whole page.
                const std::string saleList = Json::array({sale}).dump();
                raw.run("SELECT * FROM sales WHERE id = ?", Json::array({sale}));
                raw.run(
                    "SELECT * FROM sale_lines WHERE sale_id IN (SELECT value FROM json_each(?)) ORDER BY id",
                    Json::array({saleList}));
                raw.run(
                    "SELECT * FROM payments WHERE sale_id IN (SELECT value FROM json_each(?)) ORDER BY id",
                    Json::array({saleList}));
            }));

    // Positions 1 to 20, which are twenty different products, so no line repeats the reads of
    // another.
    Json cart = Json::array();
    for (int i = 0; i < 20; ++i)
        cart.push_back(Json{{"product_variant_id", v(static_cast<std::size_t>(i + 1))}, {"quantity", 1}});
    report("POST /sales/preview (20 lines)",
           fastestPair(
               30,
               [&] {
                   api.call("POST", "/sales/preview", Json{{"lines", cart}});
               },
               [&] {
                   // Matches the sale's locking but ends in ROLLBACK, so the preview leaves
                   // nothing behind and needs no clean-up.
                   raw.run("BEGIN IMMEDIATE");
                   rawPricing(20, true);
                   raw.run("ROLLBACK");
               }));

    // Besides the 2,000 fixture sales the shift now holds the 31 raw sales stored above, which
    // were booked on the same shift.
    report(
        "GET /shifts/current (2,000 sales)",
        fastestPair(
            30, [&] { api.call("GET", "/shifts/current"); },
            [&] {
                raw.run(
                    "SELECT * FROM shifts WHERE user_id = ? AND closed_at IS NULL ORDER BY id DESC LIMIT 1",
                    Json::array({shop.owner}));
                raw.run("SELECT name FROM users WHERE id = ?", Json::array({shop.owner}));
                raw.run(
                    "SELECT type, amount, reason, created_at FROM cash_movements WHERE shift_id = ? ORDER BY "
                    "id DESC",
                    Json::array({shop.openShift}));
                // One grouped read gives count and total for sales and returns together. TOTAL
                // yields 0.0 where SUM would yield null.
                raw.run(
                    "SELECT sale_type, COUNT(*) AS n, TOTAL(grand_total) AS total FROM sales "
                    "WHERE shift_id = ? AND is_deleted = 0 AND sale_type IN ('sale', 'return') GROUP BY "
                    "sale_type",
                    Json::array({shop.openShift}));
                // Payments carry no shift of their own, so they are reached through the shift's
                // sales. This read grows with the till's sales and is the one that suffers when
                // those cannot be found by shift_id.
                raw.run(
                    "SELECT p.method AS method, TOTAL(p.amount) AS total FROM payments p "
                    "WHERE p.sale_id IN (SELECT id FROM sales WHERE shift_id = ? AND is_deleted = 0 AND "
                    "sale_type = 'sale') "
                    "GROUP BY p.method",
                    Json::array({shop.openShift}));
                raw.run(
                    "SELECT type, TOTAL(amount) AS total FROM cash_movements WHERE shift_id = ? GROUP BY "
                    "type",
                    Json::array({shop.openShift}));
            }));

    report(
        "GET /sales (default page of 200)",
        fastestPair(
            20, [&] { api.call("GET", "/sales"); },
            [&] {
                // The statements below need the ids of the page, so they are fetched with
                // db.select. The full rows are then read by the same filter and order, and both
                // reads count towards the raw time.
                const Json page = db.select(
                    "SELECT id FROM sales WHERE tenant_id = ? AND is_deleted = 0 AND sale_type = 'sale' "
                    "ORDER BY sale_date DESC, id DESC LIMIT 200",
                    Json::array({shop.tenant}));
                raw.run(
                    "SELECT * FROM sales WHERE tenant_id = ? AND is_deleted = 0 AND sale_type = 'sale' "
                    "ORDER BY sale_date DESC, id DESC LIMIT 200",
                    Json::array({shop.tenant}));
                // One JSON text carries all 200 ids to the statements below, so each kind of row
                // takes one statement for the page and not one per sale.
                Json ids = Json::array();
                for (const Json& r : page)
                    ids.push_back(r["id"]);
                const std::string list = ids.dump();
                raw.run(
                    "SELECT * FROM sale_lines WHERE sale_id IN (SELECT value FROM json_each(?)) ORDER BY id",
                    Json::array({list}));
                // Variants and products are found through the page's lines with DISTINCT, so a
                // product sold in several sales is read once.
                raw.run(
                    "SELECT * FROM product_variants WHERE id IN (SELECT DISTINCT product_variant_id FROM "
                    "sale_lines "
                    "WHERE sale_id IN (SELECT value FROM json_each(?)))",
                    Json::array({list}));
                raw.run(
                    "SELECT * FROM products WHERE id IN (SELECT product_id FROM product_variants WHERE id IN "
                    "(SELECT DISTINCT product_variant_id FROM sale_lines WHERE sale_id IN (SELECT value FROM "
                    "json_each(?))))",
                    Json::array({list}));
                // The lines of returns made against the page's sales, each with the sale line it
                // refers to, which is what is needed to tell how much of a line has come back.
                raw.run(
                    "SELECT s.parent_sale_id AS parent, l.sale_line_id, l.product_variant_id, l.quantity "
                    "FROM sales s JOIN sale_lines l ON l.sale_id = s.id "
                    "WHERE s.parent_sale_id IN (SELECT value FROM json_each(?)) AND s.sale_type = 'return' "
                    "ORDER "
                    "BY l.id",
                    Json::array({list}));
                raw.run(
                    "SELECT * FROM payments WHERE sale_id IN (SELECT value FROM json_each(?)) ORDER BY id",
                    Json::array({list}));
                raw.run(
                    "SELECT * FROM customers WHERE id IN (SELECT customer_id FROM sales WHERE id IN (SELECT "
                    "value FROM json_each(?)))",
                    Json::array({list}));
                // A single user is enough, since the owner is the cashier of all the fixture's
                // sales.
                raw.run("SELECT * FROM users WHERE id = ?", Json::array({shop.owner}));
            }));
    // What this run stored is taken out again, so the next run measures the same shop.
    db.execute(
        "DELETE FROM payments WHERE sale_id IN (SELECT id FROM sales WHERE invoice_number LIKE "
        "'INV-20990101-%' OR sale_date = ?)",
        Json::array({kNow}));
    db.execute(
        "DELETE FROM sale_lines WHERE sale_id IN (SELECT id FROM sales WHERE invoice_number LIKE "
        "'INV-20990101-%' OR sale_date = ?)",
        Json::array({kNow}));
    db.execute("DELETE FROM sales WHERE invoice_number LIKE 'INV-20990101-%' OR sale_date = ?",
               Json::array({kNow}));
    // The fixture writes no audit rows for its sales, so all rows with this action come from
    // measured ones.
    db.execute("DELETE FROM audit_logs WHERE action = 'sale.create'");
}

}  // namespace

int main() {
    mwbench::startSaleBench();
    for (long long sales : {10000LL, 1000000LL}) {
        // Lives for one turn of the loop, so the small shop's database is closed before the large
        // one is opened.
        Opened o = openShop(sales);
        // A kept shop still has these indexes from the end of its last run, so they are dropped
        // each time before the first figures.
        for (const std::string& name : saleIndexNames())
            o.db->execute("DROP INDEX IF EXISTS \"" + name + "\"");
        measure(o, sales, "without the sale indexes");
        // Creates the dropped indexes again the way the program does, so the second figures are
        // those of a shop in normal use. It also leaves the kept shop complete.
        o.db->migrate();
        measure(o, sales, "with the sale indexes");
    }
    return 0;
}
