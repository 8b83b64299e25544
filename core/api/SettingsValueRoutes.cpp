/*
 * Leaves the route table it is given unchanged: no routes are added.
 */
#include "core/api/CoreRoutes.h"

#include "core/api/Route.h"

namespace mw {

void registerSettingsValueRoutes(RouteTable&) {}

}  // namespace mw
