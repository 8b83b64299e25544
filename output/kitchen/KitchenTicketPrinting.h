#pragma once
// Printing one send of an open bill on the kitchen printer (or the receipt printer standing
// in for it, as loadKitchenPrinterSettings gives it). A kitchen ticket never opens a drawer.
#include "core/values/Json.h"
#include "output/printer/PrintJob.h"
#include "output/printer/PrinterSettings.h"

#include <QByteArray>

namespace mw {

// The job of the ticket, labels in the current language, without a drawer pulse whatever the
// settings say.
QByteArray kitchenTicketJob(const Json& ticket, const PrinterSettings& settings);
// The ticket's job for the settings' printer. Throws PrintError ("No kitchen printer is set up.
// Choose one in Settings." when the settings name none) or the builder's error for damaged
// ticket data.
PrintJob kitchenTicketPrintJob(const Json& ticket, const PrinterSettings& settings);

}  // namespace mw
