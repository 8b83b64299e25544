#pragma once
// The sale's figures on the till: what a cart line looks like to the sales routes, the text
// that says which cart a price preview was asked for, and the totals shown. The figures are
// only ever the backend's: the till never prices a cart itself, since only the backend knows
// the shop's money places, tax classes, promotions, service charge and cash rounding.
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

struct SaleTotals {
    double subtotal = 0;
    double tax = 0;
    double total = 0;
    double promotions = 0;
    double serviceCharge = 0;
    double rounding = 0;
    double due = 0;
    bool known = false;   // the figures are a preview's, perhaps of the cart as it was
    bool priced = false;  // the figures are the preview of the cart as it is
};

// lastPreview: the last accepted preview's data (null when none); current: it was asked for the
// cart as it is now. Until a cart's own preview answers, the last one's figures stand.
SaleTotals saleTotals(const Json& lastPreview, bool current);

}  // namespace mw
