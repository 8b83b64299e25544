/*
 * Connects the till and sales paths to SaleController. The routes carry pos.sell, except the one
 * that stores a return, which carries pos.return.
 */
#include "backend/sales/SalesRoutes.h"

#include "backend/sales/sales/SaleController.h"
#include "core/api/Route.h"

namespace mw {

void registerSaleRoutes(RouteTable& t) {
    const std::string sell = "pos.sell";
    t.add("GET", "/pos/config", SaleController::posConfig, sell);
    t.add("GET", "/pos/customers", SaleController::customerSearch, sell);
    t.add("GET", "/sales/{sale}/receipt", SaleController::receipt, sell);
    t.add("GET", "/sales", SaleController::index, sell);
    t.add("POST", "/sales", SaleController::store, sell);
    t.add("POST", "/sales/preview", SaleController::preview, sell);
    t.add("GET", "/sales/{sale}", SaleController::show, sell);
    // storeSaleReturn reads this path part by the name "sale", so renaming it here means changing
    // it there.
    t.add("POST", "/sales/{sale}/returns", SaleController::storeReturn, "pos.return");
}

}  // namespace mw
