#pragma once
// The plain-text receipt: pairs spread across the columns, and the text lines of a sale.
#include "core/values/Json.h"

#include <QString>
#include <QStringList>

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
// The text form of the receipt data of a sale or return, labels in the current language.
QStringList receiptTextLines(const Json& receiptData, int columns = 40);

}  // namespace mw
