// GET /reports/stock over 50,000 stock levels (50,000 products of one variant each, a fifth of
// them low, some without a code) through ApiDispatcher::call against the same statement stepped
// raw through SQLite (prepared once, as the program's statement cache does), each column read by
// its type.
#include "BenchShop.h"
#include "RawStatements.h"
#include "backend/catalog/products/LowStock.h"

#include <cstdio>
#include <string>

using mw::Json;

namespace {

constexpr int kLevels = 50000;

std::string numbered(const char* prefix, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%05d", prefix, n);
    return buf;
}

}  // namespace

int main() {
    mwbench::BenchShop shop;
    auto& db = shop.db;
    db->transaction([&] {
        for (int i = 0; i < kLevels; ++i) {
            // Names out of order, so the report sorts them.
            const int k = (i * 7919) % kLevels;
            const auto p =
                db->insert("products", Json{{"tenant_id", shop.tenant}, {"name", numbered("Product ", k)}});
            Json variant{{"product_id", p}, {"cost_price", 2}, {"sale_price", 3.5}};
            if (i % 10 != 0) {
                variant["sku"] = numbered("SKU-", k);
                variant["barcode"] = numbered("5000000", k);
            }
            const auto v = db->insert("product_variants", variant);
            db->insert("stock_levels", Json{{"branch_id", shop.branch},
                                            {"product_variant_id", v},
                                            {"quantity_on_hand", i % 5 == 0 ? 1.5 : 50 + i % 7},
                                            {"reorder_level", 10}});
        }
    });
    const std::string sql =
        "SELECT p.name AS product_name, pv.sku AS sku, pv.barcode AS barcode, "
        "l.quantity_on_hand AS quantity_on_hand, l.reorder_level AS reorder_level, " +
        mw::lowStockCondition("l", "p") +
        " AS is_low FROM stock_levels l "
        "JOIN product_variants pv ON pv.id = l.product_variant_id JOIN products p ON p.id = pv.product_id "
        "JOIN branches b ON b.id = l.branch_id WHERE p.tenant_id = ? AND b.tenant_id = ? ORDER BY p.name";
    mwbench::RawStatements raw(db->handle());
    mw::ApiDispatcher& api = *shop.api;
    const auto t = mwbench::fastestInTurns(10, {[&] { api.call("GET", "/reports/stock"); },
                                                [&] {
                                                    raw.run(sql, Json::array({shop.tenant, shop.tenant}));
                                                }});
    std::printf(
        "GET /reports/stock (50,000 levels), fastest of 10 in turns: call %.1f ms, raw SQL %.1f ms, ratio "
        "%.2f "
        "(aim <= 1.5) %s\n",
        t[0] * 1e3, t[1] * 1e3, t[0] / t[1], t[0] / t[1] <= 1.5 ? "met" : "MISSED");
    return 0;
}
