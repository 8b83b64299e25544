#pragma once
// Route registrations of the back office's controllers.

namespace mw {

class RouteTable;

void registerCatalogRoutes(RouteTable& table);
void registerPurchaseOrderRoutes(RouteTable& table);
void registerReportRoutes(RouteTable& table);
void registerExpenseRoutes(RouteTable& table);
void registerStockAlertRoutes(RouteTable& table);
void registerPricingRoutes(RouteTable& table);
void registerMediaRoutes(RouteTable& table);
void registerProductExtraRoutes(RouteTable& table);
void registerSupplierAccountRoutes(RouteTable& table);
void registerVendorRoutes(RouteTable& table);
// The six menu-option routes that open the option-and-table registration.
void registerOptionGroupRoutes(RouteTable& table);

}  // namespace mw
