/*
 * Reads numbers out of JSON values and text, rounds them and writes them as decimal text. The
 * conversions and the sum answer 0 for a value they cannot read, while decimalText throws
 * FormatError for such text. Text goes through two strict parsers, which ignore surrounding
 * whitespace but refuse leftover characters. The money functions share one number of decimals for
 * the whole process, 2 until it is set, so a change affects every later call that reads it.
 */
#include "core/db/Numbers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace mw {

namespace {
// Atomic, so one thread may set it while others format amounts.
std::atomic<int> gMoneyPlaces{2};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Fixed-point writing with exactly `places` decimals, rounding as the C library does.
std::string fixedText(double x, int places) {
    // The largest double has 309 digits before the point; with a sign and the point, 89 places are
    // left for decimals.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, std::max(places, 0));
    return std::string(buf, res.ptr);
}
}  // namespace

int moneyPlaces() { return gMoneyPlaces.load(); }
// A value outside 0 to 4 is pulled to the nearer end: 7 is stored as 4, -1 as 0.
void setMoneyPlaces(int places) { gMoneyPlaces.store(std::clamp(places, 0, 4)); }

bool parseDoubleText(const std::string& text, double& out) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    // Only plain decimal notation with an optional exponent: no hex, no "nan"/"inf".
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    bool digits = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
    }
    // "5." and ".5" pass, while "." or a lone sign has no digit and is refused.
    if (!digits) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        bool exp = false;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, exp = true;
        // An exponent mark needs digits after it: "1e" and "2e+" are refused.
        if (!exp) return false;
    }
    if (i != t.size()) return false;
    errno = 0;
    const double d = std::strtod(t.c_str(), nullptr);
    // "1e999" has valid form but overflows to infinity, so it is refused and out keeps its old
    // value.
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool parseIntText(const std::string& text, std::int64_t& out) {
    std::string t = trimmed(text);
    if (t.empty()) return false;
    const char* b = t.data();
    const char* e = t.data() + t.size();
    // from_chars accepts a leading minus but no plus, so the plus is stepped over here.
    if (*b == '+') ++b;
    std::int64_t v = 0;
    auto res = std::from_chars(b, e, v);
    // The end check refuses "12.5" and "12abc", which from_chars would read as 12; a value beyond
    // 64 bits is reported through ec.
    if (res.ec != std::errc() || res.ptr != e) return false;
    out = v;
    return true;
}

std::int64_t toInt(const Json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) return 0;
        // Converting a double outside the 64-bit range is undefined in C++, so values are capped a
        // little inside 2^63, about 9.223e18.
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        // Cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
        return static_cast<std::int64_t>(std::trunc(d));
    }
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    std::int64_t out = 0;
    // Text must be a whole number: "12.5" gives 0 here, though the number 12.5 gives 12.
    if (v.is_string() && parseIntText(v.get_ref<const std::string&>(), out)) return out;
    return 0;
}

double toDouble(const Json& v) {
    if (v.is_null()) return 0.0;
    if (v.is_number()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? d : 0.0;
    }
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    double out = 0;
    if (v.is_string() && parseDoubleText(v.get_ref<const std::string&>(), out)) return out;
    return 0.0;
}

// Rounds halves away from zero on the absolute value, then puts the sign back, so -1.005 mirrors
// 1.005.
double roundPlaces(int places, double x) {
    if (!std::isfinite(x)) return x;
    double factor = 1;
    for (int i = 0; i < places; ++i) factor *= 10;
    const double v = std::fabs(x) * factor;
    // The small addition rescues products that land just under a whole number: 0.29 * 100 is
    // 28.999999999999996 and must count as 29.
    double f = std::floor(v + 1e-9);
    // The threshold sits just below one half because 1.005 * 100 is 100.49999999999999; it still
    // rounds up to 101, giving 1.01.
    if (v - f >= 0.499999999) f += 1;
    const double r = (x < 0 ? -f : f) / factor;
    return r == 0 ? 0.0 : r;  // never -0
}

double roundMoney(double x) { return roundPlaces(moneyPlaces(), x); }
double roundMoney(double x, int places) { return roundPlaces(places, x); }

double sumValues(const Json& list) {
    double total = 0.0;
    if (!list.is_array()) return total;
    // Items that are not numbers add 0, and the total is not rounded.
    for (const auto& item : list) total += toDouble(item);
    return total;
}

Json decimalText(const Json& v, int places) {
    if (v.is_null()) return Json(nullptr);
    double d = 0;
    if (v.is_string()) {
        // Empty text fails here too and throws, whereas a null value stays null.
        if (!parseDoubleText(v.get_ref<const std::string&>(), d)) {
            throw FormatError("Invalid number: " + v.get<std::string>());
        }
    } else {
        d = toDouble(v);
    }
    if (!std::isfinite(d)) d = 0;
    // Rounding comes before writing, so 1.005 at 2 places is written "1.01".
    return Json(fixedText(roundPlaces(places, d), places));
}

std::string groupedNumberText(double x) {
    if (!std::isfinite(x)) x = 0;
    const int places = moneyPlaces();
    // Written without its sign, so that a minus does not count as a digit when grouping.
    std::string text = fixedText(std::fabs(x), places);
    std::string whole = text, decimals;
    if (auto dot = text.find('.'); dot != std::string::npos) {
        whole = text.substr(0, dot);
        decimals = text.substr(dot + 1);
    }
    std::string grouped;
    const int n = static_cast<int>(whole.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where a multiple of three digits remains: 1234567 has seven digits, so
        // commas fall before index 1 and index 4, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) grouped += ',';
        grouped += whole[static_cast<std::size_t>(i)];
    }
    if (places > 0) grouped += "." + decimals;
    return (x < 0 ? "-" : "") + grouped;
}

// Only true, a number equal to 1 and the text "1" count as true; 2 and "true" do not.
bool isTruthy(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() == 1.0;
    if (v.is_string()) return v.get_ref<const std::string&>() == "1";
    return false;
}

std::string asText(const Json& v) {
    // Returned without quotes, so the text "null" and a JSON null give the same result.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "null";
    return encodeJson(v);
}

}  // namespace mw
