#pragma once
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// The till's sales: the priced preview and the stored sale, the sales list and one sale, the
// till's configuration and its quick customer search.
class SaleController {
  public:
    static Json posConfig(RequestContext& ctx);
    static Json customerSearch(RequestContext& ctx);
    static Json receipt(RequestContext& ctx);
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json preview(RequestContext& ctx);
    static Json show(RequestContext& ctx);
    static Json storeReturn(RequestContext& ctx);
};

}  // namespace mw
