#include "i18n/MoneyFormat.h"

#include "core/values/NumberText.h"
#include "core/values/Numbers.h"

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
    if (s.isEmpty() || s == QStringLiteral("-"))
        return std::nullopt;

    const auto lastDot = s.lastIndexOf(QLatin1Char('.'));
    const auto lastComma = s.lastIndexOf(QLatin1Char(','));
    std::optional<QChar> mark;
    if (lastDot >= 0 && lastComma >= 0) {
        mark = lastDot > lastComma ? QLatin1Char('.') : QLatin1Char(',');
    } else if (lastDot >= 0) {
        // A point is a decimal point unless it repeats: "0.125" is an eighth in every shop.
        if (s.count(QLatin1Char('.')) == 1)
            mark = QLatin1Char('.');
    } else if (lastComma >= 0) {
        // A comma groups where it repeats, or before three digits in a shop whose decimal mark
        // it is not ("1,234" is a thousand and more there).
        const bool group = s.count(QLatin1Char(',')) > 1 ||
                           (s.size() - lastComma - 1 == 3 && decimalSeparator != QStringLiteral(","));
        if (!group)
            mark = QLatin1Char(',');
    }
    if (!mark) {
        s.remove(QLatin1Char('.'));
        s.remove(QLatin1Char(','));
    } else {
        s.remove(*mark == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.'));
        if (*mark == QLatin1Char(','))
            s.replace(QLatin1Char(','), QLatin1Char('.'));
    }

    // An optional leading "-", digits, at most one point.
    int points = 0, digits = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('-')) {
            if (i != 0)
                return std::nullopt;
        } else if (c == QLatin1Char('.')) {
            if (++points > 1)
                return std::nullopt;
        } else {
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    double value = 0;
    if (!readDecimal(s.toStdString(), value))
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
