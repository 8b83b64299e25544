/*
 * Registers the expiry report under the reporting permission and the reorder list under the
 * purchasing one, both plain GET reads.
 */
#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/purchasing/StockAlertController.h"
#include "core/api/Route.h"

namespace mw {

void registerStockAlertRoutes(RouteTable& t) {
    t.add("GET", "/reports/expiry", StockAlertController::expiry, "reports.view");
    t.add("GET", "/stock/reorder", StockAlertController::reorder, "purchasing.manage");
}

}  // namespace mw
