#pragma once
// The one print job of a paper document: text in the printer's own characters when it can
// print that way, otherwise a picture of the whole document.
#include "output/printer/PrinterSettings.h"
#include "output/raster/ReceiptScript.h"
#include "output/receipt/ReceiptDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <Qt>

namespace mw {

struct PrinterRenderOptions {
    bool drawerWanted = false;
    QString fontFamily;  // empty: the default font
    QStringList fallbacks;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    // The fonts and direction of receiptScript() with the caller's drawer request.
    static PrinterRenderOptions of(const ReceiptScript& script, bool drawerWanted = false) {
        return {drawerWanted, script.fontFamily, script.fallbacks, script.direction};
    }
};

// Left-to-right documents that pass canPrintAsText go as a text job; every other one (always a
// right-to-left one, whatever the mode) as a picture on the paper's width, with the document's
// logo above and its QR code below. Drawing happens on the calling thread, off screen.
QByteArray renderForPrinter(const ReceiptDocument& doc, const PrinterSettings& settings,
                            const PrinterRenderOptions& options = {});

}  // namespace mw
