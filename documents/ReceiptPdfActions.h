#pragma once
// The receipt dialog's two documents on their way to the print-and-share dialog: the sale's A4
// invoice, and the receipt itself as a PDF roll.
#include "core/values/Json.h"
#include "output/receipt/ReceiptDocument.h"

class QWidget;

namespace mw {

// "Invoice" and the invoice number; the shop's logo, the script fonts and the interface's direction.
void printInvoicePdf(QWidget* parent, const Json& receiptData);
// "Receipt" and the invoice number; the dialog's own receipt under the shop's logo.
void printReceiptPdf(QWidget* parent, const Json& receiptData, const ReceiptDocument& receipt);

}  // namespace mw
