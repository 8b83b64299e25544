/*
 * Hands the share dialog a job name and a function that builds the PDF, for either the invoice or
 * the receipt.
 */
#include "documents/ReceiptPdfActions.h"

#include "documents/PdfShareDialog.h"
#include "documents/ShopLogo.h"
#include "output/invoice/InvoiceDocuments.h"
#include "output/invoice/InvoicePdf.h"
#include "output/receipt/ReceiptPdf.h"

#include <optional>

namespace mw {

void printInvoicePdf(QWidget* parent, const Json& receiptData) {
    // The builder holds its own copy of the data, so it does not lean on the caller's reference.
    sharePdf(parent, invoiceJobName(receiptData),
             [receiptData] { return invoiceDocument(receiptData, currentShopLogo()); });
}

void printReceiptPdf(QWidget* parent, const Json& receiptData, const ReceiptDocument& receipt) {
    sharePdf(parent, receiptJobName(receiptData),
             [receipt] { return buildReceiptPdf(receipt, currentShopLogo()); });
}

}  // namespace mw
