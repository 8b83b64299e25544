/*
 * Stores a factory for each of two screens in ScreenRegistry under the names "Checkout" and
 * "Customers"; nothing is built until a factory runs, and each run makes a new screen.
 */
#include "screens/checkout/CheckoutScreens.h"

#include "app/frame/ScreenRegistry.h"
#include "screens/checkout/cart/CartController.h"
#include "screens/checkout/customers/CustomersScreen.h"
#include "screens/checkout/sell/SellScreen.h"

namespace mw {

void registerCheckoutScreens() {
    ScreenRegistry::setFactory(QStringLiteral("Checkout"), [] {
        auto* screen = new SellScreen;
        new CartController(*screen);
        return screen;
    });
    ScreenRegistry::setFactory(QStringLiteral("Customers"), [] { return new CustomersScreen; });
}

}  // namespace mw
