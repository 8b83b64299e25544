#pragma once
// A sale's receipt from the cashier's side: printed once as its sale completes when the shop
// asks for a receipt after every sale, fetched and shown in the receipt dialog; and printing with
// a short message at the foot of the screen. Nothing here throws: every failure ends as a message.
#include "core/values/Json.h"
#include "output/printer/PrinterSettings.h"

#include <cstdint>

class QAbstractButton;
class QWidget;

namespace mw {

// Returns when the receipt dialog has closed, or at once when the receipt cannot be loaded
// (a message says why). Shows nothing once the screen is closed or hidden. It prints only when
// its printer button is pressed.
void showSaleReceipt(QWidget* screen, std::int64_t saleId);

// For a sale just completed: when the receipt printer is set to print after every sale, the
// sale's receipt goes to it once, quietly unless it fails ("Could not print: …" at the foot of the
// screen). It starts at the event loop's next turn, so a dialog shown meanwhile paints first,
// and does nothing once the screen is closed or hidden.
void printReceiptAfterSale(QWidget* screen, std::int64_t saleId);

// Prints with the shop's logo: the job is made here and handed to the printer on a worker, so
// a stalled printer never holds the window. At its end "Sent to the receipt printer." unless
// quiet, "Could not print: …" on a failure either way, at the foot of the screen. The button,
// when given, is busy while the job runs, and the result is shown only while it (its dialog)
// is still there.
void printReceiptWithFeedback(QWidget* screen, const Json& receiptData, const PrinterSettings& settings,
                              bool quiet = false, QAbstractButton* button = nullptr);

}  // namespace mw
