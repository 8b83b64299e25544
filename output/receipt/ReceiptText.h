#pragma once
// The plain-text receipt: pairs spread across the columns, and the text lines of a sale.
#include "core/values/Json.h"
#include "output/receipt/ReceiptLine.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace mw {

// left, blanks and right in `columns`; when both do not fit, left is cut so that one blank
// stays before right (left is dropped when right alone fills the line).
QString padPair(const QString& left, const QString& right, int columns = 40);
// The text as it stands in a text line, which runs left to right: a text with a right-to-left
// letter is isolated in its own direction (an amount left to right), so "2 x 12.50 ر.س" and
// "28.75 ر.س" stay two whole columns instead of one right-to-left run across the gap. Other
// texts need no isolate there and are left as they are.
QString textLineRun(const QString& text, bool amount);
// padPair of the two texts, each as textLineRun makes it; the blanks count as in padPair.
QString padPairRuns(const QString& left, const QString& right, bool rightIsAmount, int columns = 40);
// The first n UTF-16 units of s, one fewer when the cut would split a surrogate pair.
QString leftWhole(const QString& s, qsizetype n);
// The text in lines of at most `columns` UTF-16 units, never cut: a text that fits stays as it
// is; a longer one wraps at blanks, a word longer than a line is broken between two whole
// characters (a letter with its signs; one wider than the line stands alone), and blanks that
// indent the text indent every one of its lines. A line break inside the text starts a new line.
QStringList wrapText(const QString& text, int columns);
// One piece of a document line in the text form: a lone text, or left and right spread by
// padPair (left may be empty: right then stands at the right edge).
struct TextRow {
    QString left;
    QString right;
};
// A document line in `columns` (a rule gives none): its texts wrapped by wrapText; a label
// shares a line with its amount only when both fit with a blank between them, else the label
// takes its own lines and the amount the next one, at the right edge.
std::vector<TextRow> textRows(const ReceiptLine& line, int columns);
// The text form of the receipt data of a sale or return, labels in the current language.
QStringList receiptTextLines(const Json& receiptData, int columns = 40);

}  // namespace mw
