#include "backend/sales/pricing/PlainNumbers.h"

#include <charconv>
#include <cmath>

namespace mw {

namespace {

std::string chars(double x, std::chars_format format, int precision) {
    char buf[400];
    const auto res = precision < 0 ? std::to_chars(buf, buf + sizeof buf, x, format)
                                   : std::to_chars(buf, buf + sizeof buf, x, format, precision);
    return std::string(buf, res.ptr);
}

// Shortest round-trip digits; below a millionth the shortest form is the exponent form.
std::string wholeOrShortest(double x) {
    if (!std::isfinite(x) || x == 0) return "0";  // never "-0"
    if (std::trunc(x) == x) return chars(x, std::chars_format::fixed, 0);
    if (std::fabs(x) < 1e-6) return chars(x, std::chars_format::scientific, -1);
    return chars(x, std::chars_format::fixed, -1);
}

}  // namespace

std::string formatPlainNumber(double x) {
    const std::string s = wholeOrShortest(x);
    return s.find('e') == std::string::npos ? s : chars(x, std::chars_format::fixed, 10);
}

std::string formatLimitNumber(double x) { return wholeOrShortest(x); }

}  // namespace mw
