#pragma once
// The invoice and the quotation as the shop hands them out: the receipt dialog, the sell screen
// and the documents tool all make them here, with the script fonts and the interface language's
// direction, so each shows the same page.
#include "core/values/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace mw {

// receiptData: GET "/sales/{sale}/receipt"'s data. logo: the shop's picture as stored, or none.
QByteArray invoiceDocument(const Json& receiptData, const std::optional<QByteArray>& logo);

// One line of a quotation: its total is the price of the quantity less the line's own discount.
// modifierNames: the chosen options' names in the line's order (empty: none).
Json quotationLine(const Json& name, double quantity, double unitPrice, double ownDiscount,
                   const std::vector<Json>& modifierNames);

// The totals the till shows for the cart: the backend's priced figures while they match the
// cart, else its own (no promotions, no service charge).
struct QuotationFigures {
    double subtotal = 0;
    double saleDiscount = 0;  // the discount given on the whole sale
    double promotions = 0;
    double serviceCharge = 0;
    double tax = 0;
    double total = 0;
};

// The map the invoice builder draws as a quotation. The discount shown is the sale's discount
// and the promotions: a line's own discount is already out of its line total. cashier and
// customer: a name, or null. now: the present moment.
Json quotationMap(const QString& shopName, const Json& cashier, const Json& customer, Json lines,
                  const QuotationFigures& figures, const QDateTime& now);
// "yyyy-MM-dd" of the moment 14 x 24 hours after now, in local time.
QString quotationValidUntil(const QDateTime& now);
// The quotation map as an A4 PDF titled "Quotation", valid for 14 days from now.
QByteArray quotationDocument(const Json& quotation, const std::optional<QByteArray>& logo,
                             const QDateTime& now);

}  // namespace mw
