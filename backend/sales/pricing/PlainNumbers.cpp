#include "backend/sales/pricing/PlainNumbers.h"

#include "core/values/NumberText.h"

#include <cmath>

namespace mw {

namespace {

// Shortest round-trip digits; below a millionth the shortest form is the exponent form.
std::string wholeOrShortest(double x) {
    if (!std::isfinite(x) || x == 0)
        return "0";  // never "-0"
    if (std::trunc(x) == x)
        return fixedText(x, 0);
    if (std::fabs(x) < 1e-6)
        return shortestText(x);
    return shortestFixedText(x);
}

}  // namespace

std::string formatPlainNumber(double x) {
    const std::string s = wholeOrShortest(x);
    return s.find('e') == std::string::npos ? s : fixedText(x, 10);
}

std::string formatLimitNumber(double x) {
    return wholeOrShortest(x);
}

}  // namespace mw
