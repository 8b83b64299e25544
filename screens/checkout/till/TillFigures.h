#pragma once
// Reading the parts of a shift map as the till screens show them; its figures are read with
// replyNumberAt.
#include "core/values/Json.h"

namespace mw {

class TillFigures {
  public:
    // The shift's "summary" map, or an empty map.
    static const Json& summaryOf(const Json& shift);
};

}  // namespace mw
