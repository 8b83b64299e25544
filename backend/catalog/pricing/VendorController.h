#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// Vendors: the brands or makers products come from (not the suppliers the shop buys from),
// and the report of what each vendor's products sold.
class VendorController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);
    static Json report(RequestContext& ctx);

    static const Rules& vendorRules();
};

}  // namespace mw
