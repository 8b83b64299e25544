#pragma once
#include <string>

namespace mw {

// The largest amount or quantity the till accepts, typed or worked out.
inline constexpr double kLargestAmount = 1'000'000'000'000.0;

// 422 "<what> must not be greater than 1000000000000." for a figure worked out from input (a
// line's quantity times its price, a sum) that is above the bound or not finite, so no row
// ever stores inf or a figure no till could hand over.
void checkAmountBound(double value, const std::string& what);

}  // namespace mw
