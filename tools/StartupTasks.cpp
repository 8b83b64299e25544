#include "tools/StartupTasks.h"

namespace mw {

void runToolStartupTasks(const std::string&, const std::string&) {}

}  // namespace mw
