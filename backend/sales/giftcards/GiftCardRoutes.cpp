/*
 * Connects the gift-card paths to GiftCardController's static methods. Listing, issuing and
 * looking up are registered with "pos.sell", but deactivating a card with "catalog.manage".
 */
#include "backend/sales/SalesRoutes.h"
#include "backend/sales/giftcards/GiftCardController.h"

#include "core/api/Route.h"

namespace mw {

void registerGiftCardRoutes(RouteTable& table) {
    const std::string sell = "pos.sell";
    table.add("GET", "/gift-cards", GiftCardController::index, sell);
    table.add("POST", "/gift-cards", GiftCardController::store, sell);
    table.add("GET", "/gift-cards/lookup/{code}", GiftCardController::lookup, sell);
    table.add("POST", "/gift-cards/{card}/deactivate", GiftCardController::deactivate, "catalog.manage");
}

}  // namespace mw
