#pragma once
// A paper document of the till (receipt, kitchen ticket, test page) before it meets a device:
// its lines, an optional logo above them and an optional QR text below.
#include "output/escpos/RasterImage.h"
#include "output/receipt/ReceiptLine.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace mw {

struct ReceiptDocument {
    std::vector<ReceiptLine> lines;
    std::optional<RasterImage> logo;
    std::optional<QString> qr;

    // The plain-text form, one text per line, `columns` wide: each line's texts wrapped as
    // textRows wraps them, centred texts padded in front, pairs spread by padPairRuns; a text
    // with a right-to-left letter stands in its own directional run.
    QStringList toTextLines(int columns = 40) const;
    ReceiptDocument withLogo(RasterImage image) const;
};

}  // namespace mw
