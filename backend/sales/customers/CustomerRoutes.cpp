/*
 * Adds the customer endpoints to the route table, all behind the one permission
 * "customers.manage". The {customer} placeholder must keep its name, because the controller reads
 * the id with routeInt("customer").
 */
#include "backend/sales/SalesRoutes.h"
#include "backend/sales/customers/CustomerController.h"

#include "core/api/Route.h"

namespace mw {

void registerCustomerRoutes(RouteTable& table) {
    const std::string perm = "customers.manage";
    table.add("GET", "/customers", CustomerController::index, perm);
    table.add("POST", "/customers", CustomerController::store, perm);
    table.add("PUT", "/customers/{customer}", CustomerController::update, perm);
    table.add("DELETE", "/customers/{customer}", CustomerController::destroy, perm);
    table.add("GET", "/customers/{customer}/ledger", CustomerController::ledger, perm);
    table.add("POST", "/customers/{customer}/payments", CustomerController::recordPayment, perm);
}

}  // namespace mw
