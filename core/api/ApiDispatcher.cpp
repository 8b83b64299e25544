#include "core/api/ApiDispatcher.h"

#include "core/api/ApiError.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/auth/AuthUser.h"
#include "core/api/auth/Permissions.h"
#include "core/api/input/EchoText.h"
#include "core/api/input/Input.h"
#include "core/api/input/UrlText.h"
#include "core/db/Db.h"
#include "core/db/StorageFault.h"
#include "core/values/Numbers.h"

namespace mw {

ApiDispatcher::ApiDispatcher(Db& db, std::string dataFolder, RouteTable routeTable)
    : db_(db), dataFolder_(std::move(dataFolder)), routeTable_(std::move(routeTable)) {}

ApiResponse ApiDispatcher::dispatch(const ApiRequest& request) {
    auto match = routeTable_.match(request.method, request.path);
    if (!match)
        throw HttpAbort(404, "The route api" + echoText(request.path) + " could not be found.");
    const Route& route = *match->route;
    RequestContext ctx(db_, request, std::move(match->params), dataFolder_);
    if (route.requiresAuth) {
        // The token, the user, the role and the shop's decimals are read under one lock.
        const bool ownRead = !db_.inTransaction();
        db_.reading([&] { signIn(ctx, request, ownRead); });
        if (!ctx.user)
            throw HttpAbort(401, "Unauthenticated.");
        if (!route.permissions.empty() &&
            !permitsAny(ctx.user->permissions, route.permissions, request.method))
            throw HttpAbort(403, "Missing permission: " + permissionsText(route.permissions));
    }
    return ApiResponse{route.handler(ctx)};
}

void ApiDispatcher::signIn(RequestContext& ctx, const ApiRequest& request, bool ownRead) {
    // In a read of its own (no transaction of a caller's, whose writes would not count until
    // committed), the version read under its lock covers every commit, this connection's and
    // other programs' alike.
    std::optional<std::uint32_t> version;
    std::string hash;
    if (ownRead && request.token && !request.token->empty()) {
        version = db_.dataVersion();
        hash = tokenHash(*request.token);
        if (lastSignIn_ && lastSignIn_->version == *version && lastSignIn_->tokenHash == hash) {
            ctx.user = lastSignIn_->user;
            setMoneyPlaces(lastSignIn_->decimals);
            return;
        }
    }
    lastSignIn_.reset();
    ctx.user = authenticateToken(db_, request.token);
    if (!ctx.user)
        return;
    const int decimals = shopDecimals(db_, ctx.user->tenantId());
    setMoneyPlaces(decimals);
    if (version)
        lastSignIn_ = SignIn{hash, *version, *ctx.user, decimals};
}

Json ApiDispatcher::call(const std::string& method, const std::string& pathWithQuery, const Json& body) {
    std::string ref = pathWithQuery;
    if (auto hash = ref.find('#'); hash != std::string::npos)
        ref.erase(hash);
    std::string path = ref, query;
    if (auto q = ref.find('?'); q != std::string::npos) {
        path = ref.substr(0, q);
        query = ref.substr(q + 1);
    }
    if (path.empty() || path.front() != '/')
        path.insert(path.begin(), '/');

    ApiRequest request;
    request.method = method;
    request.path = path;
    request.query = decodeQuery(query);
    if (!body.is_null() && !body.is_object())
        throw ApiError(400, "The request body must be a JSON object.");
    if (const auto refusal = refusedBody(body))
        throw ApiError(refusal->status, refusal->message, refusal->errors);
    request.body = body.is_null() ? Json::object() : normalizeInput(body);
    request.token = token;
    try {
        // The reply map is built fresh by the handler and owned by nobody else, so handing it
        // over is already a copy that shares nothing with the backend; encoding and decoding
        // it again would triple the cost of large lists.
        return std::move(dispatch(request).data);
    } catch (const HttpAbort& abort) {
        throw ApiError(abort.status(), abort.message(), abort.errors(), abort.code());
    } catch (const std::exception& failure) {
        // A full or read-only disk is told in words a shop owner can act on; anything else goes
        // on as it came.
        if (auto text = storageFaultText(failure))
            throw ApiError(500, std::move(*text));
        throw;
    }
}

}  // namespace mw
