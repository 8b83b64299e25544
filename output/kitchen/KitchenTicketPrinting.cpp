/*
 * Builds the ticket document, renders it to printer bytes and pairs those with a target taken from
 * the same settings.
 */
#include "output/kitchen/KitchenTicketPrinting.h"

#include "i18n/Translation.h"
#include "output/kitchen/KitchenTicket.h"
#include "output/printer/PrintError.h"
#include "output/printer/PrintTargets.h"
#include "output/raster/PrinterJob.h"

namespace mw {

QByteArray kitchenTicketJob(const Json& ticket, const PrinterSettings& settings) {
    const ReceiptDocument doc = buildKitchenTicket(ticket, kitchenTicketLabels());
    // The settings pass through withoutDrawer first, so what they say about the drawer never
    // reaches the renderer.
    return renderForPrinter(doc, withoutDrawer(settings), PrinterRenderOptions::of(receiptScript(), false));
}

PrintJob kitchenTicketPrintJob(const Json& ticket, const PrinterSettings& settings) {
    // The target is checked before rendering, so a missing printer is reported ahead of damaged
    // ticket data.
    auto target = PrintTargets::of(settings);
    if (!target)
        throw PrintError(mw::tr("No kitchen printer is set up. Choose one in Settings."));
    return PrintJob{std::move(target), kitchenTicketJob(ticket, settings)};
}

}  // namespace mw
