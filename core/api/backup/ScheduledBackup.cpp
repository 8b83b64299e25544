/*
 * Calls the backup controller's handlers directly, with a request context built by hand around the
 * dispatcher's token. Listing and making a backup each finish in one call; the split form checks
 * the user first, hands out the copying as a function, and takes its result back for the audit
 * row. An HttpAbort thrown by the controller leaves here as an ApiError with the same status,
 * message, errors and code.
 */
#include "core/api/backup/ScheduledBackup.h"

#include "core/api/ApiDispatcher.h"
#include "core/api/ApiError.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/auth/Permissions.h"
#include "core/api/backup/BackupController.h"
#include "core/db/Db.h"
#include "core/db/backup/BackupService.h"

#include <sqlite3.h>

#include <string>

namespace mw {

namespace {

// The request a signed-in user's call would carry, without the route's permission check.
RequestContext backupContext(ApiDispatcher& dispatcher, const char* method) {
    ApiRequest request;
    request.method = method;
    request.path = "/backups";
    request.token = dispatcher.token;
    return RequestContext(dispatcher.db(), request, {}, dispatcher.dataFolder());
}

// Only HttpAbort is translated; an exception of another type passes through unchanged. That is why
// the backup calls in start first hand theirs to BackupController::failed.
template <class Handler>
auto withApiErrors(Handler handler) {
    try {
        return handler();
    } catch (const HttpAbort& abort) {
        throw ApiError(abort.status(), abort.message(), abort.errors(), abort.code());
    }
}

// The token is looked up again on each call, so a session that has ended since the last one is
// refused with 401.
AuthUser signedInUser(ApiDispatcher& dispatcher) {
    std::optional<AuthUser> user = authenticateToken(dispatcher.db(), dispatcher.token);
    if (!user)
        throw ApiError(401, "Unauthenticated.");
    return *user;
}

template <class Handler>
Json asSignedInUser(ApiDispatcher& dispatcher, const char* method, Handler handler) {
    RequestContext ctx = backupContext(dispatcher, method);
    // No routing step fills in the user here, so it is set by hand before the handler sees the
    // context.
    ctx.user = signedInUser(dispatcher);
    return withApiErrors([&] { return handler(ctx); });
}

}  // namespace

Json ScheduledBackup::list(ApiDispatcher& dispatcher) {
    return asSignedInUser(dispatcher, "GET", BackupController::index);
}

Json ScheduledBackup::make(ApiDispatcher& dispatcher) {
    return asSignedInUser(dispatcher, "POST", BackupController::store);
}

ScheduledBackup::Started ScheduledBackup::start(ApiDispatcher& dispatcher, const char* permission) {
    Started started{signedInUser(dispatcher), {}};
    // A null permission skips this check, while the sign-in check above has already been made.
    if (permission && !permits(started.user.permissions, permission, "POST"))
        throw ApiError(403, std::string("Missing permission: ") + permission);
    // SQLite answers null or an empty name for an in-memory or temporary database, so both are
    // tested.
    const char* file = sqlite3_db_filename(dispatcher.db().handle(), "main");
    if (!file || !*file) {
        // A database without a file has no second connection: it is copied here and now.
        RequestContext ctx = backupContext(dispatcher, "POST");
        ctx.user = started.user;
        // Here the copy runs inside start, so a failing backup throws from start and the work
        // merely hands back the finished result.
        const BackupResult result = withApiErrors([&] {
            try {
                return BackupService(dispatcher.dataFolder()).createBackup(dispatcher.db());
            } catch (const std::exception& e) {
                BackupController::failed(e);
            }
        });
        started.work = [result] { return result; };
        return started;
    }
    // The service, path and key are captured by value and the dispatcher is not captured, so the
    // work holds no reference to it. The path must be copied because SQLite owns the text behind
    // the pointer.
    started.work = [service = BackupService(dispatcher.dataFolder()), path = std::string(file),
                    key = dispatcher.db().key().value_or(std::string())] {
        return withApiErrors([&] {
            try {
                return service.makeBackupOfFile(path, key, "shop");
            } catch (const std::exception& e) {
                BackupController::failed(e);
            }
        });
    };
    return started;
}

// The user comes from start rather than from the token, so the row names whoever began the backup
// even if someone else has signed in since.
Json ScheduledBackup::record(ApiDispatcher& dispatcher, const AuthUser& user, const BackupResult& result) {
    RequestContext ctx = backupContext(dispatcher, "POST");
    ctx.user = user;
    return withApiErrors([&] { return BackupController::stored(ctx, result); });
}

}  // namespace mw
