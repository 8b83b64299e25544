/*
 * Adds the option group, dining table and open bill endpoints to the route table, tying each path
 * and method to its handler and, where one is given, to a permission.
 */
#include "backend/catalog/CatalogRoutes.h"
#include "backend/sales/SalesRoutes.h"
#include "backend/sales/tables/DiningTableController.h"
#include "backend/sales/tables/OpenTabController.h"

#include "core/api/Route.h"

namespace mw {

// Menu option groups first, then dining tables and open bills; matched in this order.
void registerOptionAndTableRoutes(RouteTable& table) {
    registerOptionGroupRoutes(table);

    // Guards changes to the tables; the listing above them in the table is added without a
    // permission.
    const std::string manage = "catalog.manage";
    table.add("GET", "/dining-tables", DiningTableController::index);
    table.add("POST", "/dining-tables", DiningTableController::store, manage);
    table.add("PUT", "/dining-tables/{table}", DiningTableController::update, manage);
    table.add("DELETE", "/dining-tables/{table}", DiningTableController::destroy, manage);

    const std::string sell = "pos.sell";
    // The name in {tab} must stay as it is, because the handlers read the id with routeInt("tab").
    table.add("GET", "/tabs", OpenTabController::index, sell);
    table.add("POST", "/tabs", OpenTabController::store, sell);
    table.add("GET", "/tabs/{tab}", OpenTabController::show, sell);
    table.add("PUT", "/tabs/{tab}", OpenTabController::update, sell);
    table.add("DELETE", "/tabs/{tab}", OpenTabController::destroy, sell);
    table.add("POST", "/tabs/{tab}/send", OpenTabController::sendToKitchen, sell);
}

}  // namespace mw
