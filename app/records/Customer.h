#pragma once
// A customer as the till and the customers screen hold it, read from a customer map of the
// API (a customer row or a row of the till's customer search).
#include "core/db/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

struct Customer {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> phone;
    std::optional<std::string> email;
    double creditLimit = 0;
    double creditBalance = 0;  // what the customer owes the shop
    std::int64_t loyaltyPoints = 0;

    // Throws std::invalid_argument when id, name, phone, email, address or loyalty_points has
    // the wrong type; the two credit figures read 0 when they are missing or unreadable.
    static Customer fromJson(const Json& map);
};

}  // namespace mw
