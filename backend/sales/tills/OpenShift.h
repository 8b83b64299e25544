#pragma once
#include "core/values/Json.h"

#include <string>

namespace mw {

class RequestContext;

// The signed-in user's open till: the newest shift of the user that is not closed, or null.
// Found by user alone: a till belongs to the cashier who opened it.
Json findOpenShift(RequestContext& ctx);

// Cash taken at the counter for something other than a sale (a gift card, a payment on a
// customer's account) goes into the user's open till as a movement "in"; nothing without one.
void addCashToOpenTill(RequestContext& ctx, double amount, const std::string& reason,
                       const std::string& stamp);

}  // namespace mw
