#pragma once
// A customer as the till holds one: read from the customer rows and the till's search rows.
#include "core/values/Json.h"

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

    // Throws std::invalid_argument when a key breaks its rule (id, name, phone, email,
    // address, loyalty points); the two credit figures read as 0 when they are no number.
    static Customer fromJson(const Json& map);
    // The map fromJson reads back into the same customer.
    Json toJson() const;
};

}  // namespace mw
