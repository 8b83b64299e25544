#pragma once
// The sale's figures on the till: what a cart line looks like to the sales routes, the text
// that says which cart a price preview was asked for, and the totals shown — the backend's
// preview while it still matches the cart, else figures worked out here from the lines and
// the shop's default tax rate (no promotions, tax classes, service charge or cash rounding).
#include "app/records/CartLine.h"
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mw {

// product_variant_id and quantity; modifier_ids and serials only when the line has them. No
// price: the backend prices every line itself.
Json cartLineToApi(const CartLine& line);

// Everything that changes the backend's prices, and nothing else (no notes, sent flags,
// serials, names or local prices).
std::string cartSignature(const std::vector<CartLine>& cart, double saleDiscount,
                          std::optional<std::int64_t> customerId,
                          const std::optional<std::string>& orderType);

// The body of POST /sales/preview: priced as a cash sale.
Json previewBody(const std::vector<CartLine>& cart, double saleDiscount,
                 std::optional<std::int64_t> customerId, const std::optional<std::string>& orderType);

double localSubtotal(const std::vector<CartLine>& cart);
// Per line at the default rate on the line's share after the sale discount, 2 decimals.
double localTax(const std::vector<CartLine>& cart, double saleDiscount, double defaultTaxRate);

struct SaleTotals {
    double subtotal = 0;
    double tax = 0;
    double total = 0;
    double promotions = 0;
    double serviceCharge = 0;
    double rounding = 0;
    double due = 0;
    bool priced = false;  // the figures are the backend's
};

// currentPreview: the preview's data when it matches the cart, else null.
SaleTotals saleTotals(const std::vector<CartLine>& cart, double saleDiscount, double defaultTaxRate,
                      const Json& currentPreview);

}  // namespace mw
