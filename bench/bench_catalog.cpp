// The catalogue snapshot (GET /products with 50,000 products) through ApiDispatcher::call
// against its floor: the same three queries run raw and their rows written as JSON. Then the
// product pictures list (GET /media/product with 5,000 pictures of 20 KB).
#include "BenchShop.h"
#include "CatalogSeed.h"
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/DataPaths.h"
#include "core/db/OpenDb.h"
#include "core/db/SchemaStatements.h"
#include "core/values/Json.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using mw::Json;

namespace {

// Seeds a shop and prints how long two list routes take. The snapshot is timed in compareSnapshot,
// once with the product index dropped and once with it created again, so the two printed blocks
// differ by that index alone. There the route, the bare dispatch and the raw floor run in turns on
// one database. The pictures are inserted after both snapshot runs and timed without a floor.
constexpr int kProducts = 50'000;
constexpr int kCategories = 300;
constexpr int kPictures = 5'000;
// 20,480 bytes each, so 5,000 pictures hold 102,400,000 bytes before any encoding.
constexpr std::size_t kPictureBytes = 20 * 1024;

// Rows of one query as generic JSON maps, the least any reply builder does.
Json rawRows(sqlite3* db, const char* sql, long long param) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    // The statement must have exactly one placeholder to suit this helper; its value is a tenant
    // or a branch id.
    sqlite3_bind_int64(st, 1, param);
    Json rows = Json::array();
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Json row = Json::object();
        for (int i = 0; i < n; ++i) {
            const char* name = sqlite3_column_name(st, i);
            // The type is asked per value and not per column, because SQLite lets rows of one
            // column hold different types.
            switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    row[name] = sqlite3_column_int64(st, i);
                    break;
                case SQLITE_FLOAT:
                    row[name] = sqlite3_column_double(st, i);
                    break;
                case SQLITE_TEXT:
                    // Read as a C string, so text would end at an embedded zero byte. The JSON
                    // value takes its own copy, which matters because SQLite's pointer lasts only
                    // until the next step.
                    row[name] = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                    break;
                // NULL lands here, and so would a BLOB, whose bytes are then left out of the
                // floor.
                default:
                    row[name] = nullptr;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

// Both ids are written as 1, the tenant and the branch the seeded rows are expected under. If the
// seed used other ids, the floor would shrink to empty lists and the ratios would mean nothing.
std::size_t snapshotFloor(sqlite3* db) {
    Json all = Json::array();
    all.push_back(
        rawRows(db, "SELECT * FROM products WHERE tenant_id = ? AND is_deleted = 0 ORDER BY name", 1));
    // Variants are filtered through their product, so those of deleted products or of another
    // tenant stay out.
    all.push_back(rawRows(db,
                          "SELECT v.* FROM product_variants v JOIN products p ON p.id = v.product_id "
                          "WHERE p.tenant_id = ? AND p.is_deleted = 0 ORDER BY v.id",
                          1));
    all.push_back(rawRows(db, "SELECT * FROM stock_levels WHERE branch_id = ?", 1));
    // The rows are also turned into text, so that the floor covers the same last step as the
    // encoded reply; the size is printed beside the reply's.
    return all.dump().size();
}

// The product query alone, raw, rows stepped and not kept: what an index can change.
double productQuery(sqlite3* db) {
    // Without an index in name order SQLite has to sort the matching rows before it returns the
    // first. An index on tenant_id, is_deleted and name delivers them already ordered.
    return mwbench::perCall(10, [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM products WHERE tenant_id = ? AND is_deleted = 0 ORDER BY name",
                           -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, 1);
        // Adding up the first column reads something from each row without storing it.
        long long n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            n += sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    });
}

void compareSnapshot(mw::ApiDispatcher& api, mw::Db& db, const char* label) {
    std::size_t replyBytes = 0;
    std::size_t floorBytes = 0;
    // The reply as a screen gets it (call) and as text, and the handler's reply alone (dispatch).
    mw::ApiRequest request;
    request.method = "GET";
    request.path = "/products";
    request.token = api.token;
    // The results come back in the order of the closures: route with encoding, dispatch alone,
    // floor. With 300, 180 and 200 ms the printed ratios are 1.50 and 0.90.
    const auto t = mwbench::fastestInTurns(
        5, {[&] { replyBytes = mw::encodeJson(api.call("GET", "/products")).size(); },
            [&] { api.dispatch(request); }, [&] { floorBytes = snapshotFloor(db.handle()); }});
    const double route = t[0], handler = t[1], floor = t[2];
    // productQuery runs while these arguments are worked out, after the timing in turns, so it
    // does not disturb the ratios.
    std::printf(
        "GET /products (%d products) %s, fastest of 5 in turns:\n  call and encoded %.0f ms, dispatch alone "
        "%.0f ms, "
        "floor %.0f ms; ratio %.2f (aim <= 1.5), dispatch alone %.2f (aim <= 1.0); reply %.1f MB, floor %.1f "
        "MB; "
        "product query alone %.1f ms\n",
        kProducts, label, route * 1e3, handler * 1e3, floor * 1e3, route / floor, handler / floor,
        replyBytes / 1e6, floorBytes / 1e6, productQuery(db.handle()) * 1e3);
}

}  // namespace

int main() {
    mwbench::BenchShop shop;
    {
        auto& db = shop.db;
        mw::ApiDispatcher& api = *shop.api;
        mwbench::seedCatalog(*db, kProducts, kCategories);

        // The product list's filter and order in one index, as the program creates it, against
        // the layout's indexes alone.
        db->execute("DROP INDEX IF EXISTS ix_products_shop_live_name");
        compareSnapshot(api, *db, "without ix_products_shop_live_name");
        // The quotes belong to the search text, so an index whose name merely contains this one is
        // not created by mistake.
        for (std::string_view sql : mw::speedIndexes) {
            if (sql.find("\"ix_products_shop_live_name\"") != std::string_view::npos)
                db->execute(std::string(sql));
        }
        compareSnapshot(api, *db, "with ix_products_shop_live_name (tenant_id, is_deleted, name)");

        const std::string stamp = "2024-01-01 00:00:00";
        std::vector<std::uint8_t> bytes(kPictureBytes);
        // The values run 7, 38, 69 and so on, wrapping at 256: index 8 gives 255 and index 9 gives
        // 30. As 31 is odd, the 256 byte values all occur before the pattern repeats.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
        // One transaction for the 5,000 inserts; otherwise each would be committed by itself.
        db->transaction([&] {
            for (int i = 1; i <= kPictures; ++i) {
                db->insert("media", Json{{"tenant_id", 1},
                                         {"entity", "product"},
                                         {"entity_id", i},
                                         {"mime", "image/jpeg"},
                                         {"data", Json::binary(bytes)},
                                         {"created_at", stamp}});
            }
        });
        std::size_t replyBytes = 0;
        // This figure includes turning the reply into text, while the dispatch below leaves that
        // out, so the gap between them shows what is spent outside the handler's path.
        const double media = mwbench::perCall(
            3, [&] { replyBytes = mw::encodeJson(api.call("GET", "/media/product")).size(); });
        mw::ApiRequest request;
        request.method = "GET";
        request.path = "/media/product";
        request.token = api.token;
        const double handler = mwbench::perCall(3, [&] { api.dispatch(request); });
        std::printf(
            "GET /media/product (%d pictures of %zu KB): call %.0f ms (dispatch alone %.0f ms), reply %.1f "
            "MB\n",
            kPictures, kPictureBytes / 1024, media * 1e3, handler * 1e3, replyBytes / 1e6);
    }
    return 0;
}
