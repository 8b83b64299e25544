/*
 * Defines the shift registration step that buildRouteTable calls; it adds no routes.
 */
#include "backend/sales/SalesRoutes.h"

#include "core/api/Route.h"

namespace mw {

void registerShiftRoutes(RouteTable&) {}

}  // namespace mw
