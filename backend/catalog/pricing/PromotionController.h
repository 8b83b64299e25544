#pragma once
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// Promotions the till applies: a percentage or an amount off, or buy some and get some free;
// for everything, one product or one category; optionally between two dates.
class PromotionController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);

    // The body checked and brought to the columns it is stored in (without tenant and times).
    static Json promotionInput(RequestContext& ctx);
};

}  // namespace mw
