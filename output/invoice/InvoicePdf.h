#pragma once
// The A4 invoice of a sale and the quotation of a cart: one builder over the receipt data
// (GET "/sales/{sale}/receipt") or a map of the same shape made from the cart.
#include "core/values/Json.h"
#include "output/fonts/PdfFont.h"
#include "output/pdf/PdfBlock.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace mw {

class PdfFontSet;

struct InvoiceOptions {
    // English; translated when the page is drawn.
    QString title = QStringLiteral("Invoice");
    // A quotation's "yyyy-MM-dd", shown as given.
    std::optional<QString> validUntil;
};

// The finished PDF. logo: the shop's picture as stored (PNG or JPEG), none to leave it out.
// Throws std::runtime_error when the document cannot be written.
QByteArray buildInvoicePdf(const Json& sale, const std::vector<PdfFont>& scriptFonts,
                           const std::optional<QByteArray>& logo, bool rightToLeft,
                           const InvoiceOptions& options = {});

// The flow of one invoice's pages, and the footer drawn on each of them; the fonts are those
// the document draws with (they size the title block).
PdfBlocks invoicePageBody(const Json& sale, const std::optional<QByteArray>& logo, const PdfFontSet& fonts,
                          bool rightToLeft, const InvoiceOptions& options = {});
PdfBlocks invoicePageFooter(const Json& sale, int page, int pageCount, bool rightToLeft = false);

// The date the invoice shows: the local date of a timestamp marked UTC (the receipt data's
// "2024-05-01T22:30:00.000000Z"), else the text before its first "T" (the whole text without one).
QString invoiceDateText(const Json& date);
// The amount at the foot of the totals: with cash rounding the amount due, else the total.
double invoiceTotal(const Json& sale);

// Print job names, also the file name a save offers: "Invoice" in the interface language + " " +
// the invoice number, and "Quotation".
QString invoiceJobName(const Json& sale);
QString quotationJobName();

}  // namespace mw
