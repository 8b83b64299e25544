/*
 * Binds the staff and role URLs to their controller methods, each with the permission its caller
 * needs.
 */
#include "core/api/CoreRoutes.h"

#include "core/api/Route.h"
#include "core/api/auth/RoleController.h"
#include "core/api/auth/UserController.h"

namespace mw {

// Staff and roles, all under "users.manage"; matched in this order.
void registerUserRoleRoutes(RouteTable& t) {
    // Under the rule in permits, "users.create" alone meets this name for POST, "users.edit" for
    // PUT and "users.delete" for DELETE.
    const std::string perm = "users.manage";
    t.add("GET", "/roles/matrix", RoleController::matrix, perm);
    t.add("POST", "/roles/starters", RoleController::addStarters, perm);
    t.add("GET", "/roles/{role}/limits", RoleController::showLimits, perm);
    t.add("PUT", "/roles/{role}/limits", RoleController::updateLimits, perm);
    t.add("GET", "/users", UserController::index, perm);
    t.add("POST", "/users", UserController::store, perm);
    t.add("PUT", "/users/{user}", UserController::update, perm);
    t.add("DELETE", "/users/{user}", UserController::destroy, perm);
    t.add("GET", "/roles", RoleController::index, perm);
    // No GET on "/roles/{role}" exists here; one added later must come after this line, or it
    // would take "permissions" for a role id.
    t.add("GET", "/roles/permissions", RoleController::permissions, perm);
    t.add("POST", "/roles", RoleController::store, perm);
    t.add("PUT", "/roles/{role}", RoleController::update, perm);
    t.add("DELETE", "/roles/{role}", RoleController::destroy, perm);
}

}  // namespace mw
