#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// Menu option groups (a size, extras...) with their options and price differences, and the
// links that say which groups a product offers at the till.
class ModifierGroupController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);
    static Json productLinks(RequestContext& ctx);
    static Json setProductGroups(RequestContext& ctx);

    static const Rules& modifierGroupRules();
};

}  // namespace mw
