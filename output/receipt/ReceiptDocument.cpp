#include "output/receipt/ReceiptDocument.h"

#include "output/receipt/ReceiptText.h"

namespace mw {

QStringList ReceiptDocument::toTextLines(int columns) const {
    QStringList out;
    out.reserve(qsizetype(lines.size()));
    for (const ReceiptLine& line : lines) {
        switch (line.kind) {
            case RowKind::center:
                // A text with a line break counts whole and is padded before its first line.
                out << (line.text.size() < columns
                            ? QString((columns - line.text.size()) / 2, QLatin1Char(' '))
                            : QString()) +
                           textLineRun(line.text, false);
                break;
            case RowKind::pair:
                out << (line.right.isEmpty() ? textLineRun(line.text, false)
                                             : padPairRuns(line.text, line.right, line.amount, columns));
                break;
            case RowKind::rule:
                out << QString(columns, QLatin1Char('-'));
                break;
        }
    }
    return out;
}

ReceiptDocument ReceiptDocument::withLogo(RasterImage image) const {
    ReceiptDocument copy = *this;
    copy.logo = std::move(image);
    return copy;
}

}  // namespace mw
