/*
 * Gives sharePdf() a job name and a function that builds the PDF when called. Each function holds
 * its own copy of the receipt data or lines, so it does not depend on the caller's objects.
 */
#include "output/dialogs/ReceiptPdfActions.h"

#include "app/i18n/Translation.h"
#include "output/dialogs/PdfShareDialog.h"
#include "output/dialogs/ShopLogo.h"
#include "output/fonts/PdfFonts.h"
#include "output/invoice/InvoicePdf.h"
#include "output/receipt/ReceiptPdf.h"

#include <optional>

namespace mw {

void printInvoicePdf(QWidget* parent, const Json& receiptData) {
    // Fonts, logo and text direction are read when the builder runs.
    sharePdf(parent, invoiceJobName(receiptData), [receiptData] {
        return buildInvoicePdf(receiptData, loadPdfScriptFonts(), currentShopLogo(), currentLanguageInfo().rightToLeft);
    });
}

void printReceiptPdf(QWidget* parent, const Json& receiptData, const QStringList& lines) {
    sharePdf(parent, receiptJobName(receiptData), [lines] { return buildReceiptPdf(lines, currentShopLogo()); });
}

}  // namespace mw
