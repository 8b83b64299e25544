/*
 * Hands ScreenRegistry the factories of the sales and customer screens by name; each call of one
 * makes a new screen.
 */
#include "program/CheckoutScreens.h"

#include "app/frame/ScreenRegistry.h"
#include "screens/checkout/customers/CustomersScreen.h"
#include "screens/checkout/sell/SellScreen.h"

namespace mw {

void registerCheckoutScreens() {
    ScreenRegistry::setFactory(QStringLiteral("Checkout"), [] { return new SellScreen; });
    ScreenRegistry::setFactory(QStringLiteral("Customers"), [] { return new CustomersScreen; });
}

}  // namespace mw
