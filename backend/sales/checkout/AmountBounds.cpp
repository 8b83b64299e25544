/*
 * Refuses a computed amount with a 422 when it is out of range.
 */
#include "backend/sales/checkout/AmountBounds.h"

#include "core/api/HttpAbort.h"

#include <cmath>

namespace mw {

void checkAmountBound(double value, const std::string& what) {
    // NaN compares false with everything, so it needs the separate finite test. The bound applies
    // to negative values too.
    if (!std::isfinite(value) || std::fabs(value) > kLargestAmount)
        abort(422, what + " must not be greater than 1000000000000.");
}

}  // namespace mw
