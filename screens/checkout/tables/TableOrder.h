#pragma once
// The order the tables dialog shows the shop's tables in: by area, then by name, with the
// numbers in names taken as numbers, as people count them ("Table 2" before "Table 10").
#include "core/values/Json.h"

#include <QString>

namespace mw {

// Below, equal to or above zero as a comes before, with or after b. Runs of digits (of any
// script) compare by their value, the rest letter by letter without regard to case; never
// through the machine's locale. Names that differ only in case or leading zeros still have a
// fixed order.
int compareNaturally(const QString& a, const QString& b);

// The tables of a GET /dining-tables reply's list sorted by area and name; equal ones keep
// their order.
void sortTablesNaturally(Json& tables);

}  // namespace mw
