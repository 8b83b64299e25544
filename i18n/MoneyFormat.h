#pragma once
// How money is shown and read: the shop's symbol, decimals, separators, lakh or standard
// grouping and the place of the symbol. Rounding is half away from zero (roundPlaces), the
// same as the backend's, never the ties-to-even of printf.
#include "core/values/Json.h"

#include <QString>

#include <optional>

namespace mw {

class MoneyFormat {
  public:
    QString symbol = QStringLiteral("$");
    int decimals = 2;  // 0 to 4
    QString decimalSeparator = QStringLiteral(".");
    QString groupSeparator = QStringLiteral(",");  // empty: no grouping
    bool lakhGrouping = false;                     // 12,34,567 instead of 1,234,567
    bool symbolAfter = false;
    bool symbolSpace = false;  // always a blank between symbol and amount

    // With the symbol; fractionDigits replaces the decimals for this one call.
    QString format(double amount, std::optional<int> fractionDigits = std::nullopt) const;
    QString formatNumber(double amount, std::optional<int> fractionDigits = std::nullopt) const;
    // A number already written (one being typed) with the symbol on its side.
    QString withSymbol(const QString& number) const;

    // The app-wide format: defaults at start, replaced by each shop-profile load.
    static const MoneyFormat& current();
    static void setCurrent(const MoneyFormat& format);
};

MoneyFormat moneyFormatFromProfile(const Json& profile);

QString formatMoney(double amount, std::optional<int> fractionDigits = std::nullopt);
// Without the symbol, with the current decimals.
QString formatAmount(double amount);
// The starting text of an amount field: current decimals and decimal separator, nothing else.
QString moneyInputText(double amount);
// The starting text of a field for a number that is not money (a percentage, a rate): every
// decimal it has (12.5 stays 12.5 in a shop without decimals), the current decimal separator.
QString numberInputText(double value);
// A typed amount, or nothing; tolerant of signs such as "$", blanks and either decimal mark.
// The shop's symbol may stand before or after the number; any other letter, or a digit of
// another script, makes it no amount. "." is always a decimal point unless it repeats; a
// grouping mark is read only where it cannot be one (it repeats, or the other mark follows it
// as the decimal point), and only where groups fall (1,234,567 or 12,34,567). A text the marks
// read no single way is no amount, never a guess: "12..5", "1.234,5" in a shop whose decimal
// mark is ".", "1,2,3".
std::optional<double> parseAmount(const QString& text, const QString& decimalSeparator,
                                  const QString& symbol = QString());
std::optional<double> parseMoney(const QString& text);

// A number shown that is not money (a quantity, stock level, rate, percentage or count) as the
// shop writes numbers: its decimal mark and grouping, at most `maxDecimals` decimals with the
// zeros that end them dropped, so a whole one has none ("161,5", "1.250", "17"). Not for a
// field's starting text, whose grouping marks would not read back (numberInputText).
QString formatDecimal(double value, int maxDecimals = 3);
// A percentage the same way, its sign after it ("17,5%").
QString formatPercent(double percent);

}  // namespace mw
