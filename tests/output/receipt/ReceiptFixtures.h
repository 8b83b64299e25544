#pragma once
// Receipt data in the shape the receipt route answers: a sale with every optional part, and a
// plain return.
#include "core/values/Json.h"

namespace mwtest {

inline mw::Json saleReceiptData() {
    return mw::Json::parse(R"({
      "shop": {"name": "Corner Shop", "address": " 12 Mill Road ", "currency_symbol": "$",
               "header": "Open 8-8", "footer": "   "},
      "extras": [{"label": "Delivery instructions", "value": "Ring the back door"}],
      "tax_number": "TX-991",
      "invoice": "INV-20250319-0001", "type": "sale", "reason": null,
      "date": "2025-03-19T20:30:00.000000Z",
      "cashier": "Olive Owner", "customer": "Amy Ames",
      "lines": [
        {"name": "Espresso beans 1kg", "quantity": 2.0, "unit_price": 12.5, "line_total": 25.0,
         "note": " Brand: Roastery ", "modifiers": [{"name": "Ground"}]},
        {"name": "Milk", "quantity": 0.5, "unit_price": 3, "line_total": 1.5}
      ],
      "subtotal": 26.5, "discount": 1.0, "tax": 2.55, "total": 28.05,
      "service_charge": 0, "rounding": -0.05, "amount_due": 28.0, "loyalty_points": 120,
      "payments": [{"method": "cash", "amount": 20.0, "tendered": 30.0},
                   {"method": "gift_card", "amount": 8.0, "tendered": null}],
      "paid": 38.0, "change": 10.0
    })");
}

inline mw::Json returnReceiptData() {
    return mw::Json::parse(R"({
      "shop": {"name": "Corner Shop", "address": null, "currency_symbol": "$", "header": null,
               "footer": "See you soon\nCorner Shop"},
      "invoice": "INV-20250320-0002", "type": "return", "reason": "Damaged",
      "date": "2025-03-20T09:05:00.000000Z", "cashier": "Olive Owner", "customer": null,
      "lines": [{"name": "Milk", "quantity": 1, "unit_price": 3.0, "line_total": 3.0}],
      "subtotal": 3.0, "discount": 0, "tax": 0, "total": 3.0,
      "payments": [{"method": "cash", "amount": 3.0, "tendered": null}], "paid": 3.0, "change": 0
    })");
}

}  // namespace mwtest
