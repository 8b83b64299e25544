#include "i18n/MoneyFormat.h"

#include "core/values/NumberText.h"
#include "core/values/Numbers.h"

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

MoneyFormat& currentFormat() {
    static MoneyFormat format;
    return format;
}

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

}  // namespace

QString MoneyFormat::formatNumber(double amount, std::optional<int> fractionDigits) const {
    const int places = std::clamp(fractionDigits.value_or(decimals), 0, 20);
    // The value is rounded half away from zero first; the fixed text then holds it exactly.
    const double magnitude = roundPlaces(places, std::fabs(amount));
    QString text = QString::fromStdString(groupedFixedText(magnitude, places, groupSeparator.toStdString(),
                                                           decimalSeparator.toStdString(), lakhGrouping));
    // A negative amount that rounds to zero shows without a sign.
    if (amount < 0 && magnitude != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString MoneyFormat::format(double amount, std::optional<int> fractionDigits) const {
    QString number = formatNumber(amount, fractionDigits);
    const bool negative = number.startsWith(QLatin1Char('-'));
    if (negative)
        number.remove(0, 1);
    QString text = withSymbol(number);
    if (negative)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString MoneyFormat::withSymbol(const QString& number) const {
    const bool blank = symbolSpace || (symbol.size() >= 2 && isAsciiLetter(symbol.back()));
    const QString gap = blank ? QStringLiteral(" ") : QString();
    return symbolAfter ? number + gap + symbol : symbol + gap + number;
}

const MoneyFormat& MoneyFormat::current() {
    return currentFormat();
}

void MoneyFormat::setCurrent(const MoneyFormat& format) {
    currentFormat() = format;
}

MoneyFormat moneyFormatFromProfile(const Json& profile) {
    MoneyFormat f;
    if (!profile.is_object())
        return f;
    auto text = [&](const char* key) -> std::optional<QString> {
        auto it = profile.find(key);
        if (it == profile.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    if (auto s = text("currency_symbol"); s && !s->isEmpty())
        f.symbol = *s;
    if (auto it = profile.find("decimals"); it != profile.end() && it->is_number()) {
        const double d = std::trunc(it->get<double>());
        f.decimals = std::isfinite(d) ? static_cast<int>(std::clamp(d, 0.0, 4.0)) : 2;
    }
    if (auto s = text("decimal_sep"); s && !s->isEmpty())
        f.decimalSeparator = *s;
    if (auto s = text("group_sep"))
        f.groupSeparator = *s;
    f.lakhGrouping = text("group_style") == QStringLiteral("lakh");
    f.symbolAfter = text("symbol_position") == QStringLiteral("after");
    if (auto it = profile.find("symbol_space"); it != profile.end()) {
        f.symbolSpace = (it->is_boolean() && it->get<bool>()) || (it->is_number() && it->get<double>() == 1);
    }
    return f;
}

QString formatMoney(double amount, std::optional<int> fractionDigits) {
    return MoneyFormat::current().format(amount, fractionDigits);
}

QString formatAmount(double amount) {
    return MoneyFormat::current().formatNumber(amount);
}

QString moneyInputText(double amount) {
    MoneyFormat plain;
    plain.decimals = MoneyFormat::current().decimals;
    plain.decimalSeparator = MoneyFormat::current().decimalSeparator;
    plain.groupSeparator.clear();
    return plain.formatNumber(amount);
}

QString numberInputText(double value) {
    QString text = QString::fromStdString(shortestFixedText(std::isfinite(value) ? value : 0.0));
    return text.replace(QLatin1Char('.'), MoneyFormat::current().decimalSeparator);
}

namespace {

bool isDigits(QStringView part) {
    for (QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Whole digits written with a grouping mark: the last group of three, and before it groups of
// three (1,234,567) or of two (12,34,567), after a first group of one to three digits (one or
// two before groups of two).
bool groupsFall(QStringView whole, QChar mark) {
    const QList<QStringView> groups = whole.split(mark);
    for (QStringView g : groups) {
        if (g.isEmpty() || !isDigits(g))
            return false;
    }
    // A grouped number never starts with a zero: "0,125" is no thousands.
    if (groups.back().size() != 3 || groups.front().size() > 3 || groups.front().front() == QLatin1Char('0'))
        return false;
    const auto inner = groups.mid(1, groups.size() - 2);
    const auto allOf = [&](qsizetype n) {
        return std::all_of(inner.begin(), inner.end(), [n](QStringView g) { return g.size() == n; });
    };
    return allOf(3) || (groups.front().size() <= 2 && allOf(2));
}

}  // namespace

std::optional<double> parseAmount(const QString& text, const QString& decimalSeparator,
                                  const QString& symbol) {
    QString typed = text.trimmed();
    // The symbol may stand on either side; letters anywhere else ("1e999", "12abc") make the
    // text something other than an amount rather than another number.
    if (!symbol.isEmpty()) {
        if (typed.startsWith(symbol))
            typed.remove(0, symbol.size());
        else if (typed.startsWith(QLatin1Char('-') + symbol))
            typed.remove(1, symbol.size());
        else if (typed.endsWith(symbol))
            typed.chop(symbol.size());
    }
    QString s;
    for (QChar c : typed) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
            c == QLatin1Char(',') || c == QLatin1Char('-')) {
            s += c;
        } else if (c.isLetter() || c.isMark() || c.isNumber()) {
            return std::nullopt;
        }
    }
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s.remove(0, 1);
    if (s.isEmpty() || s.contains(QLatin1Char('-')))
        return std::nullopt;

    const QChar dot = QLatin1Char('.'), comma = QLatin1Char(',');
    const bool commaShop = decimalSeparator == QStringLiteral(",");
    const auto dots = s.count(dot), commas = s.count(comma);
    // Which mark, if any, is the decimal mark. "." is a decimal point unless it repeats ("0.125"
    // is an eighth in every shop); a comma is one where it cannot be grouping. The text is no
    // number where the marks read no single way: two decimal marks ("12..5"), a grouping mark
    // after the decimal mark ("1.234,5" where "." is the decimal mark) or groups that fall
    // nowhere ("1,2,3").
    std::optional<QChar> mark;
    if (dots > 0 && commas > 0) {
        // Both kinds: the last is the decimal mark, once; a comma after a point only in a shop
        // whose decimal mark the comma is.
        mark = s.lastIndexOf(dot) > s.lastIndexOf(comma) ? dot : comma;
        if (s.count(*mark) != 1 || (*mark == comma && !commaShop))
            return std::nullopt;
    } else if (dots == 1) {
        mark = dot;
    } else if (commas == 1) {
        // A lone comma groups before three digits in a shop whose decimal mark it is not
        // ("1,234" is a thousand and more there).
        if (commaShop || s.size() - s.indexOf(comma) - 1 != 3)
            mark = comma;
    }

    qsizetype point = mark ? s.indexOf(*mark) : -1;
    QStringView whole = point >= 0 ? QStringView(s).left(point) : QStringView(s);
    const QStringView fraction = point >= 0 ? QStringView(s).mid(point + 1) : QStringView();
    const QChar group = mark == dot || (!mark && commas > 0) ? comma : dot;
    QString number;
    if (whole.contains(group)) {
        if (!groupsFall(whole, group))
            return std::nullopt;
        number = whole.toString().remove(group);
    } else {
        if (!isDigits(whole))
            return std::nullopt;
        number = whole.toString();
    }
    if (!isDigits(fraction) || (number.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    if (!fraction.isEmpty())
        number += dot + fraction.toString();
    if (negative)
        number.prepend(QLatin1Char('-'));
    double value = 0;
    if (!readDecimal(number.toStdString(), value))
        return std::nullopt;
    return value;
}

std::optional<double> parseMoney(const QString& text) {
    return parseAmount(text, MoneyFormat::current().decimalSeparator, MoneyFormat::current().symbol);
}

QString formatDecimal(double value, int maxDecimals) {
    const MoneyFormat& shop = MoneyFormat::current();
    const int places = std::clamp(maxDecimals, 0, 6);
    const double magnitude = std::isfinite(value) ? roundPlaces(places, std::fabs(value)) : 0.0;
    const std::string fixed = withoutTrailingZeros(fixedText(magnitude, places));
    const auto dot = fixed.find('.');
    std::string text = groupDigits(std::string_view(fixed).substr(0, dot), shop.groupSeparator.toStdString(),
                                   shop.lakhGrouping);
    if (dot != std::string::npos)
        text += shop.decimalSeparator.toStdString() + fixed.substr(dot + 1);
    // Nothing left after rounding shows without a sign.
    if (value < 0 && magnitude != 0)
        text.insert(0, 1, '-');
    return QString::fromStdString(text);
}

QString formatPercent(double percent) {
    return formatDecimal(percent, 4) + QLatin1Char('%');
}

}  // namespace mw
