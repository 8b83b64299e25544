/*
 * Registers no routes: the table passed in stays unchanged.
 */
#include "backend/catalog/CatalogRoutes.h"

#include "core/api/Route.h"

namespace mw {

void registerExpenseRoutes(RouteTable&) {}

}  // namespace mw
