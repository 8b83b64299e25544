#pragma once
// Route registrations of the core controllers.

namespace mw {

class RouteTable;

void registerAuthRoutes(RouteTable& table);
void registerUserRoleRoutes(RouteTable& table);
void registerSettingsRoutes(RouteTable& table);
void registerShopProfileRoutes(RouteTable& table);

}  // namespace mw
