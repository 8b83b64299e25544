#pragma once
// How the tills page reads a till session: who opened it and when, its sales and cash, and
// whether the count at closing came out even, over or short. All in English as written.
#include "core/values/Json.h"
#include "screens/reports/reports/LogCardModel.h"

#include <vector>

namespace mw {

class TillsReportState {
  public:
    static LogCard buildRow(const Json& shift);
    // The "data" list of a reply of "/reports/shifts" as cards; throws when it has no list.
    static std::vector<LogCard> rows(const Json& reply);
};

}  // namespace mw
