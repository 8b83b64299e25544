#include "backend/catalog/CatalogRoutes.h"

#include "core/api/Route.h"

namespace mw {

void registerCatalogRoutes(RouteTable&) {}

}  // namespace mw
