#pragma once
// One entry of the sales history: a teal receipt badge for a sale or a red undo badge and
// "Return" pill for a return, the invoice number, the local date and the customer, the amount,
// a receipt button and, on a sale, the button that starts a return.
#include "screens/checkout/history/SaleRecord.h"

#include <QFrame>

#include <functional>

class QHBoxLayout;

namespace mw {

class SaleCard : public QFrame {
    Q_OBJECT

  public:
    // onReturn is left out on a return whatever is given.
    SaleCard(const SaleRecord& sale, std::function<void()> onReceipt, std::function<void()> onReturn,
             QWidget* parent = nullptr);

    // "Dec 16, 14:05 · Ayesha Khan", or "· Walk-in" without a customer.
    static QString subtitleText(const SaleRecord& sale);
};

}  // namespace mw
