#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/pricing/ProductExtraController.h"
#include "core/api/Route.h"

namespace mw {

// Product extras and the serial numbers of sold goods; matched in this order.
void registerProductExtraRoutes(RouteTable& t) {
    t.add("GET", "/product-extras", ProductExtraController::index, "pos.sell");
    t.add("PUT", "/products/{product}/extras", ProductExtraController::update, "catalog.manage");
    t.add("GET", "/serials/{serial}", ProductExtraController::showSerial, "pos.sell");
    t.add("POST", "/serials/{serial}/return", ProductExtraController::returnSerial, "pos.return");
}

}  // namespace mw
