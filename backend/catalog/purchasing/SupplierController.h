#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// The shop's suppliers (their ledgers live with the supplier accounts).
class SupplierController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);

    static const Rules& supplierRules();
};

}  // namespace mw
