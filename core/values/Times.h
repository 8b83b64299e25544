#pragma once
// Stored forms of time stamps and dates. Stored times are UTC "yyyy-MM-dd HH:mm:ss";
// replies show them as "yyyy-MM-ddTHH:mm:ss.000000Z".
#include "core/values/Clock.h"
#include "core/values/Json.h"

#include <optional>
#include <string>

namespace mw {

// True when s holds n ASCII digits from pos on.
bool digitsAt(const std::string& s, std::size_t pos, std::size_t n);

// Stored times and dates hold the years 1 to 9999: the first instant they can hold, and the
// instant just after the last.
inline constexpr TimePoint kFirstStoredTime{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
inline constexpr TimePoint kStoredTimesEnd{std::chrono::sys_days{std::chrono::year{10000} / 1 / 1}};

std::string dbTimestamp(TimePoint t);
std::string dbDateText(TimePoint t);
Json isoTimestamp(const Json& v);
std::string utcIsoText(TimePoint t);
// An ISO 8601 date or date-time; without a zone it is local time. Nothing for a date outside
// the years 1 to 9999, or for a time with a zone whose UTC instant falls outside them.
std::optional<TimePoint> parseDateOrNull(const std::string& text);

}  // namespace mw
