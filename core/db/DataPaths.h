#pragma once
// Where things live in the data folder. Paths are plain texts joined with "/".
#include <string>

namespace mw {

// folder + "/" + name, with no other normalisation.
std::string joinPath(const std::string& folder, const std::string& name);

std::string databasePathOf(const std::string& dataFolder);        // "database.sqlite"
std::string backupsDirOf(const std::string& dataFolder);          // "backups"
std::string restorePendingPathOf(const std::string& dataFolder);  // "restore.pending"
std::string tmpDirOf(const std::string& dataFolder);              // "tmp"

}  // namespace mw
