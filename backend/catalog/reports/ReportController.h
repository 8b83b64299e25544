#pragma once
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// A margin in percent to one decimal, part of revenue; null without revenue.
Json marginOf(double part, double revenue);

// The read-only figures of the back office: the dashboard of today's trade, the range reports
// over sales, purchases, stock and payments, and the activity log. Everything is worked out on
// request; nothing is stored.
class ReportController {
  public:
    static Json dashboard(RequestContext& ctx);
    static Json sales(RequestContext& ctx);
    static Json purchases(RequestContext& ctx);
    static Json stock(RequestContext& ctx);
    static Json profit(RequestContext& ctx);
    static Json cashiers(RequestContext& ctx);
    static Json payments(RequestContext& ctx);
    static Json audit(RequestContext& ctx);
};

}  // namespace mw
