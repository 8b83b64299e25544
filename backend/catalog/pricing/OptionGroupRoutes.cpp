/*
 * Fills the route table for modifier groups, pairing each method and path with a static
 * ModifierGroupController handler. The two GET routes are added without a permission argument, the
 * four writing routes with catalog.manage; names in braces are path parameters.
 */
#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/pricing/ModifierGroupController.h"
#include "core/api/Route.h"

namespace mw {

// Menu option groups and their links to products; matched in this order.
void registerOptionGroupRoutes(RouteTable& t) {
    const std::string perm = "catalog.manage";
    t.add("GET", "/modifier-groups", ModifierGroupController::index);
    t.add("POST", "/modifier-groups", ModifierGroupController::store, perm);
    t.add("PUT", "/modifier-groups/{group}", ModifierGroupController::update, perm);
    t.add("DELETE", "/modifier-groups/{group}", ModifierGroupController::destroy, perm);
    t.add("GET", "/product-modifiers", ModifierGroupController::productLinks);
    t.add("PUT", "/products/{product}/modifier-groups", ModifierGroupController::setProductGroups, perm);
}

}  // namespace mw
