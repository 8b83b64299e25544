#include "screens/checkout/held/HeldSaleActions.h"

#include "app/state/AppState.h"
#include "app/widgets/feedback/SnackBar.h"
#include "i18n/Translation.h"
#include "screens/checkout/cart/CartController.h"
#include "screens/checkout/held/HeldSalesDialog.h"
#include "screens/checkout/openbill/OpenBillController.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QPointer>

namespace mw {

namespace {

// The walk-in cart with its customer becomes a held sale of the signed-in user, and the sale
// is emptied.
void putCartAside(SellScreen& screen) {
    SellScreenState& state = screen.state();
    HeldSale held = state.customer ? HeldSale::ofCart(state.cart, state.customer->id, state.customer->name)
                                   : HeldSale::ofCart(state.cart, std::nullopt, std::nullopt);
    QPointer<SellScreen> self(&screen);
    state.appState().addHeldSale(std::move(held));
    if (self)
        state.clearSale();
}

}  // namespace

void holdSale(SellScreen& screen) {
    SellScreenState& state = screen.state();
    if (state.cart.empty())
        return;
    // A bill is never copied into a held sale: it is saved and stays open on its table.
    if (state.hasOpenTab()) {
        if (screen.openBill().leaveTabOpen())
            SnackBar::show(&screen, mw::tr("The bill stays open on its table."));
        return;
    }
    QPointer<SellScreen> self(&screen);
    putCartAside(screen);
    if (self && self->isVisible())
        SnackBar::show(self, mw::tr("Sale held."));
}

void showHeldSales(SellScreen& screen) {
    AppState& appState = screen.state().appState();
    if (appState.till().heldSales().empty()) {
        SnackBar::show(&screen, mw::tr("No held sales."));
        return;
    }
    QPointer<SellScreen> self(&screen);
    const std::optional<std::string> id = HeldSalesDialog::pick(&screen, appState.till().heldSales());
    if (!self || !id)
        return;
    // A bill in the cart goes back to its table before the held sale takes its place.
    if (self->state().hasOpenTab() && !self->openBill().leaveTabOpen())
        return;
    std::optional<HeldSale> held = appState.takeHeldSale(*id);
    if (!self || !held)
        return;
    SellScreenState& state = self->state();
    // A walk-in sale in the cart is held in its turn, never dropped for the one recalled.
    const bool heldTheCart = !state.hasOpenTab() && !state.cart.empty();
    if (heldTheCart) {
        putCartAside(*self);
        if (!self)
            return;
    }
    state.cart = std::move(held->lines);
    if (held->customerId) {
        Customer customer;
        customer.id = *held->customerId;
        customer.name = held->customerName.value_or(std::string());
        state.customer = std::move(customer);
    } else {
        state.customer.reset();
    }
    state.updateCart();
    state.updateCustomer();
    if (self)
        self->cart().schedulePreview();
    if (self && heldTheCart && self->isVisible())
        SnackBar::show(self, mw::tr("The sale that was in the cart is held."));
}

}  // namespace mw
