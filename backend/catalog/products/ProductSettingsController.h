#pragma once
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// The product form's settings that live outside the product's own fields: its tax rate, the
// wholesale price of its first variant and that variant's reorder level in the caller's branch.
class ProductSettingsController {
  public:
    static Json update(RequestContext& ctx);
};

}  // namespace mw
