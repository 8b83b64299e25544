/*
 * Maps the supplier ledger endpoints to the static handlers of SupplierAccountController; whatever
 * sits under /supplier-accounts asks for the purchasing permission held in perm.
 */
#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/purchasing/SupplierAccountController.h"
#include "core/api/Route.h"

namespace mw {

void registerSupplierAccountRoutes(RouteTable& t) {
    const std::string perm = "purchasing.manage";
    t.add("GET", "/supplier-accounts", SupplierAccountController::index, perm);
    t.add("GET", "/supplier-accounts/{supplier}", SupplierAccountController::show, perm);
    t.add("PUT", "/supplier-accounts/{supplier}/meta", SupplierAccountController::updateMeta, perm);
    t.add("POST", "/supplier-accounts/{supplier}/payments", SupplierAccountController::storePayment, perm);
    t.add("POST", "/supplier-accounts/{supplier}/credits", SupplierAccountController::storeCredit, perm);
    // Asks for reports.view instead, so someone who reads reports needs no purchasing rights to
    // open it.
    t.add("GET", "/reports/payables", SupplierAccountController::payables, "reports.view");
}

}  // namespace mw
