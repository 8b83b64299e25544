#pragma once
#include "core/db/Json.h"

namespace mw {

class RequestContext;

// The signed-in user's open till: the newest shift of the user that is not closed, or null.
// Found by user alone: a till belongs to the cashier who opened it.
Json findOpenShift(RequestContext& ctx);

}  // namespace mw
