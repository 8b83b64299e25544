#pragma once
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// The shop's units of measure.
class UomController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);
};

}  // namespace mw
