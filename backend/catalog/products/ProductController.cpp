/*
 * Lists, searches, creates, edits and soft-deletes products, each shown with its variants, and in
 * the lists also with units, category and the stock figures of the caller's branch. Index and
 * found both read products, variants and stock levels as flat sets and hand them to catalogueRows,
 * which joins them in memory and moves the rows into the reply. Store and update validate with
 * productRules, write the product and its variant inside one transaction, then read the rows back
 * for the answer. Update edits only the product's lowest-id variant.
 */
#include "backend/catalog/products/ProductController.h"

#include "backend/catalog/products/CatalogRows.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/casts/CastRow.h"
#include "core/db/Db.h"
#include "core/db/DbRow.h"
#include "core/db/LikePattern.h"
#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace mw {

namespace {

// An id from the validated input as it is stored: the whole number, or null.
Json idValue(const Json& input, const char* key) {
    // An absent key and an explicit null both end as null, so leaving out the optional category or
    // unit clears it on update.
    const Json v = input.value(key, Json());
    if (v.is_null())
        return nullptr;
    const auto id = wholeNumberOf(v);
    return id ? Json(*id) : Json(nullptr);
}

// Rows named by id, read once per request and reused (a few hundred categories serve
// thousands of products).
class RowCache {
  public:
    RowCache(Db& db, std::string table) : db_(db), table_(std::move(table)) {}
    // Returns a reference into the cache. It stays valid while later ids are added, since
    // unordered_map keeps its elements in place when it grows.
    const Json& get(const Json& id) {
        if (id.is_null())
            return null_;
        const auto key = toInt(id);
        auto it = rows_.find(key);
        if (it == rows_.end()) {
            Json row = db_.find(table_, id);
            // A missing row is cached as null too, so the same dead id is not looked up again.
            it = rows_.emplace(key, row.is_null() ? Json(nullptr) : castRow(table_, std::move(row))).first;
        }
        return it->second;
    }

  private:
    Db& db_;
    std::string table_;
    std::unordered_map<std::int64_t, Json> rows_;
    // A member, so that get can return a reference to it for a null id.
    const Json null_ = nullptr;
};

// One field of rows made alike (the rows of one statement): its place is found in the first row
// and checked in every other, so reading it never searches the row's keys.
class FieldOf {
  public:
    explicit FieldOf(std::string_view key) : key_(key) {}
    const Json& operator()(const Json& row) {
        static const Json none = nullptr;
        const auto& fields = row.get_ref<const Json::object_t&>();
        // The place counts only if the key there matches. If uom_id sits at place 2, the first row
        // is searched and later rows are answered here; a row laid out differently falls through
        // to the search, which moves the place.
        if (place_ < fields.size() && fields.begin()[place_].first == key_)
            return fields.begin()[place_].second;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it->first == key_) {
                place_ = static_cast<std::size_t>(it - fields.begin());
                return it->second;
            }
        }
        return none;
    }

  private:
    std::string_view key_;
    std::size_t place_ = 0;
};

struct StockFigures {
    double onHand = 0;
    double reorder = 0;
};

// Each product with its category, its variants in id order (each with its unit) and the sums
// of its variants' stock figures; the rows are moved into the reply.
Json catalogueRows(Db& db, Json products, Json variants,
                   std::unordered_map<std::int64_t, StockFigures> stock) {
    // Variant rows by product, in id order (the query's order).
    std::unordered_map<std::int64_t, std::vector<Json*>> byProduct;
    byProduct.reserve(products.size());
    FieldOf variantProduct("product_id"), variantId("id"), variantUom("uom_id");
    FieldOf productId("id"), productCategory("category_id");
    // The pointers aim into the variants array, which this function owns and does not resize, so
    // they hold until each row is moved out.
    for (Json& v : variants.get_ref<Json::array_t&>())
        byProduct[toInt(variantProduct(v))].push_back(&v);

    RowCache categories(db, "categories");
    RowCache uoms(db, "uoms");
    Json out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    items.reserve(products.size());
    for (Json& product : products.get_ref<Json::array_t&>()) {
        // The selected rows are not needed again: each is moved into the reply.
        Json list = Json::array();
        double onHand = 0;
        double reorder = 0;
        if (auto it = byProduct.find(toInt(productId(product))); it != byProduct.end()) {
            list.get_ref<Json::array_t&>().reserve(it->second.size());
            for (Json* v : it->second) {
                // The stock is looked up by the variant's id before the row is moved out below. A
                // variant without a level adds nothing: levels of 5 and 2.5 beside one without
                // give 7.5 on hand.
                if (auto s = stock.find(toInt(variantId(*v))); s != stock.end()) {
                    onHand += s->second.onHand;
                    reorder += s->second.reorder;
                }
                (*v)["uom"] = uoms.get(variantUom(*v));
                list.push_back(std::move(*v));
            }
        }
        // The cache hands out a reference, so the assignment copies the category and the next
        // product that shares it finds it intact.
        product["category"] = categories.get(productCategory(product));
        product["variants"] = std::move(list);
        // Sums of rounded figures are rounded again so float noise (0.1 + 0.2) never shows.
        product["stock_on_hand"] = roundPlaces(3, onHand);
        product["reorder_level"] = roundPlaces(3, reorder);
        items.push_back(std::move(product));
    }
    return out;
}

