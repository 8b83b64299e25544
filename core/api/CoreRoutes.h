#pragma once
// Route registrations of the core controllers.

namespace mw {

class RouteTable;

void registerAuthRoutes(RouteTable& table);
void registerUserRoleRoutes(RouteTable& table);
void registerSettingsRoutes(RouteTable& table);
void registerShopProfileRoutes(RouteTable& table);

// The two halves of registerSettingsRoutes: GET/PUT "/settings", then the backup routes.
void registerSettingsValueRoutes(RouteTable& table);
void registerBackupRoutes(RouteTable& table);

}  // namespace mw
