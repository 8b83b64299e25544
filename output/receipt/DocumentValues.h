#pragma once
// How the document builders read the loosely typed values of receipt and ticket data.
#include "core/values/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// In a namespace of their own: their plain names (trimmedText…) exist elsewhere with other types.
namespace mw::docvalues {

// The value under key, or null when the map lacks it (or is no map).
const Json& fieldOf(const Json& map, const char* key);
// A value as printed text (valueText of the API's input): null and absent give the empty text,
// never "null"; a text is itself, anything else its JSON text.
QString printedText(const Json& value);
QString trimmedText(const Json& value);
// The number under key; a value of another type is damaged data and throws.
double numberOf(const Json& map, const char* key);
// Like numberOf, but null or absent give nothing.
std::optional<double> optionalNumberOf(const Json& map, const char* key);
// The list under key; null or absent give an empty list, another type throws.
const Json& listOf(const Json& map, const char* key);
// The local date and time of a stored or reply timestamp (UTC when marked so), if it reads as one.
std::optional<QDateTime> localDateTimeOf(const Json& value);

}  // namespace mw::docvalues
