#include "backend/catalog/products/CategoryController.h"

#include "backend/catalog/products/CatalogRows.h"
#include "core/api/RequestContext.h"

namespace mw {

Json CategoryController::index(RequestContext& ctx) {
    return listNamedRows(ctx, "categories");
}

Json CategoryController::store(RequestContext& ctx) {
    return createNamedRow(ctx, "categories");
}

Json CategoryController::update(RequestContext& ctx) {
    return updateNamedRow(ctx, "categories", "Category", ctx.routeInt("category"));
}

// Products keep their category_id: the snapshot still shows a deleted category inside them.
Json CategoryController::destroy(RequestContext& ctx) {
    return softDeleteRow(ctx, "categories", "Category", ctx.routeInt("category"), "Category deleted.");
}

}  // namespace mw