Json findProduct(RequestContext& ctx) {
    const Json row = ctx.findOrFail("products", "Product", ctx.routeInt("product"));
    ctx.ensureSameTenant(row);
    return row;
}

}  // namespace

// Built anew for each request, because the category, unit and barcode rules carry the caller's
// tenant or the variant being edited. Price and code fields belong to the variant, not the product
// row. Store passes no variant id; update passes the first variant's.
Rules ProductController::productRules(RequestContext& ctx, std::optional<std::int64_t> ownVariantId) {
    const auto tenant = ctx.tenantId();
    return Rules{
        {"name", "required|string|max:255|no_control"},
        {"category_id",
         RuleList{"nullable", "integer", idOfShop(ctx.db, "categories", tenant, "category id")}},
        {"barcode",
         RuleList{"nullable", "string", "max:100", "no_control", ensureUniqueBarcode(ctx.db, ownVariantId)}},
        {"sku", "nullable|string|max:100|no_control"},
        {"uom_id", RuleList{"nullable", "integer", idOfShop(ctx.db, "uoms", tenant, "uom id")}},
        {"cost_price", "required|numeric|min:0"},
        {"sale_price", "required|numeric|min:0"},
    };
}

// With a variant id the query skips that variant: saving variant 7 with its own barcode finds
// nothing and passes, while the same barcode on variant 9 is refused. The query filters neither by
// tenant nor by is_deleted, so other shops' variants count as well.
RuleFunction ProductController::ensureUniqueBarcode(Db& db, std::optional<std::int64_t> ownVariantId) {
    return [&db, ownVariantId](const Json& value) -> std::optional<std::string> {
        const std::string barcode = asText(value);
        const Json found =
            ownVariantId
                ? db.scalar("SELECT id FROM product_variants WHERE barcode = ? AND id <> ?",
                            Json::array({barcode, *ownVariantId}))
                : db.scalar("SELECT id FROM product_variants WHERE barcode = ?", Json::array({barcode}));
        if (!found.is_null())
            return "That barcode is already used by another product.";
        return std::nullopt;
    };
}

// Does not check the tenant: callers pass an id they have just created or checked.
Json ProductController::productVariants(Db& db, const Json& productId) {
    return castRows("product_variants",
                    db.select("SELECT * FROM product_variants WHERE product_id = ? ORDER BY id",
                              Json::array({productId})));
}

namespace {

// The catalogue's rows in the reply's form: each product with its category, its variants (each
// with its unit) and its stock figures at the caller's branch. The rows are cast as they are
// read and moved into the reply.
Json catalogueRows(Db& db, Json products, Json variants, const Json& stockLevels) {
    std::unordered_map<std::int64_t, StockFigures> stock;
    for (const Json& row : stockLevels)
        stock[toInt(row["product_variant_id"])] =
            StockFigures{roundPlaces(3, toDouble(row["quantity_on_hand"])),
                         roundPlaces(3, toDouble(row["reorder_level"]))};
    return catalogueRows(db, std::move(products), std::move(variants), std::move(stock));
}

}  // namespace

