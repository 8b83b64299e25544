#pragma once
// One segment of an API path made from a user's text (a gift-card code, a serial number, a
// name): "/gift-cards/lookup/" + encodePathSegment(code).
#include <QString>

#include <string>

namespace mw {

// The text's UTF-8 bytes percent-encoded with upper-case digits; letters, digits and
// - _ . ! ~ * ' ( ) stay as they are (a blank is %20, "/" is %2F). A segment made only of dots
// is written with every dot encoded ("%2E%2E"), so typed text never names another route.
std::string encodePathSegment(const QString& text);

}  // namespace mw
