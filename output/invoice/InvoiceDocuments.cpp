/*
 * Prepares the data for invoices and quotations and hands it to buildInvoicePdf. An invoice passes
 * its receipt data straight on, while a quotation is put together from quotationLine for the
 * cart's lines, then quotationMap, then quotationDocument. Both maps use the same keys, so one
 * page builder serves both.
 */
#include "output/invoice/InvoiceDocuments.h"

#include "output/fonts/PdfFonts.h"
#include "output/invoice/InvoicePdf.h"
#include "output/pdf/DocumentDirection.h"

namespace mw {

QByteArray invoiceDocument(const Json& receiptData, const std::optional<QByteArray>& logo) {
    return buildInvoicePdf(receiptData, loadPdfScriptFonts(), logo, documentsRightToLeft());
}

// A quantity of 3 at 2.50 with a discount of 0.50 gives a line_total of 7.00. The "modifiers" key
// is set only when there are names.
Json quotationLine(const Json& name, double quantity, double unitPrice, double ownDiscount,
                   const std::vector<Json>& modifierNames) {
    Json line{{"name", name},
              {"quantity", quantity},
              {"unit_price", unitPrice},
              {"line_total", unitPrice * quantity - ownDiscount}};
    if (!modifierNames.empty()) {
        Json modifiers = Json::array();
        for (const Json& modifier : modifierNames)
            modifiers.push_back(Json{{"name", modifier}});
        line["modifiers"] = std::move(modifiers);
    }
    return line;
}

Json quotationMap(const QString& shopName, const Json& cashier, const Json& customer, Json lines,
                  const QuotationFigures& figures, const QDateTime& now) {
    // The local time is written without a trailing Z, so invoiceDateText later cuts it at the T
    // and converts nothing. A null customer prints as a walk-in customer, and a null cashier
    // leaves out "Served by". A sale discount of 5 with promotions of 3 becomes a discount of 8.
    return Json{
        {"shop", Json{{"name", shopName.toStdString()}}},
        {"date", now.toLocalTime().toString(Qt::ISODateWithMs).toStdString()},
        {"cashier", cashier.is_string() ? cashier : Json(nullptr)},
        {"customer", customer.is_string() ? customer : Json(nullptr)},
        {"lines", std::move(lines)},
        {"subtotal", figures.subtotal},
        {"discount", figures.saleDiscount + figures.promotions},
        {"service_charge", figures.serviceCharge},
        {"tax", figures.tax},
        {"total", figures.total},
    };
}

QString quotationValidUntil(const QDateTime& now) {
    // These are elapsed hours, not calendar days: from 23:30, across a clock change that skips an
    // hour, the end is 00:30, and so one date later.
    return now.addSecs(14 * 24 * 3600).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QByteArray quotationDocument(const Json& quotation, const std::optional<QByteArray>& logo,
                             const QDateTime& now) {
    InvoiceOptions options;
    options.title = QStringLiteral("Quotation");
    options.validUntil = quotationValidUntil(now);
    return buildInvoicePdf(quotation, loadPdfScriptFonts(), logo, documentsRightToLeft(), options);
}

}  // namespace mw
