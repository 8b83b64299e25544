#pragma once
// One line of a purchase order as the orders list and the receive dialog use it.
#include "core/values/Json.h"

#include <cstdint>
#include <string>

namespace mw {

struct PurchaseOrderLineRow {
    std::int64_t id = 0;
    std::string productName;  // "Unknown" when the reply names no product
    double quantityOrdered = 0;
    double quantityReceived = 0;

    // What is still to come in: ordered less received.
    double outstanding() const { return quantityOrdered - quantityReceived; }

    // Throws std::invalid_argument when "id" or "product_variant_id" is not an integer;
    // missing names and quantities take their defaults.
    static PurchaseOrderLineRow fromJson(const Json& map);
};

}  // namespace mw
