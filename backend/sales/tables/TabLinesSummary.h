#pragma once
// The figures the list of bills shows for each bill (its value and how many lines have not gone
// to the kitchen), read straight from the stored text of its lines: the list holds hundreds of
// bills, and decoding every line into a map only to add it up costs many times reading it.
#include "core/values/Json.h"

#include <optional>
#include <string_view>

namespace mw {

struct TabLinesSummary {
    // The sum of quantity x unit price over the lines, unrounded, in line order.
    double total = 0;
    // Lines whose "sent" is not true.
    int unsent = 0;

    // The figures of decoded lines (what OpenTabController::decodeTabLines answers).
    static TabLinesSummary of(const Json& lines);
    // The same figures read from the stored text without decoding it. Answers nothing for any
    // text it cannot read with certainty (not a list, an escape it does not follow, a number
    // beyond a double, a quantity written as text, text that is not JSON at all…): the caller
    // then decodes the text and takes `of` its lines.
    static std::optional<TabLinesSummary> scan(std::string_view text);
};

}  // namespace mw
