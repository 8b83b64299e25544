#pragma once
// Route registrations of the till's controllers.

namespace mw {

class RouteTable;

void registerCustomerRoutes(RouteTable& table);
void registerShiftRoutes(RouteTable& table);
void registerSaleRoutes(RouteTable& table);
void registerOptionAndTableRoutes(RouteTable& table);
void registerGiftCardRoutes(RouteTable& table);

}  // namespace mw
