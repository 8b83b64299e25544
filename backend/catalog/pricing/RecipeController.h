#pragma once
#include "core/values/Json.h"

namespace mw {

class RequestContext;

// Recipes: the stock items, and how much of each, that one unit of a product uses up.
class RecipeController {
  public:
    static Json index(RequestContext& ctx);
    static Json update(RequestContext& ctx);
};

}  // namespace mw