Json ProductController::index(RequestContext& ctx) {
    // The mere presence of a key counts: an empty search still goes to found, which then adds no
    // condition for it.
    if (ctx.request.query.count("search") || ctx.request.query.count("limit") ||
        ctx.request.query.count("variant_ids") || ctx.request.query.count("coded"))
        return found(ctx);
    Db& db = ctx.db;
    const auto tenant = ctx.tenantId();
    // The rows are cast as they are read. Each product gets four fields below (category, variants
    // and the two stock figures) and each variant its unit: the rows are made with room for them.
    Json products = selectCast(db, "products",
                               "SELECT * FROM products WHERE tenant_id = ? AND is_deleted = 0 ORDER BY name",
                               Json::array({tenant}), 4);
    Json variants = selectCast(db, "product_variants",
                               "SELECT v.* FROM product_variants v JOIN products p ON p.id = v.product_id "
                               "WHERE p.tenant_id = ? AND p.is_deleted = 0 ORDER BY v.id",
                               Json::array({tenant}), 1);

    std::unordered_map<std::int64_t, StockFigures> stock;
    const Json branch = ctx.branchId();
    // Without a branch the map stays empty and each product shows zero stock.
    if (!branch.is_null()) {
        // All of the branch's levels are read; those of variants not in the list, such as a
        // deleted product's, are simply not looked up.
        db.eachRow(
            "SELECT product_variant_id, quantity_on_hand, reorder_level FROM stock_levels "
            "WHERE branch_id = ?",
            Json::array({branch}), [&](const DbRow& row) {
                stock[toInt(row.value(0))] = StockFigures{roundPlaces(3, toDouble(row.value(1))),
                                                          roundPlaces(3, toDouble(row.value(2)))};
            });
    }
    return Json{{"data", catalogueRows(db, std::move(products), std::move(variants), std::move(stock))}};
}

// Builds one statement from the filters present. Placeholders are filled by position, so each
// condition must append its parameters in the same order as its text: a search with a limit of 5
// gives the tenant, three patterns, then 5.
Json ProductController::found(RequestContext& ctx) {
    Db& db = ctx.db;
    const auto& query = ctx.request.query;
    const auto text = [&query](const char* key) {
        const auto it = query.find(key);
        return it == query.end() ? std::string() : it->second;
    };
    std::string sql = "SELECT * FROM products WHERE tenant_id = ? AND is_deleted = 0";
    Json params = Json::array({ctx.tenantId()});
    if (const std::string search(trimBlanks(text("search"))); !search.empty()) {
        // The name, or the SKU or barcode of any of its variants; the variants are searched once,
        // not once per product.
        const Json like = likeAnywhere(db, search);
        sql +=
            " AND (name LIKE ? OR id IN (SELECT product_id FROM product_variants WHERE sku LIKE ? OR "
            "barcode LIKE ?))";
        params.insert(params.end(), {like, like, like});
    }
    if (query.count("variant_ids")) {
        sql +=
            " AND id IN (SELECT product_id FROM product_variants WHERE id IN (SELECT value FROM "
            "json_each(?)))";
        // A blank list gives "[]", which matches no product, unlike leaving the key out, which
        // sets no condition.
        const std::optional<Json> ids = idsOfQuery(text("variant_ids"));
        if (!ids)
            throw HttpAbort(422, "The variant ids must be whole numbers.");
        // The ids travel as one JSON text such as "[3,17]" that json_each unfolds into rows, so a
        // single placeholder serves a list of any length.
        params.push_back(ids->dump());
    }
    // SQLite takes the bare barcode and sku columns from the row that holds MIN(id), so only the
    // lowest-id variant is judged. If variant 4 has no code and variant 9 has one, the product is
    // left out.
    if (booleanInput(Json(text("coded")))) {
        // Products whose first variant carries a code to print: its barcode, else its SKU.
        sql +=
            " AND id IN (SELECT product_id FROM (SELECT product_id, barcode, sku, MIN(id) FROM "
            "product_variants GROUP BY product_id) WHERE TRIM(COALESCE(barcode, '')) <> '' OR "
            "COALESCE(sku, '') <> '')";
    }
    // The order must follow the last condition and come before the limit, so that a limit keeps
    // the first names in order.
    sql += " ORDER BY name";
    if (query.count("limit")) {
        const auto limit = wholeNumberOf(Json(text("limit")));
        if (!limit || *limit < 1 || *limit > kMaxFoundProducts)
            abort(422,
                  "The limit must be a whole number from 1 to " + std::to_string(kMaxFoundProducts) + ".");
        sql += " LIMIT ?";
        params.push_back(*limit);
    }
    Json products = selectCast(db, "products", sql, params, 4);
    Json ids = Json::array();
    for (const Json& product : products)
        ids.push_back(product["id"]);
    // One text of the found ids selects both the variants and their stock levels. When nothing was
    // found it is "[]" and both queries return no rows.
    const std::string idList = ids.dump();
    Json variants =
        selectCast(db, "product_variants",
                   "SELECT * FROM product_variants WHERE product_id IN (SELECT value FROM json_each(?)) "
                   "ORDER BY id",
                   Json::array({idList}), 1);
    Json levels = Json::array();
    if (const Json branch = ctx.branchId(); !branch.is_null())
        levels = db.select(
            "SELECT product_variant_id, quantity_on_hand, reorder_level FROM stock_levels "
            "WHERE branch_id = ? AND product_variant_id IN (SELECT id FROM product_variants "
            "WHERE product_id IN (SELECT value FROM json_each(?)))",
            Json::array({branch, idList}));
    return Json{{"data", catalogueRows(db, std::move(products), std::move(variants), levels)}};
}

