#pragma once
// Numbers as text, the same on every machine: "." is the decimal point whatever the process's
// locale, and nothing groups digits unless asked. Every layer reads and writes numbers here
// (std::from_chars and std::to_chars never consult the locale).
#include <string>
#include <string_view>

namespace mw {

// A whole text in plain decimal notation: an optional sign, digits with at most one ".", an
// optional exponent ("12.5", "-0.001", ".5", "1e-3"). No blanks, hex, "inf" or "nan"; a value
// too large for a double is refused, one too small reads as 0.
bool readDecimal(std::string_view text, double& out);

// Exactly `places` decimals (none when 0 or less), the binary value rounded exactly.
std::string fixedText(double x, int places);
// The shortest text that reads back as x, fixed or exponent form, whichever is shorter
// ("0.05", "100000", "1e+22").
std::string shortestText(double x);
// The shortest text that reads back as x, always in fixed notation ("0.0000001").
std::string shortestFixedText(double x);
// As shortestText, with ".0" after a whole number so it reads as a real ("1.0", "0.05").
std::string realText(double x);
// At most `digits` significant digits, as printf's %.<digits>g writes them ("2.5", "1e-05").
std::string significantText(double x, int digits);
// The exponent form with `places` decimals ("1.0000000000000e-05").
std::string scientificText(double x, int places);
// A number text without the zeros that end its decimals, nor then a bare point
// ("2.500" -> "2.5", "3.000" -> "3"); a text without a point is left as it is.
std::string withoutTrailingZeros(std::string text);
// A quantity with at most 3 decimals, trailing zeros dropped: 3 -> "3", 0.3333 -> "0.333",
// 0.1 + 0.2 -> "0.3"; one that rounds to nothing, or is not finite, is "0".
std::string quantityText(double quantity);

// A run of digits grouped from the right by `separator`: threes (1,234,567), or with lakh
// grouping a three then twos (12,34,567). No grouping when the separator is empty.
std::string groupDigits(std::string_view digits, std::string_view separator, bool lakh = false);
// The magnitude with `places` decimals, its whole digits grouped, `point` before the decimals.
std::string groupedFixedText(double magnitude, int places, std::string_view separator, std::string_view point,
                             bool lakh = false);

// The text without blanks (space, tab, line feed, carriage return, form feed, vertical tab) at
// either end.
std::string_view trimBlanks(std::string_view text);

}  // namespace mw
