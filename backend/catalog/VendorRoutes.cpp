/*
 * Leaves the given route table as it is, with no routes added.
 */
#include "backend/catalog/CatalogRoutes.h"

#include "core/api/Route.h"

namespace mw {

void registerVendorRoutes(RouteTable&) {}

}  // namespace mw
