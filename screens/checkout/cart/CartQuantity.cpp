/*
 * Rounds, writes and steps quantities for the cart's rules and dialogs.
 */
#include "screens/checkout/cart/CartQuantity.h"

#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"

#include <cmath>

namespace mw {

double roundQuantity(double x) {
    // Infinity or NaN becomes 0, which setLineQuantity takes as removal.
    if (!std::isfinite(x))
        return 0;
    return roundPlaces(3, x);
}

bool isWholeQuantity(double x) {
    return std::isfinite(x) && std::floor(x) == x;
}

QString formatQuantity(double x) {
    return formatDecimal(x);
}

QString quantityInputText(double x) {
    QString text = QString::fromStdString(quantityText(x));
    const QString mark = MoneyFormat::current().decimalSeparator;
    if (mark != QStringLiteral("."))
        text.replace(QLatin1Char('.'), mark);
    return text;
}

// From 1.5 a press gives 1.75, then 2, and from there whole steps.
double quantityStep(double quantity) {
    return isWholeQuantity(quantity) ? 1.0 : 0.25;
}

}  // namespace mw
