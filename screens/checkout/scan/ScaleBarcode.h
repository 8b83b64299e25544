#pragma once
// Codes printed by a shop scale: an EAN-13 that starts with 2 and carries the item's code and
// its weight (or count in thousandths) in place of a fixed product number.
//
//   2 IIIIII VVVVV C    digits 1-7 the long item code, 3-7 the short one,
//                       8-12 the value x 1000, 13 the EAN-13 check digit
#include <QString>
#include <QStringList>

#include <optional>

namespace mw {

struct ScaleBarcode {
    QStringList itemCodes;  // the first 7 digits, then digits 3 to 7
    int value = 0;          // above 0; the quantity is value / 1000
    double quantity() const { return value / 1000.0; }
};

// Nothing unless the trimmed text is 13 digits starting with 2, its check digit holds and the
// value is above 0.
std::optional<ScaleBarcode> parseScaleBarcode(const QString& text);
// The EAN-13 check digit of twelve digits (weight 1 on odd places, 3 on even ones); -1 when
// the text is not twelve digits.
int ean13CheckDigit(const QString& twelveDigits);

}  // namespace mw
