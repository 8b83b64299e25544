#pragma once
// One purchase order as the orders list shows it: number, supplier, subtotal, status and lines.
#include "core/values/Json.h"
#include "screens/backoffice/purchasing/PurchaseOrderLineRow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mw {

struct PurchaseOrderRow {
    std::int64_t id = 0;
    std::string number;
    std::string status;  // "ordered", "partially_received", "received" (or whatever the reply says)
    double subtotal = 0;
    std::string supplierName;  // "Unknown supplier" when the order has none
    std::vector<PurchaseOrderLineRow> lines;

    bool received() const { return status == "received"; }

    // Throws std::invalid_argument when the id, number or status, or one of the lines, does
    // not read; everything else takes its default.
    static PurchaseOrderRow fromJson(const Json& map);
    // Each element through fromJson; one bad element fails the whole list.
    static std::vector<PurchaseOrderRow> listFromJson(const Json& list);
};

}  // namespace mw
