#pragma once
// How the settings and extra-field routes read a body value as text.
#include "core/values/Json.h"

#include <cstddef>
#include <string>

namespace mw {

// null gives "", a text itself, true and false "true" and "false", any other value its JSON
// text (5 gives "5").
std::string valueText(const Json& v);
// Unicode characters of a UTF-8 text (a stray continuation byte counts as nothing).
std::size_t characterCount(const std::string& text);
// The text with its ASCII letters in upper case; other bytes stay as they are.
std::string upperAscii(std::string s);

}  // namespace mw
