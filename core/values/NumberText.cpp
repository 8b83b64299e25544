/*
 * Reads and writes numbers through std::from_chars and std::to_chars. Reading checks the whole
 * notation by hand before converting, because from_chars alone accepts more forms and stops
 * quietly at the first character it can't use. The plain writers differ in the format they pass to
 * charsOf; quantityText and groupedFixedText build on fixedText and then edit its characters.
 * Nothing here keeps state between calls.
 */
#include "core/values/NumberText.h"

#include "core/values/Numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace mw {

namespace {

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// to_chars into a buffer wide enough for any double in fixed notation with up to 90 decimals.
template <class... Format>
std::string charsOf(double x, Format... format) {
    // The largest double has 309 whole digits; with a sign, a point and 90 decimals that makes 401
    // characters. Should a text still not fit, the result is "0".
    char buf[420];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, format...);
    if (res.ec != std::errc())
        return "0";
    return std::string(buf, res.ptr);
}

}  // namespace

// Returns false without touching `out` when the text is refused, so a caller's earlier value
// survives. The steps follow the notation from left to right: sign, digits, point, digits,
// exponent, end of text.
bool readDecimal(std::string_view t, double& out) {
    std::size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '+' || t[0] == '-'))
        ++i;
    const std::size_t start = i;
    // Set by a digit on either side of the point: "5." and ".5" pass, "." and "-" do not.
    bool digits = false;
    while (i < t.size() && isAsciiDigit(t[i]))
        ++i, digits = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isAsciiDigit(t[i]))
            ++i, digits = true;
    }
    if (!digits)
        return false;
    const std::size_t mantissaEnd = i;
    bool negativeExponent = false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            negativeExponent = t[i++] == '-';
        // An exponent mark needs a digit after it. For "1e", from_chars would read the 1 and leave
        // the "e" behind.
        bool exp = false;
        while (i < t.size() && isAsciiDigit(t[i]))
            ++i, exp = true;
        if (!exp)
            return false;
    }
    if (i != t.size())
        return false;
    // from_chars takes no "+": the sign is read above and the digits from `start` on.
    double d = 0;
    const auto res = std::from_chars(t.data() + start, t.data() + t.size(), d);
    // "1e-400" comes here: its mantissa 1 is in range and its exponent negative, so it reads as 0.
    // "1e400" has no negative exponent and is refused.
    if (res.ec == std::errc::result_out_of_range) {
        // Out of range with a negative exponent is a value below the smallest double (the
        // mantissa alone would be out of range too if it were a huge one): it is 0.
        double mantissa = 0;
        const auto m = std::from_chars(t.data() + start, t.data() + mantissaEnd, mantissa);
        if (m.ec != std::errc() || !negativeExponent)
            return false;
        d = 0;
    } else if (res.ec != std::errc() || res.ptr != t.data() + t.size()) {
        return false;
    }
    if (!std::isfinite(d))
        return false;
    out = negative ? -d : d;
    return true;
}

std::string fixedText(double x, int places) {
    return charsOf(x, std::chars_format::fixed, places > 0 ? places : 0);
}

std::string shortestText(double x) {
    return charsOf(x);
}

std::string shortestFixedText(double x) {
    return charsOf(x, std::chars_format::fixed);
}

std::string realText(double x) {
    std::string text = shortestText(x);
    // A text with an exponent already reads as a real and gets no ".0"; infinities and NaN are
    // left alone too.
    if (std::isfinite(x) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string significantText(double x, int digits) {
    return charsOf(x, std::chars_format::general, digits);
}

std::string scientificText(double x, int places) {
    return charsOf(x, std::chars_format::scientific, places);
}

std::string withoutTrailingZeros(std::string text) {
    // Without a point the zeros belong to the whole number: "100" must not become "1".
    if (text.find('.') == std::string::npos)
        return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

std::string quantityText(double quantity) {
    if (!std::isfinite(quantity))
        return "0";
    if (std::floor(quantity) == quantity)
        return quantity == 0 ? "0" : fixedText(quantity, 0);
    const double rounded = roundPlaces(3, quantity);
    if (rounded == 0)
        return "0";
    return withoutTrailingZeros(fixedText(rounded, 3));
}

std::string groupDigits(std::string_view digits, std::string_view separator, bool lakh) {
    if (separator.empty() || digits.size() <= 3)
        return std::string(digits);
    // The first group from the left is what is left over once the others are full.
    const std::size_t rest = digits.size() - 3;
    const std::size_t size = lakh ? 2 : 3;
    // For "1234567", rest is 4. In threes the first group has 4 % 3 = 1 digit: 1,234,567. With
    // lakh grouping 4 % 2 is 0, so the first group is a full 2: 12,34,567. Left at 0, the result
    // would begin with a separator.
    std::size_t first = rest % size;
    if (first == 0)
        first = size;
    std::string out(digits.substr(0, first));
    for (std::size_t i = first; i < rest; i += size) {
        out += separator;
        out += digits.substr(i, size);
    }
    out += separator;
    out += digits.substr(rest);
    return out;
}

std::string groupedFixedText(double magnitude, int places, std::string_view separator, std::string_view point,
                             bool lakh) {
    // The magnitude must not be negative: a "-" would be counted as a digit when the groups are
    // formed. Callers put the sign in front themselves.
    const std::string fixed = fixedText(magnitude, places);
    const auto dot = fixed.find('.');
    std::string text = groupDigits(std::string_view(fixed).substr(0, dot), separator, lakh);
    if (dot != std::string::npos) {
        text += point;
        text.append(fixed, dot + 1);
    }
    return text;
}

// The result is a view into the caller's characters and must not outlive them. A text of blanks
// alone gives an empty view.
std::string_view trimBlanks(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlankChar(text[b]))
        ++b;
    while (e > b && isBlankChar(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

}  // namespace mw
