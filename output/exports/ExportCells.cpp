/*
 * Turns JSON cells and fractional numbers into text. exportCellText() goes by the type the JSON
 * value is stored as, and leans on shortestNumberText() for floating-point cells.
 */
#include "output/exports/ExportCells.h"

#include "core/values/NumberText.h"

#include <cmath>

namespace mw {

QString shortestNumberText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Negative zero compares equal to 0 as well, so it loses its sign here.
    if (value == 0)
        return QStringLiteral("0");
    // Fixed notation, so 100000 stays 100000; past 1e21 the exponent form is the short one.
    return QString::fromStdString(std::fabs(value) < 1e21 ? shortestFixedText(value) : shortestText(value));
}

QString exportCellText(const Json& cell) {
    switch (cell.type()) {
        case Json::value_t::null:
            return QString();
        case Json::value_t::string:
            return QString::fromStdString(cell.get_ref<const std::string&>());
        case Json::value_t::boolean:
            return cell.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        case Json::value_t::number_integer:
            return QString::number(cell.get<std::int64_t>());
        // Kept apart from the signed case, so that whole numbers above the signed 64-bit maximum
        // keep their digits.
        case Json::value_t::number_unsigned:
            return QString::number(cell.get<std::uint64_t>());
        case Json::value_t::number_float: {
            const double value = cell.get<double>();
            QString text = shortestNumberText(value);
            // A point or an exponent already marks the text as fractional. The finite test comes
            // first, or NaN would turn into "NaN.0".
            if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
                text += QStringLiteral(".0");
            return text;
        }
        default:
            // Arrays and objects are written as compact JSON.
            return QString::fromStdString(cell.dump());
    }
}

}  // namespace mw
