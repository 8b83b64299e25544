#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/reports/ExpenseController.h"
#include "core/api/Route.h"

namespace mw {

// Expenses and the profit and loss statement; matched in this order.
void registerExpenseRoutes(RouteTable& t) {
    const std::string perm = "expenses.manage";
    t.add("GET", "/expenses", ExpenseController::index, "reports.view");
    t.add("POST", "/expenses", ExpenseController::store, perm);
    t.add("PUT", "/expenses/{expense}", ExpenseController::update, perm);
    t.add("DELETE", "/expenses/{expense}", ExpenseController::destroy, perm);
    t.add("GET", "/reports/pnl", ExpenseController::profitAndLoss, "reports.view");
}

}  // namespace mw
