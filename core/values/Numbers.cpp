#include "core/values/Numbers.h"

#include "core/values/NumberText.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>

namespace mw {

namespace {
// Atomic, so one thread may change it while others format amounts; setMoneyPlaces keeps it within
// 0 to 4.
std::atomic<int> gMoneyPlaces{2};
}  // namespace

int moneyPlaces() {
    return gMoneyPlaces.load();
}
void setMoneyPlaces(int places) {
    gMoneyPlaces.store(std::clamp(places, 0, 4));
}

bool parseDoubleText(const std::string& text, double& out) {
    return readDecimal(trimBlanks(text), out);
}

// The whole trimmed text must be an integer within 64 bits: "12.5" and "12 kg" are refused, and
// `out` then keeps its value.
bool parseIntText(const std::string& text, std::int64_t& out) {
    const std::string_view t = trimBlanks(text);
    if (t.empty())
        return false;
    const char* b = t.data();
    const char* e = t.data() + t.size();
    // from_chars accepts a leading "-" but no "+".
    if (*b == '+')
        ++b;
    std::int64_t v = 0;
    auto res = std::from_chars(b, e, v);
    if (res.ec != std::errc() || res.ptr != e)
        return false;
    out = v;
    return true;
}

std::int64_t toInt(const Json& v) {
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d))
            return 0;
        // Converting a double outside the 64-bit range is undefined, so values from 9.2e18 on, a
        // little below the true limit of about 9.223e18, go to the nearest end.
        if (d >= 9.2e18)
            return INT64_MAX;
        if (d <= -9.2e18)
            return INT64_MIN;
        return static_cast<std::int64_t>(std::trunc(d));
    }
    if (v.is_boolean())
        return v.get<bool>() ? 1 : 0;
    // Text must hold an integer: the number 12.5 becomes 12 above, but the text "12.5" gives 0.
    std::int64_t out = 0;
    if (v.is_string() && parseIntText(v.get_ref<const std::string&>(), out))
        return out;
    return 0;
}

double toDouble(const Json& v) {
    if (v.is_null())
        return 0.0;
    if (v.is_number()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? d : 0.0;
    }
    if (v.is_boolean())
        return v.get<bool>() ? 1.0 : 0.0;
    double out = 0;
    if (v.is_string() && parseDoubleText(v.get_ref<const std::string&>(), out))
        return out;
    return 0.0;
}

// Null, booleans and unreadable text give nullopt, so a caller can tell them from a real 0.
std::optional<double> replyNumber(const Json& value) {
    double out = 0;
    if (value.is_number())
        out = value.get<double>();
    else if (!value.is_string() || !parseDoubleText(value.get_ref<const std::string&>(), out))
        return std::nullopt;
    return std::isfinite(out) ? std::optional<double>(out) : std::nullopt;
}

double replyNumberAt(const Json& object, const char* key, double fallback) {
    if (!object.is_object())
        return fallback;
    const auto it = object.find(key);
    return it == object.end() ? fallback : replyNumber(*it).value_or(fallback);
}

// Rounds halves away from zero, with a small tolerance for binary error. 1.005 at 2 places scales
// to about 100.49999999999999; the part above 100 reaches 0.499999999, so it becomes 101 and the
// result is 1.01.
double roundPlaces(int places, double x) {
    if (!std::isfinite(x))
        return x;
    double factor = 1;
    for (int i = 0; i < places; ++i)
        factor *= 10;
    const double v = std::fabs(x) * factor;
    double f = std::floor(v + 1e-9);
    if (v - f >= 0.499999999)
        f += 1;
    const double r = (x < 0 ? -f : f) / factor;
    return r == 0 ? 0.0 : r;  // never -0
}

double roundMoney(double x) {
    return roundPlaces(moneyPlaces(), x);
}
double roundMoney(double x, int places) {
    return roundPlaces(places, x);
}

Json decimalText(const Json& v, int places) {
    if (v.is_null())
        return Json(nullptr);
    double d = 0;
    if (v.is_string()) {
        if (!parseDoubleText(v.get_ref<const std::string&>(), d)) {
            throw FormatError("Invalid number: " + v.get<std::string>());
        }
    } else {
        d = toDouble(v);
    }
    if (!std::isfinite(d))
        d = 0;
    // Rounded before it is written, since fixedText rounds the exact binary value: 1.005 would
    // come out as "1.00" instead of "1.01".
    return Json(fixedText(roundPlaces(places, d), places));
}

std::string groupedNumberText(double x) {
    if (!std::isfinite(x))
        x = 0;
    return (x < 0 ? "-" : "") + groupedFixedText(std::fabs(x), moneyPlaces(), ",", ".");
}

// Just true, the number 1 and the exact text "1" count; 2 and "true" do not.
bool isTruthy(const Json& v) {
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() == 1.0;
    if (v.is_string())
        return v.get_ref<const std::string&>() == "1";
    return false;
}

// Strings come back without JSON quotes; other values are given as JSON text.
std::string asText(const Json& v) {
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return "null";
    return encodeJson(v);
}

}  // namespace mw
