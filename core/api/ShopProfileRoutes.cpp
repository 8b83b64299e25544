#include "core/api/CoreRoutes.h"

#include "core/api/Route.h"

namespace mw {

// Shop profile, app settings, custom fields and their values.
void registerShopProfileRoutes(RouteTable&) {}

}  // namespace mw
