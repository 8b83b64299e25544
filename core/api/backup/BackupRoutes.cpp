/*
 * Ties the three backup calls to BackupController's handlers, all behind one permission; the
 * restore path carries the backup's name as a parameter.
 */
#include "core/api/CoreRoutes.h"
#include "core/api/Route.h"
#include "core/api/backup/BackupController.h"

namespace mw {

void registerBackupRoutes(RouteTable& table) {
    table.add("GET", "/backups", BackupController::index, "settings.manage");
    table.add("POST", "/backups", BackupController::store, "settings.manage");
    table.add("POST", "/backups/{name}/restore", BackupController::restore, "settings.manage");
}

}  // namespace mw
