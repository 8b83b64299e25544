#include "output/receipt/ReceiptText.h"

#include "i18n/TextRuns.h"
#include "output/receipt/ReceiptBuilder.h"

#include <algorithm>

namespace mw {

QString leftWhole(const QString& s, qsizetype n) {
    if (n >= s.size())
        return s;
    if (n <= 0)
        return QString();
    if (s.at(n - 1).isHighSurrogate() && s.at(n).isLowSurrogate())
        --n;
    return s.left(n);
}

namespace {

// The left text as it fits before right, and the blanks between them.
std::pair<QString, qsizetype> pairParts(const QString& left, const QString& right, int columns) {
    const qsizetype gap = columns - left.size() - right.size();
    if (gap > 0)
        return {left, gap};
    return {leftWhole(left, std::max<qsizetype>(columns - 1 - right.size(), 0)), 1};
}

}  // namespace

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
    const auto [shown, gap] = pairParts(left, right, columns);
    return textLineRun(shown, false) + QString(gap, QLatin1Char(' ')) + textLineRun(right, rightIsAmount);
}

QStringList receiptTextLines(const Json& receiptData, int columns) {
    return buildReceipt(receiptData, receiptLabels()).toTextLines(columns);
}

}  // namespace mw
