/*
 * Makes the bytes of a receipt or a test page and pairs them with the printer's target as a
 * PrintJob. Both job functions ask for the target first, so a missing printer is reported before a
 * document is built or drawn. Nothing is sent here: the caller does that with PrintJob::send,
 * which needs only the target and the finished bytes.
 */
#include "output/printing/ReceiptPrinting.h"

#include "i18n/Translation.h"
#include "output/printer/PrintError.h"
#include "output/printer/PrintTargets.h"
#include "output/raster/LogoRaster.h"
#include "output/raster/PrinterJob.h"
#include "output/raster/ReceiptPicture.h"
#include "output/raster/ReceiptScript.h"
#include "output/receipt/ReceiptBuilder.h"
#include "output/receipt/ReceiptLabels.h"

namespace mw {

QByteArray receiptJob(const Json& receiptData, const PrinterSettings& settings,
                      const std::optional<QByteArray>& logoBytes) {
    ReceiptDocument doc = buildReceipt(receiptData, receiptLabels());
    if (logoBytes) {
        // The logo is sized for the paper it will print on: 384 dots for 58 mm, 576 for 80.
        // Unreadable bytes give nothing, and the receipt goes on without a logo.
        if (auto logo = logoRaster(*logoBytes, paperDots(settings.paper)))
            doc = doc.withLogo(std::move(*logo));
    }
    return renderForPrinter(doc, settings,
                            PrinterRenderOptions::of(receiptScript(), hasCashPayment(receiptData)));
}

PrintJob receiptPrintJob(const Json& receiptData, const PrinterSettings& settings,
                         const std::optional<QByteArray>& logoBytes) {
    auto target = PrintTargets::of(settings);
    if (!target)
        throw PrintError(mw::tr("No receipt printer is set up. Choose one in Settings."));
    // The target was checked above, so the send may use it without a null check. An error from the
    // receipt builder passes through to the caller.
    return PrintJob{std::move(target), receiptJob(receiptData, settings, logoBytes)};
}

ReceiptDocument testPageDocument(const PrinterSettings& settings, const QString& title) {
    ReceiptDocument doc;
    // Width and mode come from the settings in use, so the sheet shows what it was printed with,
    // such as "58 mm".
    doc.lines = {
        ReceiptLine::centered(title, true, true),
        ReceiptLine::centered(mw::tr("Receipt printer test")),
        ReceiptLine::rule(),
        ReceiptLine::pair(mw::tr("Paper width"), QString::number(settings.paper) + QStringLiteral(" mm")),
        ReceiptLine::pair(mw::tr("Mode"), settings.mode),
        ReceiptLine::pair(mw::tr("Total"), QStringLiteral("1,234.50"), true, true),
        ReceiptLine::rule(),
        ReceiptLine::centered(mw::tr("If you can read this, printing works."))};
    return doc;
}

// There is no payment to decide about the drawer, so the options ask for it each time.
QByteArray testPageJob(const PrinterSettings& settings, const QString& title) {
    // The default font left to right, but a title in another script still finds its letters.
    const PrinterRenderOptions options{true, QString(), receiptScriptFamilies(), Qt::LeftToRight};
    return renderForPrinter(testPageDocument(settings, title), settings, options);
}

PrintJob testPagePrintJob(const PrinterSettings& settings, const QString& title) {
    auto target = PrintTargets::of(settings);
    // Checked before the page is rendered, as for a receipt, but with a message that suits the
    // settings screen.
    if (!target)
        throw PrintError(mw::tr("Choose a printer first."));
    return PrintJob{std::move(target), testPageJob(settings, title)};
}

}  // namespace mw
