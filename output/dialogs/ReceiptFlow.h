#pragma once
// A sale's receipt from the cashier's side: fetched, printed at once when the receipt printer
// asks for it, shown in the receipt dialog; and printing with a short message at the foot of
// the screen. Nothing here throws: every failure ends as a message.
#include "core/db/Json.h"
#include "output/printer/PrinterSettings.h"

#include <cstdint>

class QWidget;

namespace mw {

// Returns when the receipt dialog has closed, or at once when the receipt cannot be loaded
// (a message says why). Shows and prints nothing once the screen is closed or hidden.
void showSaleReceipt(QWidget* screen, std::int64_t saleId);

// Prints with the shop's logo; "Sent to the receipt printer." unless quiet, "Could not print: …"
// on a failure either way. True when the job was handed to the printer.
bool printReceiptWithFeedback(QWidget* screen, const Json& receiptData, const PrinterSettings& settings,
                              bool quiet = false);

}  // namespace mw
