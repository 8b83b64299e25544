/*
 * Clears backup leftovers on every call, then runs the backup start-up tasks on the database only
 * when needed.
 */
#include "tools/StartupTasks.h"

#include "core/db/backup/BackupService.h"
#include "core/db/DataPaths.h"

namespace mw {

void runToolStartupTasks(const std::string& dataFolder, const std::string& key) {
    const BackupService backups(dataFolder);
    backups.removeLeftovers();
    if (backups.startupTasksNeeded())
        backups.runStartupTasks(key, databasePathOf(dataFolder));
}

}  // namespace mw
