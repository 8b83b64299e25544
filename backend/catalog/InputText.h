#pragma once
#include "core/values/Json.h"

#include <string>

namespace mw {

// A text input trimmed of white space at both ends (as the client trims bodies); "" for a
// value that is not a text or holds nothing else.
std::string trimmedText(const Json& value);

}  // namespace mw
