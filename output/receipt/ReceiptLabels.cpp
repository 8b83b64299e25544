/*
 * Looks up each word of a receipt by its English text at the moment of the call and keeps nothing
 * between calls.
 */
#include "output/receipt/ReceiptLabels.h"

#include "i18n/Translation.h"

namespace mw {

ReceiptLabels receiptLabels() {
    ReceiptLabels l;
    l.saleTitle = mw::tr("SALE RECEIPT");
    l.returnTitle = mw::tr("RETURN");
    l.invoice = mw::tr("Invoice");
    l.date = mw::tr("Date");
    l.cashier = mw::tr("Cashier");
    l.customer = mw::tr("Customer");
    l.reason = mw::tr("Reason");
    l.subtotal = mw::tr("Subtotal");
    l.discount = mw::tr("Discount");
    l.tax = mw::tr("Tax");
    l.total = mw::tr("TOTAL");
    // Stands in the place of the total on a return.
    l.refund = mw::tr("REFUND");
    l.change = mw::tr("Change");
    l.thanks = mw::tr("Thank you!");
    l.serviceCharge = mw::tr("Service charge");
    l.rounding = mw::tr("Rounding");
    l.pointsBalance = mw::tr("Points balance");
    l.taxNumber = mw::tr("Tax no");
    const QString credit = mw::tr("Credit");
    // The keys must equal the payment's method text in the receipt data. One missing here is no
    // error: methodName then prints the key itself, untranslated.
    l.methodNames = {{QStringLiteral("cash"), mw::tr("Cash")},
                     {QStringLiteral("card"), mw::tr("Card")},
                     {QStringLiteral("mobile_wallet"), mw::tr("Mobile wallet")},
                     {QStringLiteral("store_credit"), credit},
                     {QStringLiteral("credit"), credit}};
    return l;
}

}  // namespace mw
