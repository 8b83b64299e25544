#pragma once
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

class Db;
class RequestContext;

// Staff accounts: list, create, edit (password, PIN, role) and deactivate.
class UserController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);
};

// 4 to 8 digits, nothing else.
std::optional<std::string> validPin(const Json& value);
// Fails when any user of the tenant, deactivated ones included, has the user name.
RuleFunction uniqueUsername(Db& db, std::int64_t tenantId);

}  // namespace mw
