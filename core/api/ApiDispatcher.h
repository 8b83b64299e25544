#pragma once
#include "core/api/ApiRequest.h"
#include "core/api/Route.h"
#include "core/api/auth/AuthUser.h"
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

class Db;
class RequestContext;

// The in-process API: routes a request to its handler after the sign-in and permission
// checks. Requests run one at a time on the caller's thread.
class ApiDispatcher {
  public:
    ApiDispatcher(Db& db, std::string dataFolder, RouteTable routeTable);

    static constexpr const char* baseUrl = "local://app";

    // Raises HttpAbort for refusals; other errors pass through unchanged.
    ApiResponse dispatch(const ApiRequest& request);
    // The client's call: splits path and query, normalises the body, answers a deep copy of
    // the reply; an HttpAbort comes back as ApiError.
    Json call(const std::string& method, const std::string& pathWithQuery, const Json& body = Json::object());

    std::optional<std::string> token;
    Db& db() { return db_; }
    const RouteTable& routeTable() const { return routeTable_; }
    const std::string& dataFolder() const { return dataFolder_; }

  private:
    // The sign-in of a request: its user and the shop's decimals. ownRead: the request's read
    // transaction is its own, not part of one the caller holds open.
    void signIn(RequestContext& ctx, const ApiRequest& request, bool ownRead);

    // The last sign-in that succeeded, by its token's hash, and the database's version when it
    // was read: while nothing has been written since, the same token reads the same user.
    struct SignIn {
        std::string tokenHash;
        std::uint32_t version = 0;
        AuthUser user;
        int decimals = 2;
    };
    std::optional<SignIn> lastSignIn_;

    Db& db_;
    std::string dataFolder_;
    RouteTable routeTable_;
};

}  // namespace mw
