#pragma once
// Taking the money for the sell screen's cart: Pay and F4 (the payment dialog or the split
// payments, the manager's approval when the backend asks for it, the stored sale and the
// "Sale complete" dialog), the split-payment rows and the sale discount. A member of the
// screen; it asks the cart for the backend's figures before money is taken.
#include "screens/checkout/preview/SaleTotals.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace mw {

class CartController;
class SellScreen;
class SellScreenState;

class PaymentController : public QObject {
    Q_OBJECT

  public:
    PaymentController(SellScreen& screen, CartController& cart);

    // The payment dialog (or the split payments), then the sale posted from the event loop with
    // Pay busy; Pay, F4, hold and cart edits are refused until its answer has been taken. A
    // screen gone meanwhile hears nothing.
    void completeSale();
    void showSplitPaymentDialog();
    void showSaleDiscountDialog();

    SaleTotals totals() const;
    // The total before cash rounding.
    double saleTotal() const;
    // What a customer paying in cash is asked for: the backend's cash-rounded due while the
    // preview matches the cart, else the total.
    double saleAmountDue() const;

  private:
    Json currentPreview() const;
    // The stored sale's answer: the till refreshed, the sale-complete dialog, the cart cleared.
    void takeStoredSale(const Json& sale);
    void showMessage(const QString& text);
    bool screenShown() const;

    QPointer<SellScreen> screen_;
    SellScreenState& state_;
    CartController& cart_;
};

}  // namespace mw
