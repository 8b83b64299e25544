#pragma once
// Reading a report reply's values for the screen: lists and maps that may be missing and
// numbers in their plain shortest form (money is read with replyNumberAt).
#include "core/values/Json.h"

#include <QString>

#include <memory>

namespace mw {

// A reply kept by a report and shared with the tables drawn from it, which read their rows
// from it as they show them.
using SharedJson = std::shared_ptr<const Json>;

// The list under key, or an empty list when the reply has none.
const Json& replyList(const Json& reply, const char* key = "data");
// The map under key, or an empty map.
const Json& replyMap(const Json& reply, const char* key);
// A text value as it stands, a number as its plain number text, anything else empty.
QString textAt(const Json& row, const char* key);
// A number as a report shows a count or quantity: in the shop's writing, up to 3 decimals and
// none on a whole one (formatDecimal); anything else empty.
QString numberText(const Json& value);
QString numberAt(const Json& row, const char* key);
// An amount, count or date kept left to right inside right-to-left text ("-4.00" never shows
// its minus after the digits).
QString numberRun(const QString& text);
// A margin as the reply gives it, in the shop's writing, followed by "%"; nothing for null.
QString marginText(const Json& value);

}  // namespace mw
