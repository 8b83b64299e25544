#pragma once
// Dates typed into forms and queries, in the one form they are stored and compared in:
// "yyyy-MM-dd". The "date" rule also accepts compact dates ("20250310") and date-times; stored
// as typed, those would sort wrongly against every other date.
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

#include <optional>
#include <string>

namespace mw {

// The calendar date a value names, as "yyyy-MM-dd": the date as written, so a time and a zone
// after it are dropped, not converted. Nothing when the value is not a text the "date" rule
// accepts, or when its year does not fit four digits.
std::optional<std::string> dateInputText(const Json& value);

// A rule to put after "date": refuses dates that pass it but have no stored form (a year
// outside 1 to 9999), with the "date" rule's own message. `field` is the name the message
// shows ("starts on").
RuleFunction storableDate(const std::string& field);

}  // namespace mw
