#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

class RequestContext;

// Manual stock changes in the caller's branch, the stock rows at or under their reorder level,
// and the figures of a few products.
class StockController {
  public:
    static Json adjust(RequestContext& ctx);
    static Json low(RequestContext& ctx);
    // The stock figures of the products owning the variants named in "ids" (and of the
    // ingredients of their recipes), summed over each product's variants as "/products" sums
    // them: what a sale or a return can have changed, without reading the whole catalogue.
    static Json ofVariants(RequestContext& ctx);

    // Refuses a delta that is zero at three decimals; non-numbers are the "numeric" rule's.
    static std::optional<std::string> nonZeroDeltaRule(const Json& value);
    // Changes the stock level and its batches and records the adjustment; answers its id.
    static std::int64_t applyStockAdjustment(RequestContext& ctx, std::int64_t variantId, double delta,
                                             const Json& reason);
};

}  // namespace mw
