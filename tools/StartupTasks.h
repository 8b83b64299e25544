#pragma once
#include <string>

namespace mw {

// The start-up work that must run before the database opens (backup tasks join here).
void runToolStartupTasks(const std::string& dataFolder, const std::string& key);

}  // namespace mw
