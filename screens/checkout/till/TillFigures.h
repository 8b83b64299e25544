#pragma once
// Reading the figures of a shift map as the till screens show them: amounts come as numbers
// or as numeric texts; one missing or unreadable counts as 0.
#include "core/values/Json.h"

namespace mw {

class TillFigures {
  public:
    static double figure(const Json& map, const char* key);
    // The shift's "summary" map, or an empty map.
    static const Json& summaryOf(const Json& shift);
};

}  // namespace mw
