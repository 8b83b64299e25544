#pragma once

namespace mw {

class RequestContext;

// The caller's role's discount limit in percent: the shop's setting
// "role.<role id>.discount_percent", 10 when it is unset or does not read as a number (the
// text is read as it stands: "12,5" does not).
double roleDiscountLimit(RequestContext& ctx);

}  // namespace mw
