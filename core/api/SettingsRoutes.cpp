#include "core/api/CoreRoutes.h"

#include "core/api/Route.h"

namespace mw {

// "/settings" and the backup routes.
void registerSettingsRoutes(RouteTable&) {}

}  // namespace mw
