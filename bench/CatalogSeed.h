/*
 * Fills the catalogue tables in a single transaction, which spares a commit per row. Rows go in
 * parents first, because a variant needs its product's id and a stock level its variant's.
 * Category ids are computed, not read back, so the shop must be new, with ids starting at 1, and
 * `categories` must be above zero when there are products.
 */
#pragma once
// A large catalogue written straight into a bench shop: categories, then products of one
// variant each with its stock level at the owner's branch (shop 1, branch 1, unit 1).
#include "core/db/Db.h"
#include "core/values/Json.h"

#include <string>

namespace mwbench {

inline void seedCatalog(mw::Db& db, int products, int categories) {
    using mw::Json;
    const std::string t = "2024-01-01 00:00:00";
    db.transaction([&] {
        for (int c = 0; c < categories; ++c) {
            db.insert("categories", Json{{"tenant_id", 1},
                                         {"name", "Category " + std::to_string(c)},
                                         {"created_at", t},
                                         {"updated_at", t}});
        }
        // The factor is prime, so names stay distinct unless `products` is a multiple of 7919.
        // With 1000 products the first numbers are 0, 919, 838. The multiplication is done in int,
        // which holds up to 271,182 products.
        for (int i = 0; i < products; ++i) {
            // Names in no particular order, so the sort has work to do.
            const std::string name = "Product " + std::to_string((i * 7919) % products);
            // Spreads products evenly: with 20 categories, i = 19 goes to category 20 and i = 20
            // back to 1.
            const auto p = db.insert("products", Json{{"tenant_id", 1},
                                                      {"category_id", 1 + i % categories},
                                                      {"name", name},
                                                      {"created_at", t},
                                                      {"updated_at", t}});
            const auto v =
                db.insert("product_variants", Json{{"product_id", p},
                                                   {"uom_id", 1},
                                                   {"sku", "SKU-" + std::to_string(i)},
                                                   {"barcode", std::to_string(4000000000000LL + i)},
                                                   {"cost_price", 1.5},
                                                   {"sale_price", 2.25},
                                                   {"created_at", t},
                                                   {"updated_at", t}});
            // Stock runs from 0 to 39, so six of every 40 products are at or below the reorder
            // level of 5.
            db.insert("stock_levels", Json{{"branch_id", 1},
                                           {"product_variant_id", v},
                                           {"quantity_on_hand", i % 40},
                                           {"reorder_level", 5},
                                           {"created_at", t},
                                           {"updated_at", t}});
        }
    });
}

}  // namespace mwbench
