#pragma once
// The built-in country and currency tables as text, one row a line, fields separated by "|".
// RegionTables parses them once; nothing else should read them.
#include "core/reference/RegionTables.h"

#include <string_view>

namespace mw {

std::string_view countryTableText();
std::string_view currencyTableText();

}  // namespace mw
