/*
 * Fills the route table with the product, category, uom, supplier and stock endpoints by tying
 * each method and path to a controller function. Registration only stores the bindings; the
 * controllers do the work when a request matches.
 */
#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/products/CategoryController.h"
#include "backend/catalog/products/ProductController.h"
#include "backend/catalog/products/StockController.h"
#include "backend/catalog/products/UomController.h"
#include "backend/catalog/purchasing/SupplierController.h"
#include "core/api/Route.h"

namespace mw {

// The lists first (any signed-in user), then the changes under "catalog.manage"; matched in
// this order.
void registerCatalogRoutes(RouteTable& t) {
    // One string serves all the guarded routes, so changing it moves them together to another
    // permission.
    const std::string perm = "catalog.manage";
    t.add("GET", "/products", ProductController::index);
    t.add("GET", "/categories", CategoryController::index);
    t.add("GET", "/uoms", UomController::index);
    t.add("GET", "/suppliers", SupplierController::index);
    t.add("GET", "/stock/variants", StockController::ofVariants);
    t.add("POST", "/products", ProductController::store, perm);
    // The name in braces labels the part of the path that holds the id; a controller that reads it
    // by name must use the same word.
    t.add("PUT", "/products/{product}", ProductController::update, perm);
    t.add("DELETE", "/products/{product}", ProductController::destroy, perm);
    t.add("POST", "/categories", CategoryController::store, perm);
    t.add("PUT", "/categories/{category}", CategoryController::update, perm);
    t.add("DELETE", "/categories/{category}", CategoryController::destroy, perm);
    t.add("POST", "/uoms", UomController::store, perm);
    t.add("PUT", "/uoms/{uom}", UomController::update, perm);
    t.add("DELETE", "/uoms/{uom}", UomController::destroy, perm);
    t.add("POST", "/suppliers", SupplierController::store, perm);
    t.add("PUT", "/suppliers/{supplier}", SupplierController::update, perm);
    t.add("DELETE", "/suppliers/{supplier}", SupplierController::destroy, perm);
    t.add("POST", "/stock/adjust", StockController::adjust, perm);
    // This read passes the permission too, unlike the five lists at the top.
    t.add("GET", "/stock/low", StockController::low, perm);
}

}  // namespace mw
