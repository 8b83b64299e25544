#pragma once
// The words of a receipt, in the interface language at the moment they are made.
#include <QMap>
#include <QString>

namespace mw {

struct ReceiptLabels {
    QString saleTitle, returnTitle, invoice, date, cashier, customer, reason, subtotal, discount, tax, total,
        refund, change, thanks, serviceCharge, rounding, pointsBalance, taxNumber;
    QMap<QString, QString> methodNames;  // payment method key -> its name
};

// Made anew for each receipt, so a language switch applies to the next one.
ReceiptLabels receiptLabels();

}  // namespace mw
