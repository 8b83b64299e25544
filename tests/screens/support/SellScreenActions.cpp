/*
 * Works the sell screen from a test by real clicks on its grid and by waiting on its cart's price
 * check. The cart lines built here stand alone and need no screen.
 */
#include "screens/support/SellScreenActions.h"

#include "screens/checkout/cart/CartController.h"
#include "screens/checkout/sell/ProductGridModel.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QListView>
#include <QtTest>

namespace mwtest {

bool tapProduct(mw::SellScreen& screen, const char* name) {
    mw::ProductGridModel* model = screen.gridModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->productAt(row)->name == name) {
            QListView* grid = screen.grid();
            const QModelIndex index = model->index(row, 0);
            // Scrolling must come before visualRect(), which answers in viewport coordinates for
            // the current scroll position.
            grid->scrollTo(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
            return true;
        }
    }
    return false;
}

bool waitForPreview(mw::SellScreen& screen, int ms) {
    if (!QTest::qWaitFor([&screen] { return screen.cart().isPreviewCurrent(); }, ms))
        return false;
    // Lets events already queued by the answer run before the caller looks at the screen.
    QCoreApplication::processEvents();
    return true;
}

mw::CartLine cartLine(const char* name, double price, double quantity, double discount) {
    // Each line made here has the same product and variant id, whatever its name.
    mw::CartLine l;
    l.variantId = 1;
    l.productId = 1;
    l.name = name;
    l.unitPrice = price;
    l.quantity = quantity;
    l.discountAmount = discount;
    return l;
}

}  // namespace mwtest
