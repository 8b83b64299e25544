#pragma once
// The tax rates common in the shop's country, as one-click starting points for its own rates.
#include "core/values/Json.h"

#include <vector>

namespace mw {

// The region's rates for the profile's "country_code" (the United States' when it has none):
// highest first, each once; empty when the region lists none.
std::vector<double> commonTaxRates(const Json& shopProfile);

}  // namespace mw
