#pragma once
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// Tills: a cashier's drawer from its opening float to its count. The X report is the open
// shift's JSON, the Z report the JSON the close answers; both work their figures out afresh
// from the shift's sales, payments and cash movements.
class ShiftController {
  public:
    static Json index(RequestContext& ctx);
    static Json current(RequestContext& ctx);
    static Json open(RequestContext& ctx);
    static Json cashMovement(RequestContext& ctx);
    static Json close(RequestContext& ctx);

    // The form every till route answers a shift in.
    static Json shiftJson(RequestContext& ctx, const Json& shift);
    // Sales, returns (what they paid out of the drawer and what went back to customers' accounts),
    // payments by method, cash in and out and the cash the drawer should hold.
    static Json shiftSummary(RequestContext& ctx, const Json& shift);
};

}  // namespace mw
