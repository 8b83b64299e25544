#pragma once
#include "core/api/input/Validation.h"

#include <string>

namespace mw {

// 422 "<what> must not be greater than 1000000000000." for a figure worked out from input (a
// line's quantity times its price, a sum) that is above the bound or not finite, so no row
// ever stores inf or a figure no till could hand over. The bound is the validator's kLargestAmount.
void checkAmountBound(double value, const std::string& what);

}  // namespace mw
