#pragma once
#include "core/values/Json.h"

#include <cstddef>

namespace mw {

// Texts trimmed of Unicode white space at both ends, empty texts become null (a text made only
// of no-break spaces is kept as it stands); lists and
// maps are normalised item by item. Nesting is walked without recursion so that a hostile
// body cannot exhaust the stack.
Json normalizeInput(const Json& value);

// Bodies nested deeper than this are refused: nothing the program sends comes near it, and the
// JSON library copies and prints values by recursion.
constexpr std::size_t kMaxBodyDepth = 512;
// How deeply lists and maps nest in value (0 for a plain value, 1 for [] or {}), counted
// without recursion.
std::size_t nestingDepth(const Json& value);

}  // namespace mw
