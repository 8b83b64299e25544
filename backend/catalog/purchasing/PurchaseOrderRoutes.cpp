/*
 * Adds the purchase order endpoints to the route table: list, create, show one and receive its
 * goods. All four carry the same permission, so whoever may list orders may also receive them.
 */
#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/purchasing/PurchaseOrderController.h"
#include "core/api/Route.h"

namespace mw {

void registerPurchaseOrderRoutes(RouteTable& t) {
    const std::string perm = "purchasing.manage";
    t.add("GET", "/purchase-orders", PurchaseOrderController::index, perm);
    t.add("POST", "/purchase-orders", PurchaseOrderController::store, perm);
    t.add("GET", "/purchase-orders/{purchaseOrder}", PurchaseOrderController::show, perm);
    t.add("POST", "/purchase-orders/{purchaseOrder}/receive", PurchaseOrderController::receive, perm);
}

}  // namespace mw
