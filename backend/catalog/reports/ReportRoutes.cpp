/*
 * Binds the GET paths of the back office's figures to the static methods that answer them, handing
 * the table one permission name for the range reports and the activity log alike.
 */
#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/reports/ReportController.h"
#include "core/api/Route.h"

namespace mw {

// The dashboard, the range reports and the activity log; matched in this order.
void registerReportRoutes(RouteTable& t) {
    const std::string perm = "reports.view";
    // Added without a permission name, unlike the routes below.
    t.add("GET", "/dashboard", ReportController::dashboard);
    t.add("GET", "/reports/sales", ReportController::sales, perm);
    t.add("GET", "/reports/purchases", ReportController::purchases, perm);
    t.add("GET", "/reports/stock", ReportController::stock, perm);
    t.add("GET", "/reports/profit", ReportController::profit, perm);
    t.add("GET", "/reports/cashiers", ReportController::cashiers, perm);
    t.add("GET", "/reports/payments", ReportController::payments, perm);
    t.add("GET", "/audit", ReportController::audit, perm);
}

}  // namespace mw
