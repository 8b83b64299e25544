#pragma once
// Putting a sale's receipt and the printer test page on paper: the document, the logo, the
// drawer request and the job's bytes, then the hand-over to the printer.
#include "core/values/Json.h"
#include "output/printer/PrintJob.h"
#include "output/printer/PrinterSettings.h"
#include "output/receipt/ReceiptDocument.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mw {

// The printer job of a receipt: the drawer is asked for only when a payment was made in cash
// (and opens only when the settings allow it); logo bytes that are no picture leave the logo
// off. Throws std::runtime_error when the receipt data is damaged.
QByteArray receiptJob(const Json& receiptData, const PrinterSettings& settings,
                      const std::optional<QByteArray>& logoBytes);
// The receipt's job for the settings' printer. Throws PrintError ("No receipt printer is set up.
// Choose one in Settings." when the settings name none) or the builder's error.
PrintJob receiptPrintJob(const Json& receiptData, const PrinterSettings& settings,
                         const std::optional<QByteArray>& logoBytes);

// The test page: the title, the paper width, the mode and a sample total (texts not translated).
ReceiptDocument testPageDocument(const PrinterSettings& settings, const QString& title);
QByteArray testPageJob(const PrinterSettings& settings, const QString& title);
// The test page's job for the settings' printer. Throws PrintError ("Choose a printer first."
// when the settings name no printer).
PrintJob testPagePrintJob(const PrinterSettings& settings, const QString& title);

}  // namespace mw
