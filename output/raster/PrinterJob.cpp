/*
 * Turns a document into printer bytes by one of two routes; the text route returns before anything
 * is drawn, and both pass on the drawer request.
 */
#include "output/raster/PrinterJob.h"

#include "output/escpos/EscPosJobs.h"
#include "output/raster/ReceiptPicture.h"

namespace mw {

QByteArray renderForPrinter(const ReceiptDocument& doc, const PrinterSettings& settings,
                            const PrinterRenderOptions& options) {
    if (options.direction == Qt::LeftToRight && canPrintAsText(doc, settings))
        return toEscPosText(doc, settings, options.drawerWanted);
    const RasterImage picture =
        renderImage(doc, options.direction, options.fallbacks, options.fontFamily, paperDots(settings.paper));
    // Logo and QR code go separately because renderImage draws only the document's lines.
    return escPosGraphicJob(picture, settings, options.drawerWanted, doc.logo, doc.qr);
}

}  // namespace mw
