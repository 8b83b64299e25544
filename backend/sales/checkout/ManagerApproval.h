#pragma once
#include "core/api/auth/AuthUser.h"

#include <string>

namespace mw {

class RequestContext;

// The approval step of actions that need a manager. A caller holding `permission` passes as
// their own approver. Otherwise the request must carry "approver_pin" of a user of the shop
// who holds it: none sent gives 403 "approval_required" with the reason, a PIN nobody with
// the permission has gives 403 "invalid_pin". Answers the approving user. The PIN is only
// compared, never kept, logged or put in a message.
AuthUser requireManagerApproval(RequestContext& ctx, const std::string& permission,
                                const std::string& reason);

}  // namespace mw
