#pragma once
// The sale a user has in hand at the till while the till's screen is closed: its lines, customer,
// discount, split payments and loaded bill, as the screen had them. Kept in memory for the
// signed-in user only; the next till screen shows it again.
#include "app/records/CartLine.h"
#include "core/values/Json.h"

#include <vector>

namespace mw {

struct KeptSale {
    std::vector<CartLine> lines;
    double saleDiscount = 0;
    Json customer;  // the customer's map, or null
    std::vector<Json> splitPayments;
    Json openBill;             // the loaded bill, or null
    bool billUnsaved = false;  // its last save failed

    bool isEmpty() const {
        return lines.empty() && saleDiscount == 0 && customer.is_null() && splitPayments.empty() &&
               openBill.is_null();
    }
};

}  // namespace mw
