/*
 * Builds the paths of the database, backups, pending restore and temporary folder as plain texts
 * below a data folder; it neither looks at the disk nor creates anything there.
 */
#include "core/db/DataPaths.h"

namespace mw {

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

std::string databasePathOf(const std::string& dataFolder) {
    return joinPath(dataFolder, "database.sqlite");
}

std::string backupsDirOf(const std::string& dataFolder) {
    return joinPath(dataFolder, "backups");
}

std::string restorePendingPathOf(const std::string& dataFolder) {
    return joinPath(dataFolder, "restore.pending");
}

std::string tmpDirOf(const std::string& dataFolder) {
    return joinPath(dataFolder, "tmp");
}

}  // namespace mw
