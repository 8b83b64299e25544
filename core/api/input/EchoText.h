#pragma once
// Typed text that a refusal repeats back ("There is no active gift card with the code "…"."): kept
// to a length a message can show, cut at a whole character.
#include <string>
#include <string_view>

namespace mw {

inline constexpr std::size_t kEchoedCharacters = 60;

// The text itself when it has at most kEchoedCharacters characters; else its first ones and "…".
std::string echoText(std::string_view typed);

}  // namespace mw
