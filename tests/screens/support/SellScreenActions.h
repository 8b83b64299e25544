#pragma once
// Acting on the sell screen as a cashier would, and the cart lines tests build by hand.
#include "app/records/CartLine.h"

namespace mw {
class SellScreen;
}

namespace mwtest {

// Clicks the product tile of that name in the grid (scrolled into view first). False when the
// grid shows no such product.
bool tapProduct(mw::SellScreen& screen, const char* name);

// Waits until the price check of the cart as it stands now has answered and what it starts has
// run (the figures, the rows it shows); false when it has not within ms.
bool waitForPreview(mw::SellScreen& screen, int ms = 5000);

// A cart line of one variant (id 1) with its price, quantity and line discount.
mw::CartLine cartLine(const char* name, double price, double quantity, double discount = 0);

}  // namespace mwtest
