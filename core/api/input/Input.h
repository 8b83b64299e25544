#pragma once
#include "core/values/Json.h"

#include <cstddef>
#include <optional>
#include <string>

namespace mw {

// Texts trimmed of Unicode white space at both ends, empty texts become null (a text made only
// of no-break spaces is kept as it stands); lists and
// maps are normalised item by item. Nesting is walked without recursion so that a hostile
// body cannot exhaust the stack.
Json normalizeInput(const Json& value);

// Bodies nested deeper than this are refused: nothing the program sends comes near it, and the
// JSON library copies and prints values by recursion.
constexpr std::size_t kMaxBodyDepth = 512;
// Bodies are bounded in size too, far above anything the program sends (a sale or an order of
// 10,000 lines, a map of 1,000 keys): past the bounds the work a body asks for would hold the
// window's thread for seconds or minutes (a map is searched key by key as it is built).
constexpr std::size_t kMaxBodyListItems = 10'000;
constexpr std::size_t kMaxBodyKeys = 1'000;
constexpr std::size_t kMaxBodyValues = 200'000;

// Why a body is refused before anything reads it: nested deeper than kMaxBodyDepth (400), or a
// list, a map or the whole body past its bound (422, with the field's path in `errors`).
struct BodyRefusal {
    int status = 0;
    std::string message;
    Json errors;
};

// The first bound the body breaks, found without recursion and in time bounded by the bounds
// themselves, however large the body; nothing when it keeps them all.
std::optional<BodyRefusal> refusedBody(const Json& body);

}  // namespace mw
