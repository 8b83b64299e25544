#include "core/api/backup/ScheduledBackup.h"

#include "core/api/ApiDispatcher.h"
#include "core/api/ApiError.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/backup/BackupController.h"

namespace mw {

namespace {

// The request a signed-in user's call would carry, without the route's permission check.
template <class Handler>
Json asSignedInUser(ApiDispatcher& dispatcher, const char* method, Handler handler) {
    ApiRequest request;
    request.method = method;
    request.path = "/backups";
    request.token = dispatcher.token;
    RequestContext ctx(dispatcher.db(), request, {}, dispatcher.dataFolder());
    ctx.user = authenticateToken(dispatcher.db(), request.token);
    if (!ctx.user)
        throw ApiError(401, "Unauthenticated.");
    try {
        return handler(ctx);
    } catch (const HttpAbort& abort) {
        throw ApiError(abort.status(), abort.message(), abort.errors(), abort.code());
    }
}

}  // namespace

Json ScheduledBackup::list(ApiDispatcher& dispatcher) {
    return asSignedInUser(dispatcher, "GET", BackupController::index);
}

Json ScheduledBackup::make(ApiDispatcher& dispatcher) {
    return asSignedInUser(dispatcher, "POST", BackupController::store);
}

}  // namespace mw
