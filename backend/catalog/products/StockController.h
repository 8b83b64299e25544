#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

class RequestContext;

// Manual stock changes in the caller's branch, and the stock rows at or under their reorder
// level.
class StockController {
  public:
    static Json adjust(RequestContext& ctx);
    static Json low(RequestContext& ctx);

    // Refuses a delta that is zero at three decimals; non-numbers are the "numeric" rule's.
    static std::optional<std::string> nonZeroDeltaRule(const Json& value);
    // Changes the stock level and its batches and records the adjustment; answers its id.
    static std::int64_t applyStockAdjustment(RequestContext& ctx, std::int64_t variantId, double delta,
                                             const Json& reason);
};

}  // namespace mw
