#pragma once
// A sale put aside at the till, with its lines; kept per user in the preference store.
#include "app/records/CartLine.h"
#include "core/values/Json.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mw {

struct HeldSale {
    std::string id;
    std::vector<CartLine> lines;
    QDateTime heldAt;  // local time
    std::optional<std::int64_t> customerId;
    std::optional<std::string> customerName;

    // A sale put aside now: a new id (the clock in microseconds) and the local time.
    static HeldSale ofCart(std::vector<CartLine> lines, std::optional<std::int64_t> customerId,
                           std::optional<std::string> customerName);

    // Keys in the order "id", "lines", "heldAt", "customerId", "customerName"; heldAt as local
    // ISO 8601 without zone, with milliseconds; no customer as null.
    Json toJson() const;
    // Throws std::invalid_argument when a required key is missing or of the wrong type.
    static HeldSale fromJson(const Json& map);

    // The list as stored: JSON text of the list of toJson maps.
    static std::string listToText(const std::vector<HeldSale>& sales);
    // The whole list or nothing: any damaged element throws, so no part of it is kept.
    static std::vector<HeldSale> listFromText(const std::string& text);
};

}  // namespace mw
