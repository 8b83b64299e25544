#pragma once
// The characters a receipt printer prints in text mode: printable ASCII as itself and the
// table of code page 858 (the page that initialize() selects) for the rest.
#include <optional>
#include <utility>
#include <vector>

namespace mw {

// The printer byte of a character outside 32 to 126, or nothing when the table lacks it.
std::optional<char> receiptCharByte(char32_t c);
// True when text mode prints the character as itself (below 128) or through the table.
bool printsAsText(char32_t c);
// The whole table, character then byte, in code page order.
const std::vector<std::pair<char32_t, unsigned char>>& receiptCharMap();

}  // namespace mw
