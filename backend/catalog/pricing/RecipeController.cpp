/*
 * Reads and replaces the ingredient lists of products. An update checks every line and adds up
 * repeated ingredients in memory first, then deletes the product's old lines and inserts the new
 * ones in one transaction. Both handlers answer with the recipes of the whole shop through
 * recipesJson, so a client can replace all it holds after a save.
 */
#include "backend/catalog/pricing/RecipeController.h"

#include "backend/catalog/products/CatalogRows.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"

#include <utility>
#include <vector>

namespace mw {

namespace {

// Every recipe of the shop: product id (as text) -> its lines, by ingredient name.
Json recipesJson(RequestContext& ctx) {
    Json out = Json::object();
    for (const Json& row :
         ctx.db.select("SELECT r.product_id AS product_id, r.ingredient_variant_id AS variant_id, r.quantity "
                       "AS quantity, "
                       "p.name AS name FROM recipes r JOIN products pr ON pr.id = r.product_id "
                       "JOIN product_variants v ON v.id = r.ingredient_variant_id JOIN products p ON p.id = "
                       "v.product_id "
                       "WHERE pr.tenant_id = ? ORDER BY r.product_id, p.name",
                       Json::array({ctx.tenantId()}))) {
        // The first line of a product creates its key with a null value, which push_back turns
        // into an array. A product without recipe lines therefore has no key, and a shop without
        // recipes gives an empty object.
        out[asText(row["product_id"])].push_back(Json{{"variant_id", row["variant_id"]},
                                                      {"name", row["name"]},
                                                      {"quantity", toDouble(row["quantity"])}});
    }
    return out;
}

}  // namespace

Json RecipeController::index(RequestContext& ctx) {
    return Json{{"data", recipesJson(ctx)}};
}

Json RecipeController::update(RequestContext& ctx) {
    const Json product = productOfRoute(ctx);
    const Json input = ctx.validate(Rules{
        {"ingredients", "nullable|array"},
        {"ingredients.*.variant_id", "required|integer"},
        {"ingredients.*.quantity", "required|numeric|min:0.001"},
    });
    const Json ownVariant =
        ctx.db.scalar("SELECT id FROM product_variants WHERE product_id = ? ORDER BY id LIMIT 1",
                      Json::array({product["id"]}));

    // Lines naming the same ingredient are added up, in the order each first appears.
    std::vector<std::pair<std::int64_t, double>> totals;
    const Json lines = input.value("ingredients", Json());
    // A missing or null list leaves totals empty, just as an empty array does, and the transaction
    // below then removes the product's recipe.
    if (lines.is_array()) {
        for (const Json& line : lines) {
            const auto variantId = wholeNumberOf(line["variant_id"]).value_or(0);
            const Json found = ctx.db.scalar(
                "SELECT pv.id FROM product_variants pv JOIN products p ON p.id = pv.product_id "
                "WHERE pv.id = ? AND p.tenant_id = ?",
                Json::array({variantId, ctx.tenantId()}));
            // The query joins through products to compare the tenant, so a variant of another shop
            // counts as unknown. Aborting here leaves the stored recipe as it was, because nothing
            // has been deleted yet.
            if (found.is_null())
                abort(422, "Unknown ingredient.");
            if (!ownVariant.is_null() && toInt(ownVariant) == variantId) {
                abort(422, "An item cannot be an ingredient of itself.");
            }
            const double quantity = toDouble(line["quantity"]);
            // A plain search keeps first-seen order: lines of variant 7 with 0.5, variant 9 with 1
            // and variant 7 with 0.25 become 7 with 0.75, then 9 with 1.
            auto it = totals.begin();
            while (it != totals.end() && it->first != variantId)
                ++it;
            if (it == totals.end()) {
                totals.emplace_back(variantId, quantity);
            } else {
                it->second += quantity;
            }
        }
    }

    // Deleting and inserting belong together: if an insert fails, the rollback brings the former
    // lines back instead of leaving a partial recipe.
    ctx.db.transaction([&] {
        ctx.db.execute("DELETE FROM recipes WHERE product_id = ?", Json::array({product["id"]}));
        for (const auto& [variantId, quantity] : totals) {
            ctx.db.execute(
                "INSERT INTO recipes (product_id, ingredient_variant_id, quantity) VALUES (?, ?, ?)",
                Json::array({product["id"], variantId, quantity}));
        }
    });
    return Json{{"data", recipesJson(ctx)}};
}

}  // namespace mw