Json ProductController::store(RequestContext& ctx) {
    // A new product has no variant of its own, so a barcode held by any variant is refused.
    // Validation runs before the transaction, so bad input opens none.
    const Json input = ctx.validate(productRules(ctx, std::nullopt));
    const Json stamps = ctx.timestamps();
    const Json branch = ctx.branchId();
    // The product goes first because the variant needs its id, and the variant before the stock
    // level for the same reason. A failure at any step leaves none of the three behind.
    const auto productId = ctx.db.transaction([&] {
        Json product{{"tenant_id", ctx.tenantId()},
                     {"category_id", idValue(input, "category_id")},
                     {"name", input.value("name", Json())}};
        product.update(stamps);
        const auto id = ctx.db.insert("products", product);
        Json variant{{"product_id", id},
                     {"uom_id", idValue(input, "uom_id")},
                     {"barcode", input.value("barcode", Json())},
                     {"sku", input.value("sku", Json())},
                     {"cost_price", toDouble(input.value("cost_price", Json()))},
                     {"sale_price", toDouble(input.value("sale_price", Json()))}};
        variant.update(stamps);
        const auto variantId = ctx.db.insert("product_variants", variant);
        // The level starts at zero and is made only for the caller's branch; without a branch none
        // is made, and the lists then count the variant as zero.
        if (!branch.is_null()) {
            Json level{{"branch_id", branch},
                       {"product_variant_id", variantId},
                       {"quantity_on_hand", 0},
                       {"reorder_level", 0}};
            level.update(stamps);
            ctx.db.insert("stock_levels", level);
        }
        return id;
    });
    Json data = rowOnly("products", ctx.db.find("products", productId),
                        {"id", "tenant_id", "category_id", "name", "created_at", "updated_at"});
    data["variants"] = productVariants(ctx.db, productId);
    return Json{{"data", std::move(data)}};
}

Json ProductController::update(RequestContext& ctx) {
    const Json product = findProduct(ctx);
    const Json id = product["id"];
    // The lowest-id variant is the one this route edits; it is needed before validation so that
    // its own barcode does not count as taken.
    const Json first = ctx.db.scalar(
        "SELECT id FROM product_variants WHERE product_id = ? ORDER BY id LIMIT 1", Json::array({id}));
    const Json input = ctx.validate(
        productRules(ctx, first.is_null() ? std::nullopt : std::optional<std::int64_t>(toInt(first))));
    const std::string stamp = dbTimestamp(now());
    // Product and variant change together or not at all.
    ctx.db.transaction([&] {
        ctx.db.update("products", id,
                      Json{{"name", input.value("name", Json())},
                           {"category_id", idValue(input, "category_id")},
                           {"updated_at", stamp}});
        // A product without variants has only its name and category changed.
        if (!first.is_null()) {
            ctx.db.update("product_variants", first,
                          Json{{"uom_id", idValue(input, "uom_id")},
                               {"barcode", input.value("barcode", Json())},
                               {"sku", input.value("sku", Json())},
                               {"cost_price", toDouble(input.value("cost_price", Json()))},
                               {"sale_price", toDouble(input.value("sale_price", Json()))},
                               {"updated_at", stamp}});
        }
    });
    Json data = castRow("products", ctx.db.find("products", id));
    data["variants"] = productVariants(ctx.db, id);
    return Json{{"data", std::move(data)}};
}

Json ProductController::destroy(RequestContext& ctx) {
    const Json product = findProduct(ctx);
    const std::string stamp = dbTimestamp(now());
    // The barcode rule ignores is_deleted, so clearing the barcodes is what frees them, and the
    // transaction keeps that in step with the deletion. The variant rows and their SKUs stay.
    ctx.db.transaction([&] {
        ctx.db.update("products", product["id"], Json{{"is_deleted", 1}, {"updated_at", stamp}});
        // A deleted product's barcodes become free for other products at once.
        ctx.db.execute("UPDATE product_variants SET barcode = NULL, updated_at = ? WHERE product_id = ?",
                       Json::array({stamp, product["id"]}));
    });
    return Json{{"message", "Product deleted."}};
}

}  // namespace mw
