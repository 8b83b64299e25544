#include "backend/catalog/CatalogRoutes.h"
#include "backend/sales/SalesRoutes.h"

#include "core/api/Route.h"

namespace mw {

// Menu option groups first, then dining tables and open bills.
void registerOptionAndTableRoutes(RouteTable& table) { registerOptionGroupRoutes(table); }

}  // namespace mw
