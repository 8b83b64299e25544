#pragma once
// The day a stored time falls on for the shop: stored and reply times are UTC, and a sale rung
// up after 19:00 UTC in Karachi belongs to the next local day.
#include <QString>

namespace mw {

// The local calendar day ("yyyy-MM-dd") of a UTC time written "yyyy-MM-dd HH:mm:ss" or in reply
// form ("yyyy-MM-ddTHH:mm:ss.000000Z"). Any other text (a bare date among them) gives its part
// before the first blank, as written.
QString localDayText(const QString& stamp);

}  // namespace mw
