/*
 * Passes each request to the shared helpers for named rows, fixing the table to "uoms"; update and
 * destroy also pass the id taken from the route.
 */
#include "backend/catalog/products/UomController.h"

#include "backend/catalog/products/CatalogRows.h"
#include "core/api/RequestContext.h"

namespace mw {

Json UomController::index(RequestContext& ctx) {
    return listNamedRows(ctx, "uoms");
}

Json UomController::store(RequestContext& ctx) {
    return createNamedRow(ctx, "uoms");
}

Json UomController::update(RequestContext& ctx) {
    return updateNamedRow(ctx, "uoms", "Uom", ctx.routeInt("uom"));
}

// Variants keep their uom_id.
Json UomController::destroy(RequestContext& ctx) {
    return softDeleteRow(ctx, "uoms", "Uom", ctx.routeInt("uom"), "Unit deleted.");
}

}  // namespace mw
