/*
 * Converts between day texts and instants through the C library's time zone. A day text is checked
 * and split by dayOf, localMidnight lets mktime find the instant, and dbTimestamp writes it as
 * stored text; the other way, localDayOf asks localtime_r for the date. Adding and counting days
 * works on calendar dates and does not consult the zone. Apart from isDayText and
 * localDayOfStored, the functions that take a day text throw std::invalid_argument when it is not
 * a valid day.
 */
#include "core/values/LocalDays.h"

#include "core/values/Times.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace mw {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

bool digits(const std::string& s, std::size_t at, std::size_t n) {
    // Checked before any character is read, so a text too short for the range is refused.
    if (at + n > s.size())
        return false;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
    }
    return true;
}

// Checks nothing itself: digits must have accepted the same range first.
int number(const std::string& s, std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i)
        v = v * 10 + (s[i] - '0');
    return v;
}

std::optional<year_month_day> dayOf(const std::string& day) {
    if (day.size() != 10 || !digits(day, 0, 4) || day[4] != '-' || !digits(day, 5, 2) || day[7] != '-' ||
        !digits(day, 8, 2))
        return std::nullopt;
    const year_month_day ymd{std::chrono::year{number(day, 0, 4)},
                             std::chrono::month{static_cast<unsigned>(number(day, 5, 2))},
                             std::chrono::day{static_cast<unsigned>(number(day, 8, 2))}};
    // ok() refuses dates such as 2023-02-29, but the calendar type accepts year 0, which needs its
    // own test.
    if (!ymd.ok() || ymd.year() < std::chrono::year{1})
        return std::nullopt;
    return ymd;
}

year_month_day requireDay(const std::string& day) {
    const auto ymd = dayOf(day);
    if (!ymd)
        throw std::invalid_argument("not a day: " + day);
    return *ymd;
}

std::string dayText(const year_month_day& ymd) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

// Local midnight of any day the calendar has, the day after 9999-12-31 among them.
TimePoint localMidnight(const year_month_day& ymd) {
    std::tm tm{};
    tm.tm_year = static_cast<int>(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // Let the C library find whether daylight saving holds at that midnight. Where a zone
    // skips midnight itself, it moves the time to the first hour that exists.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && tm.tm_year != 69)
        return sys_days{ymd};  // outside what the C library handles: the UTC midnight
    return TimePoint{std::chrono::seconds{t}};
}

}  // namespace

bool isDayText(const std::string& day) {
    return dayOf(day).has_value();
}

TimePoint localDayStartTime(const std::string& day) {
    return localMidnight(requireDay(day));
}

TimePoint localDayEndTime(const std::string& day) {
    // The day is added to the calendar date, not 24 hours to the start: a day on which the clocks
    // change is often 23 or 25 hours long.
    return localMidnight(year_month_day{sys_days{requireDay(day)} + std::chrono::days{1}});
}

std::string localDayStart(const std::string& day) {
    return dbTimestamp(localDayStartTime(day));
}

std::string localDayEnd(const std::string& day) {
    const TimePoint end = localDayEndTime(day);
    // "10000-01-01 ..." would sort before every stored time of the year 9999.
    if (end >= kStoredTimesEnd)
        return "9999-12-31 24:00:00";
    return dbTimestamp(end);
}

std::string localDayOf(TimePoint t) {
    // Floored, not truncated: half a second before 1970 must become -1, still in 1969 in UTC,
    // where truncation would give 0 and so the next day.
    const auto secs =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count());
    std::tm tm{};
    if (!localtime_r(&secs, &tm))
        return dbDateText(t);
    char buf[40];  // room for any int the fields could hold
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

std::string localToday() {
    return localDayOf(now());
}

std::optional<std::string> localDayOfStored(const std::string& stamp) {
    if (stamp.size() == 10)
        return isDayText(stamp) ? std::optional<std::string>(stamp) : std::nullopt;
    if (stamp.size() < 19 || !isDayText(stamp.substr(0, 10)) || (stamp[10] != ' ' && stamp[10] != 'T'))
        return std::nullopt;
    // Stored times are UTC whether or not they say so.
    std::string utc = stamp;
    // The search starts at index 19, after the seconds, so the dashes of the date are not taken
    // for a zone offset. "2024-03-05 12:00:00" gets a "Z", while "2024-03-05T12:00:00+02:00" stays
    // as it is.
    if (utc.find_first_of("Zz+-", 19) == std::string::npos)
        utc += 'Z';
    const auto t = parseDateOrNull(utc);
    if (!t)
        return std::nullopt;
    return localDayOf(*t);
}

// Leap days are counted: "2024-02-28" and 2 give "2024-03-01".
std::string addDays(const std::string& day, long long n) {
    return dayText(year_month_day{sys_days{requireDay(day)} + std::chrono::days{n}});
}

long long daysBetween(const std::string& from, const std::string& to) {
    return (sys_days{requireDay(to)} - sys_days{requireDay(from)}).count();
}

}  // namespace mw
