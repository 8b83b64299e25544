#pragma once
// Whole receipt-printer jobs: a document as text in the printer's own characters, or a
// picture of it as raster bands.
#include "output/escpos/RasterImage.h"
#include "output/printer/PrinterSettings.h"
#include "output/receipt/ReceiptDocument.h"

#include <QByteArray>

#include <optional>

namespace mw {

// Columns of a text job: 32 on 58 mm paper, else 48.
int textColumns(const PrinterSettings& settings);
// Mode "graphic": no; "text": yes unless a line holds a letter of a script the code page lacks
// or a currency sign it lacks (that receipt is drawn, as it would print as "?"); otherwise yes
// when every character of the lines prints through the character map.
bool canPrintAsText(const ReceiptDocument& doc, const PrinterSettings& settings);
// Every text wraps at the columns as the picture wraps it: nothing is cut. The drawer opens only
// when the caller asks for it and the settings allow it.
QByteArray toEscPosText(const ReceiptDocument& doc, const PrinterSettings& settings, bool drawerWanted);
QByteArray escPosGraphicJob(const RasterImage& receipt, const PrinterSettings& settings, bool drawerWanted,
                            const std::optional<RasterImage>& logo, const std::optional<QString>& qr);

}  // namespace mw
