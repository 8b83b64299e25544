#pragma once
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// Abbreviation, group and conversion of the shop's units that came with a business preset.
class UomMetaController {
  public:
    static Json index(RequestContext& ctx);
};

}  // namespace mw
