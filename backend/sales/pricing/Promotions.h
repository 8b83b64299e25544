#pragma once
#include "core/values/Json.h"

#include <cstdint>

namespace mw {

class RequestContext;

// The shop's live promotions whose dates include today (the shop's local day), by id.
Json activePromotions(RequestContext& ctx);

// The largest discount one promotion gives the line, rounded to the money places; promotions
// never combine, and on a tie the earlier one stays. 0 when none applies.
double bestPromotionDiscount(const Json& promotions, const Json& categoryId, std::int64_t productId,
                             double unitPrice, double quantity);

}  // namespace mw
