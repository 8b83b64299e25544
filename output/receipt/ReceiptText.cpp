/*
 * Fits texts into a fixed number of columns, counted in UTF-16 units. There are two ways to deal
 * with a text that is too long: textRows wraps it into further rows, while padPair and padPairRuns
 * cut the left text to keep one row. Directional marks are added by textLineRun after the
 * measuring, so they do not count as columns. receiptTextLines runs the whole path from receipt
 * data to finished lines.
 */
#include "output/receipt/ReceiptText.h"

#include "i18n/TextRuns.h"
#include "output/receipt/ReceiptBuilder.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace mw {

QString leftWhole(const QString& s, qsizetype n) {
    if (n >= s.size())
        return s;
    if (n <= 0)
        return QString();
    // The checks above leave n between 1 and size - 1, so both positions exist.
    if (s.at(n - 1).isHighSurrogate() && s.at(n).isLowSurrogate())
        --n;
    return s.left(n);
}

namespace {

// The left text as it fits before right, and the blanks between them.
std::pair<QString, qsizetype> pairParts(const QString& left, const QString& right, int columns) {
    // With 20 columns, a left text of 15 and a right one of 8, the gap is -3: left is cut to 20 -
    // 1 - 8 = 11, and 11 + 1 + 8 fills the line. A gap of 0 also cuts, since one blank must stay
    // between them.
    const qsizetype gap = columns - left.size() - right.size();
    if (left.isEmpty())
        return {left, std::max<qsizetype>(gap, 0)};
    if (gap > 0)
        return {left, gap};
    return {leftWhole(left, std::max<qsizetype>(columns - 1 - right.size(), 0)), 1};
}

// Where a word longer than `columns` is broken: after the last whole character (a letter with
// its marks) that still fits, or after the first one when not even that fits.
qsizetype breakAt(const QString& word, qsizetype columns) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    qsizetype best = 0;
    // The finder gives -1 past the end, which ends the loop. For a word that is not empty the
    // result is above 0, and the breaking loop in wrapParagraph needs that to come to an end.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (at > columns)
            return best > 0 ? best : at;
        best = at;
    }
    return word.size();
}

// One paragraph (no line break in it) wrapped into `out`.
void wrapParagraph(const QString& text, int columns, QStringList& out) {
    // A text that fits keeps its inner blanks; in a longer one the split below reduces each run of
    // them to one.
    if (text.size() <= columns) {
        out << text;
        return;
    }
    qsizetype indentSize = 0;
    while (indentSize < text.size() && text.at(indentSize) == QLatin1Char(' '))
        ++indentSize;
    // An indent that leaves less than half the line is given up.
    if (indentSize > columns / 2)
        indentSize = 0;
    const QString indent(indentSize, QLatin1Char(' '));
    const qsizetype before = out.size();
    // In 40 columns an indent of 4 leaves 36 for the words, while one of 21 is over half and
    // counts as 0.
    const qsizetype room = std::max<qsizetype>(columns - indentSize, 1);
    QString current;
    const auto flush = [&] {
        if (!current.isEmpty())
            out << indent + current;
        current.clear();
    };
    for (QString word : text.mid(indentSize).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!current.isEmpty() && current.size() + 1 + word.size() <= room) {
            current += QLatin1Char(' ') + word;
            continue;
        }
        flush();
        // The last piece of a broken word becomes the current line, so the next words can still
        // join it.
        while (word.size() > room) {
            const qsizetype cut = breakAt(word, room);
            out << indent + word.left(cut);
            word = word.mid(cut);
        }
        current = word;
    }
    flush();
    // A long paragraph of blanks has no words to flush; the empty line keeps its place in the
    // text.
    if (out.size() == before)  // blanks only
        out << QString();
}

}  // namespace

QStringList wrapText(const QString& text, int columns) {
    QStringList out;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        wrapParagraph(paragraph, std::max(columns, 1), out);
    return out;
}

std::vector<TextRow> textRows(const ReceiptLine& line, int columns) {
    std::vector<TextRow> rows;
    if (line.kind == RowKind::rule)
        return rows;
    // In 40 columns a label of 31 and an amount of 8 just fit, 31 + 1 + 8 = 40; a label of 32 goes
    // on its own row. A line break in either text rules out sharing, as a row holds one line.
    if (line.kind == RowKind::pair && !line.right.isEmpty() &&
        line.text.size() + 1 + line.right.size() <= columns && !line.text.contains(QLatin1Char('\n')) &&
        !line.right.contains(QLatin1Char('\n'))) {
        rows.push_back({line.text, line.right});
        return rows;
    }
    // A pair with only a right text gets no empty row above it, but one with both texts empty
    // still gives a blank row.
    if (line.kind == RowKind::center || line.right.isEmpty() || !line.text.isEmpty())
        for (const QString& piece : wrapText(line.text, columns))
            rows.push_back({piece, QString()});
    if (line.kind == RowKind::pair && !line.right.isEmpty())
        for (const QString& piece : wrapText(line.right, columns))
            rows.push_back({QString(), piece});
    return rows;
}

QString padPair(const QString& left, const QString& right, int columns) {
    const auto [shown, gap] = pairParts(left, right, columns);
    return shown + QString(gap, QLatin1Char(' ')) + right;
}

QString textLineRun(const QString& text, bool amount) {
    if (!hasRightToLeft(text))
        return text;
    return amount ? leftToRightRun(text) : ownDirectionRun(text);
}

QString padPairRuns(const QString& left, const QString& right, bool rightIsAmount, int columns) {
    // Measured on the bare texts: marks added first would use up blanks and shift the right edge.
    const auto [shown, gap] = pairParts(left, right, columns);
    return textLineRun(shown, false) + QString(gap, QLatin1Char(' ')) + textLineRun(right, rightIsAmount);
}

QStringList receiptTextLines(const Json& receiptData, int columns) {
    return buildReceipt(receiptData, receiptLabels()).toTextLines(columns);
}

}  // namespace mw
