/*
 * Turns a document's lines into fixed-width text: textRows splits each line into rows, and each
 * row is then padded by its kind. The logo and the QR text have no part in it.
 */
#include "output/receipt/ReceiptDocument.h"

#include "output/receipt/ReceiptText.h"

#include <algorithm>

namespace mw {

QStringList ReceiptDocument::toTextLines(int columns) const {
    QStringList out;
    out.reserve(qsizetype(lines.size()));
    for (const ReceiptLine& line : lines) {
        if (line.kind == RowKind::rule) {
            out << QString(columns, QLatin1Char('-'));
            continue;
        }
        // Centring pads only in front and rounds down: 33 units in 40 columns get 3 blanks.
        for (const TextRow& row : textRows(line, columns)) {
            if (!row.right.isEmpty())
                out << padPairRuns(row.left, row.right, line.amount, columns);
            else if (line.kind == RowKind::center)
                out << QString(std::max<qsizetype>(columns - row.left.size(), 0) / 2, QLatin1Char(' ')) +
                           textLineRun(row.left, false);
            else
                out << textLineRun(row.left, false);
        }
    }
    return out;
}

// Works on a copy; the document it is called on keeps its own logo.
ReceiptDocument ReceiptDocument::withLogo(RasterImage image) const {
    ReceiptDocument copy = *this;
    copy.logo = std::move(image);
    return copy;
}

}  // namespace mw
