#pragma once
// One line of a cart, as the till holds it and as a held sale keeps it.
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mw {

struct CartLine {
    std::int64_t variantId = 0;
    std::int64_t productId = 0;
    std::string name;
    double unitPrice = 0;  // options included
    double quantity = 0;   // fractional for weighed goods
    double discountAmount = 0;
    std::vector<Json> modifiers;      // the chosen options, each a map
    std::optional<std::string> note;  // for the kitchen
    bool sent = false;                // already sent to the kitchen
    std::vector<std::string> serials;

    // The six fixed keys, then "modifiers", "note", "sent" and "serials" only when they hold
    // something.
    Json toJson() const;
    // Throws std::invalid_argument when a required key is missing or of the wrong type.
    static CartLine fromJson(const Json& map);
};

}  // namespace mw
