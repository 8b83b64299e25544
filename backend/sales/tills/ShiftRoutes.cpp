/*
 * Binds the till paths to ShiftController's handlers: the list of everyone's shifts goes under
 * reports.view, the user's own till under pos.sell.
 */
#include "backend/sales/SalesRoutes.h"

#include "backend/sales/tills/ShiftController.h"
#include "core/api/Route.h"

namespace mw {

void registerShiftRoutes(RouteTable& t) {
    t.add("GET", "/reports/shifts", ShiftController::index, "reports.view");
    t.add("GET", "/shifts/current", ShiftController::current, "pos.sell");
    t.add("POST", "/shifts/open", ShiftController::open, "pos.sell");
    t.add("POST", "/shifts/cash-movement", ShiftController::cashMovement, "pos.sell");
    t.add("POST", "/shifts/close", ShiftController::close, "pos.sell");
}

}  // namespace mw
