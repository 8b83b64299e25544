/*
 * Turns a scale's printed code into item codes and a quantity; parseScaleBarcode relies on
 * ean13CheckDigit to reject misread digits before it cuts the fields out.
 */
#include "screens/checkout/scan/ScaleBarcode.h"

namespace mw {

namespace {
bool allDigits(const QString& s) {
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
}  // namespace

int ean13CheckDigit(const QString& twelveDigits) {
    if (twelveDigits.size() != 12 || !allDigits(twelveDigits))
        return -1;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const int d = twelveDigits.at(i).unicode() - '0';
        sum += (i % 2 == 0) ? d : 3 * d;
    }
    // The outer % 10 turns 10 into 0 when the sum ends in 0. For 201234501500 the sum is 12 + 3 *
    // 11 = 45, so the digit is 5.
    return (10 - sum % 10) % 10;
}

std::optional<ScaleBarcode> parseScaleBarcode(const QString& text) {
    const QString code = text.trimmed();
    // Only ASCII digits: QChar::isDigit would also let Arabic-Indic digits through.
    if (code.size() != 13 || !allDigits(code) || code.at(0) != QLatin1Char('2'))
        return std::nullopt;
    if (code.at(12).unicode() - '0' != ean13CheckDigit(code.left(12)))
        return std::nullopt;
    const int value = code.mid(7, 5).toInt();
    if (value <= 0)
        return std::nullopt;
    ScaleBarcode result;
    // 2012345015005 gives 2012345 and 12345, with value 1500, a quantity of 1.5.
    result.itemCodes = {code.left(7), code.mid(2, 5)};
    result.value = value;
    return result;
}

}  // namespace mw
