#pragma once
// A whole receipt drawn as one picture for raster printing: every script in its own font, in
// either direction, long texts wrapped rather than cut.
#include "output/escpos/RasterImage.h"
#include "output/receipt/ReceiptDocument.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <Qt>

namespace mw {

// Dots across the paper: 384 on 58 mm paper, else 576.
int paperDots(int paper);

// The font of one line in a picture `width` dots wide: 26 dots (23 up to 400 dots across),
// 1.45 times that for a large line, weight 700 bold or 500, the family (the pinned default
// font when empty), then the fallbacks, then the default font again for anything left.
QFont receiptLineFont(const ReceiptLine& line, int width, const QString& fontFamily,
                      const QStringList& fallbacks);

// The document's lines (not its logo or QR code) drawn `width` dots wide and made 1-bit. The
// direction puts labels and lone texts on their side; each text runs in its own script's order.
RasterImage renderImage(const ReceiptDocument& doc, Qt::LayoutDirection direction,
                        const QStringList& fallbacks, const QString& fontFamily, int width);

}  // namespace mw
