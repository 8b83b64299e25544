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

namespace {

struct CivilDate {
    long long year = 0;
    int month = 0, day = 0;
};

struct ClockTime {
    int hour = 0, minute = 0, second = 0;
    long long micros = 0;
    bool hasZone = false;
    long long zoneSeconds = 0;
};

// The date at the start of s ("yyyy-MM-dd", up to six year digits, or "yyyyMMdd"), p moved past
// it; nothing when it is no date of years 1 to 9999 that exists (31 February).
std::optional<CivilDate> readDatePart(const std::string& s, std::size_t& p) {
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
    CivilDate d;
    if (dashed) {
        if (yearDigits < 4 || yearDigits > 6)
            return std::nullopt;
        d.year = std::stoll(s.substr(p, yearDigits));
        p += yearDigits + 1;
        if (!digitsAt(s, p, 2))
            return std::nullopt;
        d.month = num(s, p, 2);
        p += 2;
        if (p >= s.size() || s[p] != '-')
            return std::nullopt;
        ++p;
        if (!digitsAt(s, p, 2))
            return std::nullopt;
        d.day = num(s, p, 2);
        p += 2;
    } else {
        if (yearDigits < 8 || yearDigits > 10)
            return std::nullopt;
        const std::size_t yd = yearDigits - 4;
        d.year = std::stoll(s.substr(p, yd));
        d.month = num(s, p + yd, 2);
        d.day = num(s, p + yd + 2, 2);
        p += yearDigits;
    }
    if (negative)
        d.year = -d.year;
    if (d.year < 1 || d.year > 9999)
        return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
        return std::nullopt;
    // Reject dates that do not exist (31 February).
    long long days = daysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day));
    long long y2;
    unsigned m2, d2;
    civilFromDays(days, y2, m2, d2);
    if (y2 != d.year || static_cast<int>(m2) != d.month || static_cast<int>(d2) != d.day)
        return std::nullopt;
    return d;
}

// The zone after a time ("Z", "+05", "+05:30", "-0330", perhaps after one space), p moved past
// it when there is one; false on a sign without its hours.
bool readZone(const std::string& s, std::size_t& p, ClockTime& t) {
    std::size_t q = p;
    if (q < s.size() && s[q] == ' ')
        ++q;
    if (q < s.size() && (s[q] == 'Z' || s[q] == 'z')) {
        t.hasZone = true;
        p = q + 1;
    } else if (q < s.size() && (s[q] == '+' || s[q] == '-')) {
        const bool minus = s[q] == '-';
        ++q;
        if (!digitsAt(s, q, 2))
            return false;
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
        t.hasZone = true;
        t.zoneSeconds = (zh * 3600LL + zm * 60LL) * (minus ? -1 : 1);
        p = q;
    }
    return true;
}

// The time after the date ("T", "t" or a space, then HH, HH:mm, HH:mm:ss with a fraction, the
// colons optional) and its zone, p moved past them; nothing when they are damaged. No time at
// all is midnight without a zone.
std::optional<ClockTime> readTimePart(const std::string& s, std::size_t& p) {
    ClockTime t;
    if (!(p < s.size() && (s[p] == 'T' || s[p] == 't' || s[p] == ' ')))
        return t;
    ++p;
    if (!digitsAt(s, p, 2))
        return std::nullopt;
    t.hour = num(s, p, 2);
    p += 2;
    auto optionalColon = [&]() {
        if (p < s.size() && s[p] == ':' && digitsAt(s, p + 1, 2)) {
            ++p;
            return true;
        }
        return digitsAt(s, p, 2);
    };
    if (optionalColon()) {
        t.minute = num(s, p, 2);
        p += 2;
        if (optionalColon()) {
            t.second = num(s, p, 2);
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
                t.micros = frac;
            }
        }
    }
    if (t.hour > 24 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    if (!readZone(s, p, t))
        return std::nullopt;
    return t;
}

// The instant of a date and time: with a zone, one whose UTC year still has four digits; without,
// the machine's local time at that moment.
std::optional<TimePoint> instantOf(const CivilDate& d, const ClockTime& t) {
    using namespace std::chrono;
    long long days = daysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day));
    long long secs = days * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
    if (t.hasZone) {
        secs -= t.zoneSeconds;
        // Stored as UTC, the instant must still have a four-digit year.
        const auto at = TimePoint(seconds(secs));
        if (at < kFirstStoredTime || at >= kStoredTimesEnd)
            return std::nullopt;
    } else {
        // Local time: let the C library find the zone's offset for that moment.
        std::tm tm{};
        tm.tm_year = static_cast<int>(d.year - 1900);
        tm.tm_mon = d.month - 1;
        tm.tm_mday = d.day;
        tm.tm_hour = t.hour;
        tm.tm_min = t.minute;
        tm.tm_sec = t.second;
        tm.tm_isdst = -1;
        const std::time_t local = std::mktime(&tm);
        if (local == static_cast<std::time_t>(-1) && !(d.year == 1969 && d.month == 12 && d.day == 31)) {
            return std::nullopt;
        }
        secs = static_cast<long long>(local);
    }
    return TimePoint(seconds(secs) + microseconds(t.micros));
}

}  // namespace

std::optional<TimePoint> parseDateOrNull(const std::string& text) {
    std::size_t p = 0;
    const std::optional<CivilDate> date = readDatePart(text, p);
    if (!date)
        return std::nullopt;
    const std::optional<ClockTime> time = readTimePart(text, p);
    if (!time || p != text.size())
        return std::nullopt;
    return instantOf(*date, *time);
}

}  // namespace mw
