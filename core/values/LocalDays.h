#pragma once
// The shop's business days: calendar days of the machine's local time zone, and where they
// begin in the stored UTC timestamp text ("yyyy-MM-dd HH:mm:ss"). A day range on a stored
// timestamp column is
//
//     col >= localDayStart(first) AND col < localDayEnd(last)
//
// a plain comparison of stored texts at full precision, so an index on the column serves it.
// Days are "yyyy-MM-dd" texts. The zone is the C library's (TZ), so daylight-saving changes
// move a day's bounds, never its length in calendar terms.
#include "core/values/Clock.h"

#include <optional>
#include <string>

namespace mw {

// True for a calendar date that exists, written "yyyy-MM-dd" (years 0001 to 9999).
bool isDayText(const std::string& day);

// The instant the local day `day` begins, and the same as stored UTC text. `day` must pass
// isDayText.
TimePoint localDayStartTime(const std::string& day);
std::string localDayStart(const std::string& day);
// The instant the next local day begins: the open end of `day` (after the last day of year 9999
// too). Its stored UTC text, which sorts after every stored time of `day`: past the last instant
// a stored time can hold it is "9999-12-31 24:00:00".
TimePoint localDayEndTime(const std::string& day);
std::string localDayEnd(const std::string& day);

// The local day of an instant; of the backend clock's now.
std::string localDayOf(TimePoint t);
std::string localToday();

// The local day of a stored UTC timestamp ("yyyy-MM-dd HH:mm:ss", "T" and a trailing "Z" or
// fraction allowed). A bare "yyyy-MM-dd" is a calendar date already and is given back as
// written. Nothing when the text is neither.
std::optional<std::string> localDayOfStored(const std::string& stamp);

// The day `n` calendar days after `day` (before it when n is negative).
std::string addDays(const std::string& day, long long n);
// Calendar days from `from` to `to`: negative when `to` comes first.
long long daysBetween(const std::string& from, const std::string& to);

}  // namespace mw
