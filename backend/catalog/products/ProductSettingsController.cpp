/*
 * Saves three settings of the product named by the route: its tax class, its first variant's
 * wholesale price and that variant's reorder level in the caller's branch. The handler validates,
 * looks up and refuses first, then hands a filled struct to a helper that writes everything in one
 * transaction. A missing field does not mean the same for all three: a missing tax class clears
 * the stored one, while a missing wholesale price or reorder level leaves the stored one as it is.
 */
#include "backend/catalog/products/ProductSettingsController.h"

#include "backend/catalog/products/CatalogRows.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <string>

namespace mw {

namespace {

struct ProductSettings {
    Json productId;
    Json taxCode;  // text or null
    // Null when the product has no variant; then the tax class is all that gets written.
    Json firstVariant;
    // Tells a wholesale price sent as null, which clears the stored one, from one not sent at all,
    // which leaves it.
    bool setWholesale = false;
    Json wholesalePrice;
    Json reorderLevel;  // number or null (null leaves the stock row alone)
    Json branchId;
};

void saveProductSettings(Db& db, const ProductSettings& s) {
    const std::string stamp = dbTimestamp(now());
    db.transaction([&] {
        db.update("products", s.productId, Json{{"tax_class", s.taxCode}, {"updated_at", stamp}});
        if (s.firstVariant.is_null())
            return;
        if (s.setWholesale) {
            db.update("product_variants", s.firstVariant,
                      Json{{"wholesale_price", s.wholesalePrice}, {"updated_at", stamp}});
        }
        if (s.reorderLevel.is_null())
            return;
        const Json level =
            db.scalar("SELECT id FROM stock_levels WHERE branch_id = ? AND product_variant_id = ?",
                      Json::array({s.branchId, s.firstVariant}));
        // The branch may have no stock row for this variant yet. One is then made with nothing on
        // hand, so that the level has a row to live in.
        if (!level.is_null()) {
            db.update("stock_levels", level, Json{{"reorder_level", s.reorderLevel}, {"updated_at", stamp}});
        } else {
            db.insert("stock_levels", Json{{"branch_id", s.branchId},
                                           {"product_variant_id", s.firstVariant},
                                           {"quantity_on_hand", 0},
                                           {"reorder_level", s.reorderLevel},
                                           {"created_at", stamp},
                                           {"updated_at", stamp}});
        }
    });
}

}  // namespace

Json ProductSettingsController::update(RequestContext& ctx) {
    const Json product = productOfRoute(ctx);
    const Json input = ctx.validate(Rules{
        {"tax_class", "nullable|string|max:40"},
        {"reorder_level", "nullable|numeric|min:0"},
        {"wholesale_price", "nullable|numeric|min:0"},
    });

    // Null, missing and empty text all end as an empty code, which skips the lookup below and is
    // stored as null.
    const Json given = input.value("tax_class", Json());
    const std::string code = given.is_string() ? given.get<std::string>() : std::string();
    if (!code.empty() &&
        ctx.db
            .selectOne("SELECT id FROM tax_classes WHERE tenant_id = ? AND code = ? AND is_deleted = 0",
                       Json::array({ctx.tenantId(), code}))
            .is_null()) {
        abort(422, "Unknown tax rate.");
    }

    ProductSettings s;
    s.productId = product["id"];
    s.taxCode = code.empty() ? Json(nullptr) : Json(code);
    // The variant with the lowest id counts as the first.
    s.firstVariant = ctx.db.scalar("SELECT id FROM product_variants WHERE product_id = ? ORDER BY id LIMIT 1",
                                   Json::array({product["id"]}));
    s.setWholesale = input.contains("wholesale_price");
    const Json wholesale = input.value("wholesale_price", Json());
    s.wholesalePrice = wholesale.is_null() ? Json(nullptr) : Json(toDouble(wholesale));
    const Json reorder = input.value("reorder_level", Json());
    s.reorderLevel = reorder.is_null() ? Json(nullptr) : Json(toDouble(reorder));
    s.branchId = ctx.branchId();
    // Stock levels belong to a branch; refuse before anything is written rather than let the
    // database turn the whole save down.
    if (!s.firstVariant.is_null() && !s.reorderLevel.is_null() && s.branchId.is_null()) {
        const std::string message = "Your user has no branch, so a reorder level cannot be saved.";
        throw HttpAbort(422, message, Json{{"reorder_level", Json::array({message})}});
    }
    saveProductSettings(ctx.db, s);
    return Json{{"message", "Saved."}};
}

}  // namespace mw
