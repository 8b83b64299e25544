/*
 * Registers no routes: the table passed in is left unchanged.
 */
#include "core/api/CoreRoutes.h"

#include "core/api/Route.h"

namespace mw {

void registerBackupRoutes(RouteTable&) {}

}  // namespace mw
