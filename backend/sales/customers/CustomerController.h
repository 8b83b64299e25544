#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// The shop's customers: the list with its search, the account with the latest sales, and
// payments that lower what a customer owes on store credit.
class CustomerController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);
    static Json ledger(RequestContext& ctx);
    static Json recordPayment(RequestContext& ctx);

    static const Rules& customerRules();
};

}  // namespace mw
