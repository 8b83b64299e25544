#pragma once
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// Two read-only views of stock: what has fallen to its reorder level, with a suggested
// quantity, the last purchase of it, what open orders still bring and what is left to order at
// which cost, and the batches that have expired or soon will.
class StockAlertController {
  public:
    static Json reorder(RequestContext& ctx);
    static Json expiry(RequestContext& ctx);
};

}  // namespace mw
