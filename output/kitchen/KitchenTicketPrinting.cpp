#include "output/kitchen/KitchenTicketPrinting.h"

#include "app/i18n/Translation.h"
#include "output/escpos/EscPosJobs.h"
#include "output/kitchen/KitchenTicket.h"
#include "output/printer/PrintError.h"
#include "output/printer/PrintTargets.h"

namespace mw {

QByteArray kitchenTicketJob(const Json& ticket, const PrinterSettings& settings) {
    const ReceiptDocument doc = buildKitchenTicket(ticket, kitchenTicketLabels());
    const PrinterSettings noDrawer = withoutDrawer(settings);
    if (canPrintAsText(doc, noDrawer))
        return toEscPosText(doc, noDrawer, false);
    throw PrintError(QStringLiteral("This ticket prints as a picture, and this build cannot draw tickets yet."));
}

void printKitchenTicket(const Json& ticket, const PrinterSettings& settings) {
    const auto target = PrintTargets::of(settings);
    if (!target)
        throw PrintError(mw::tr("No kitchen printer is set up. Choose one in Settings."));
    target->send(kitchenTicketJob(ticket, settings));
}

}  // namespace mw
