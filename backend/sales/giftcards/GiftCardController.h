#pragma once
#include "core/values/Json.h"

#include <string>

namespace mw {

class RequestContext;

// Gift cards: a stored balance under a code, issued for an amount the buyer pays and spent at
// the till until nothing is left.
class GiftCardController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json lookup(RequestContext& ctx);
    static Json deactivate(RequestContext& ctx);

    static Json giftCardJson(const Json& card);
    // The caller's shop's active card with the code (blanks at its ends removed), or null.
    static Json findActiveGiftCard(RequestContext& ctx, const std::string& code);
    // Ten random digits that no card of the shop carries yet.
    static std::string makeGiftCardCode(RequestContext& ctx);
};

}  // namespace mw
