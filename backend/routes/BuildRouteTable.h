#pragma once
#include "core/api/Route.h"

namespace mw {

// Every controller's routes, in the fixed order in which they are matched.
RouteTable buildRouteTable();

}  // namespace mw
