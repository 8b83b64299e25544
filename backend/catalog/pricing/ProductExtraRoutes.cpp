#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/pricing/ProductExtraController.h"
#include "core/api/Route.h"

namespace mw {

// Product extras and the serial numbers of sold goods; matched in this order.
void registerProductExtraRoutes(RouteTable& t) {
    // The till reads them to ask for serial numbers; whoever may write them may read them too.
    t.add("GET", "/product-extras", ProductExtraController::index,
          AnyPermission{{"pos.sell", "catalog.manage"}});
    t.add("PUT", "/products/{product}/extras", ProductExtraController::update, "catalog.manage");
    t.add("GET", "/serials/{serial}", ProductExtraController::showSerial, "pos.sell");
    t.add("POST", "/serials/{serial}/return", ProductExtraController::returnSerial, "pos.return");
}

}  // namespace mw
