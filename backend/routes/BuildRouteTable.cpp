/*
 * Builds the route table by handing one empty table to each registration function in turn, then
 * returning it. Routes are matched in the order they are added, so moving a call can change which
 * route answers a request that two of them match.
 */
#include "backend/routes/BuildRouteTable.h"

#include "backend/catalog/CatalogRoutes.h"
#include "backend/sales/SalesRoutes.h"
#include "core/api/CoreRoutes.h"

namespace mw {

RouteTable buildRouteTable() {
    RouteTable table;
    registerAuthRoutes(table);
    registerCatalogRoutes(table);
    registerPurchaseOrderRoutes(table);
    registerCustomerRoutes(table);
    registerUserRoleRoutes(table);
    registerShiftRoutes(table);
    registerSaleRoutes(table);
    registerReportRoutes(table);
    registerSettingsRoutes(table);
    registerShopProfileRoutes(table);
    registerOptionAndTableRoutes(table);
    registerExpenseRoutes(table);
    registerStockAlertRoutes(table);
    registerPricingRoutes(table);
    registerMediaRoutes(table);
    registerGiftCardRoutes(table);
    registerProductExtraRoutes(table);
    registerSupplierAccountRoutes(table);
    registerVendorRoutes(table);
    return table;
}

}  // namespace mw
