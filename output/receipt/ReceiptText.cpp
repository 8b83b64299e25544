#include "output/receipt/ReceiptText.h"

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

QString padPair(const QString& left, const QString& right, int columns) {
    const qsizetype gap = columns - left.size() - right.size();
    if (gap > 0)
        return left + QString(gap, QLatin1Char(' ')) + right;
    return leftWhole(left, std::max<qsizetype>(columns - 1 - right.size(), 0)) + QLatin1Char(' ') + right;
}

QStringList receiptTextLines(const Json& receiptData, int columns) {
    return buildReceipt(receiptData, receiptLabels()).toTextLines(columns);
}

}  // namespace mw
