#include "core/api/CoreRoutes.h"

#include "core/api/Route.h"
#include "core/api/settings/SettingController.h"

namespace mw {

// The shop's tenants row, beside the backup routes.
void registerSettingsValueRoutes(RouteTable& t) {
    t.add("GET", "/settings", SettingController::show, "settings.manage");
    t.add("PUT", "/settings", SettingController::update, "settings.manage");
}

}  // namespace mw
