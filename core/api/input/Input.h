#pragma once
#include "core/db/Json.h"

namespace mw {

// Texts trimmed of Unicode white space at both ends, empty texts become null; lists and
// maps are normalised item by item. Nesting is walked without recursion so that a hostile
// body cannot exhaust the stack.
Json normalizeInput(const Json& value);

}  // namespace mw
