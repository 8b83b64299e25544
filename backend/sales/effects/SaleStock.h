#pragma once
// What a sale takes out of the branch's stock: the check before anything is written and the
// moves out of stock levels and batches once the line is stored.
#include "backend/sales/CheckoutState.h"

#include <cstdint>
#include <string>

namespace mw {

class RequestContext;

// Refuses (422) when the caller's branch holds less of the variant than `needed` (within 0.0005).
void checkStockAvailable(RequestContext& ctx, std::int64_t variantId, double needed);
// Every variant the sale needs, in the order the lines first asked for it.
void checkStockNeeds(RequestContext& ctx, const CheckoutState& state);
// Takes the sold line out of the caller's branch: its own variant, or for a product with a recipe
// each ingredient (the line's quantity times the ingredient's, at 3 decimals) and not the product.
void takeLineStock(RequestContext& ctx, const PricedLine& line, const std::string& timestamp);

}  // namespace mw
