/*
 * Adds nothing to the route table it is given.
 */
#include "backend/catalog/CatalogRoutes.h"

#include "core/api/Route.h"

namespace mw {

void registerReportRoutes(RouteTable&) {}

}  // namespace mw
