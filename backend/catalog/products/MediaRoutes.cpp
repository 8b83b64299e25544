#include "backend/catalog/CatalogRoutes.h"

#include "backend/catalog/products/MediaController.h"
#include "core/api/Route.h"

namespace mw {

// Reading pictures needs only a signed-in user; changing one checks its kind's permission
// inside the handler.
void registerMediaRoutes(RouteTable& t) {
    t.add("GET", "/media/{entity}", MediaController::index);
    t.add("GET", "/media/{entity}/{id}", MediaController::show);
    t.add("PUT", "/media/{entity}/{id}", MediaController::update);
    t.add("DELETE", "/media/{entity}/{id}", MediaController::destroy);
}

}  // namespace mw
