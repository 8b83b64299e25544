/*
 * Adds the routes for tax classes, promotions, product settings and recipes. Tax classes and
 * recipes are listed without a permission argument, while promotions ask for settings.manage even
 * to be listed. A name in braces must match the one the handler asks for: findTaxClass reads
 * "taxClass" and findPromotion reads "promotion", so renaming a placeholder here means changing
 * its handler as well.
 */
#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/pricing/PromotionController.h"
#include "backend/catalog/pricing/RecipeController.h"
#include "backend/catalog/pricing/TaxClassController.h"
#include "backend/catalog/products/ProductSettingsController.h"
#include "core/api/Route.h"

namespace mw {

// Tax rates, promotions, the product form's settings and recipes; matched in this order.
void registerPricingRoutes(RouteTable& t) {
    const std::string settings = "settings.manage";
    const std::string catalog = "catalog.manage";
    t.add("GET", "/tax-classes", TaxClassController::index);
    t.add("POST", "/tax-classes", TaxClassController::store, settings);
    t.add("PUT", "/tax-classes/{taxClass}", TaxClassController::update, settings);
    t.add("DELETE", "/tax-classes/{taxClass}", TaxClassController::destroy, settings);
    t.add("GET", "/promotions", PromotionController::index, settings);
    t.add("POST", "/promotions", PromotionController::store, settings);
    t.add("PUT", "/promotions/{promotion}", PromotionController::update, settings);
    t.add("DELETE", "/promotions/{promotion}", PromotionController::destroy, settings);
    t.add("PUT", "/products/{product}/settings", ProductSettingsController::update, catalog);
    t.add("GET", "/recipes", RecipeController::index);
    t.add("PUT", "/recipes/{product}", RecipeController::update, catalog);
}

}  // namespace mw
