#include "core/api/CoreRoutes.h"

#include "core/api/Route.h"

namespace mw {

// "/settings" first, then the backups.
void registerSettingsRoutes(RouteTable& table) {
    registerSettingsValueRoutes(table);
    registerBackupRoutes(table);
}

}  // namespace mw
