#include "core/values/Times.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace mw {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

std::string formatUtc(TimePoint t, char sep) {
    using namespace std::chrono;
    const long long secs = floor<seconds>(t.time_since_epoch()).count();
    long long days = secs / 86400;
    long long rem = secs % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    long long y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u%c%02lld:%02lld:%02lld", y, m, d, sep, rem / 3600,
                  (rem / 60) % 60, rem % 60);
    return buf;
}

int num(const std::string& s, std::size_t pos, std::size_t n) {
    return std::stoi(s.substr(pos, n));
}

}  // namespace

bool digitsAt(const std::string& s, std::size_t pos, std::size_t n) {
    if (pos + n > s.size())
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[pos + i])))
            return false;
    }
    return true;
}

std::string dbTimestamp(TimePoint t) {
    return formatUtc(t, ' ');
}

std::string dbDateText(TimePoint t) {
    return dbTimestamp(t).substr(0, 10);
}

Json isoTimestamp(const Json& v) {
    if (v.is_null())
        return Json(nullptr);
    std::string s = v.is_string() ? v.get<std::string>() : encodeJson(v);
    if (s.find('T') != std::string::npos)
        return Json(s);
    if (s.size() == 10)
        s += " 00:00:00";
    if (auto blank = s.find(' '); blank != std::string::npos)
        s[blank] = 'T';
    return Json(s + ".000000Z");
}

std::string utcIsoText(TimePoint t) {
    return formatUtc(t, 'T') + "+00:00";
}

std::optional<TimePoint> parseDateOrNull(const std::string& text) {
    const std::string& s = text;
    std::size_t p = 0;
    bool negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        negative = s[p] == '-';
        ++p;
    }
    std::size_t yearDigits = 0;
    while (p + yearDigits < s.size() && std::isdigit(static_cast<unsigned char>(s[p + yearDigits])))
        ++yearDigits;
    // Without separators the year is whatever stands before the last four digits (MMdd).
    bool dashed = p + yearDigits < s.size() && s[p + yearDigits] == '-';
    long long year;
    int month, day;
    if (dashed) {
        if (yearDigits < 4 || yearDigits > 6)
            return std::nullopt;
        year = std::stoll(s.substr(p, yearDigits));
        p += yearDigits + 1;
        if (!digitsAt(s, p, 2))
            return std::nullopt;
        month = num(s, p, 2);
        p += 2;
        if (p >= s.size() || s[p] != '-')
            return std::nullopt;
        ++p;
        if (!digitsAt(s, p, 2))
            return std::nullopt;
        day = num(s, p, 2);
        p += 2;
    } else {
        if (yearDigits < 8 || yearDigits > 10)
            return std::nullopt;
        const std::size_t yd = yearDigits - 4;
        year = std::stoll(s.substr(p, yd));
        month = num(s, p + yd, 2);
        day = num(s, p + yd + 2, 2);
        p += yearDigits;
    }
    if (negative)
        year = -year;
    if (year < 1 || year > 9999)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // Reject dates that do not exist (31 February).
    {
        long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
        long long y2;
        unsigned m2, d2;
        civilFromDays(days, y2, m2, d2);
        if (y2 != year || static_cast<int>(m2) != month || static_cast<int>(d2) != day)
            return std::nullopt;
    }
    int hour = 0, minute = 0, second = 0;
    long long micros = 0;
    bool hasZone = false;
    long long zoneSeconds = 0;
    if (p < s.size() && (s[p] == 'T' || s[p] == 't' || s[p] == ' ')) {
        ++p;
        if (!digitsAt(s, p, 2))
            return std::nullopt;
        hour = num(s, p, 2);
        p += 2;
        auto optionalColon = [&]() {
            if (p < s.size() && s[p] == ':' && digitsAt(s, p + 1, 2)) {
                ++p;
                return true;
            }
            return digitsAt(s, p, 2);
        };
        if (optionalColon()) {
            minute = num(s, p, 2);
            p += 2;
            if (optionalColon()) {
                second = num(s, p, 2);
                p += 2;
                if (p < s.size() && (s[p] == '.' || s[p] == ',') && digitsAt(s, p + 1, 1)) {
                    ++p;
                    std::size_t n = 0;
                    long long frac = 0;
                    while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) {
                        if (n < 6)
                            frac = frac * 10 + (s[p] - '0');
                        ++n;
                        ++p;
                    }
                    for (std::size_t i = n; i < 6; ++i)
                        frac *= 10;
                    micros = frac;
                }
            }
        }
        if (hour > 24 || minute > 59 || second > 59)
            return std::nullopt;
        std::size_t q = p;
        if (q < s.size() && s[q] == ' ')
            ++q;
        if (q < s.size() && (s[q] == 'Z' || s[q] == 'z')) {
            hasZone = true;
            p = q + 1;
        } else if (q < s.size() && (s[q] == '+' || s[q] == '-')) {
            const bool minus = s[q] == '-';
            ++q;
            if (!digitsAt(s, q, 2))
                return std::nullopt;
            int zh = num(s, q, 2);
            q += 2;
            int zm = 0;
            if (q < s.size() && s[q] == ':' && digitsAt(s, q + 1, 2)) {
                zm = num(s, q + 1, 2);
                q += 3;
            } else if (digitsAt(s, q, 2)) {
                zm = num(s, q, 2);
                q += 2;
            }
            hasZone = true;
            zoneSeconds = (zh * 3600LL + zm * 60LL) * (minus ? -1 : 1);
            p = q;
        }
    }
    if (p != s.size())
        return std::nullopt;
    using namespace std::chrono;
    long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    long long secs = days * 86400 + hour * 3600LL + minute * 60LL + second;
    if (hasZone) {
        secs -= zoneSeconds;
        // Stored as UTC, the instant must still have a four-digit year.
        const auto at = TimePoint(seconds(secs));
        if (at < kFirstStoredTime || at >= kStoredTimesEnd)
            return std::nullopt;
    } else {
        // Local time: let the C library find the zone's offset for that moment.
        std::tm tm{};
        tm.tm_year = static_cast<int>(year - 1900);
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        tm.tm_isdst = -1;
        const std::time_t local = std::mktime(&tm);
        if (local == static_cast<std::time_t>(-1) && !(year == 1969 && month == 12 && day == 31)) {
            return std::nullopt;
        }
        secs = static_cast<long long>(local);
    }
    return TimePoint(seconds(secs) + microseconds(micros));
}

}  // namespace mw
