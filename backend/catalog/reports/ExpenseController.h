#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// The shop's running costs (rent, wages, utilities...) and the profit and loss statement that
// sets them against the gross profit of the same days.
class ExpenseController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);
    static Json profitAndLoss(RequestContext& ctx);

    static const Rules& expenseRules();
    // The categories offered with the list; a category itself is free text.
    static const Json& suggestedCategories();
};

}  // namespace mw
