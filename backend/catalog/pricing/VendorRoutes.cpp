/*
 * Registers the vendor list, its three changing routes and the sales report in the route table.
 * Listing names no permission, each change asks for catalog.manage and the report for
 * reports.view.
 */
#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/pricing/VendorController.h"
#include "core/api/Route.h"

namespace mw {

// Vendors and the vendor report; matched in this order.
void registerVendorRoutes(RouteTable& t) {
    const std::string perm = "catalog.manage";
    t.add("GET", "/vendors", VendorController::index);
    t.add("POST", "/vendors", VendorController::store, perm);
    t.add("PUT", "/vendors/{vendor}", VendorController::update, perm);
    t.add("DELETE", "/vendors/{vendor}", VendorController::destroy, perm);
    t.add("GET", "/reports/vendors", VendorController::report, "reports.view");
}

}  // namespace mw
