#pragma once
// The rows of the stock report: every level of the shop's variants in its branches, by product
// name, each with whether it has reached its reorder level.
#include "core/values/Json.h"

#include <cstdint>

namespace mw {

class Db;

class StockReportRows {
  public:
    static Json rows(Db& db, std::int64_t tenantId);
};

}  // namespace mw
