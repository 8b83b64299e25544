/*
 * Lets a shop list its backups, make a new one and stage one to be restored. Each request builds a
 * BackupService on the data folder and leaves the file work to it, while this code supplies the
 * shop's names, turns failures into HTTP replies and records what succeeded in the audit log.
 * Restoring only stages the chosen file.
 */
#include "core/api/backup/BackupController.h"

#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/ShopDataError.h"
#include "core/db/StorageFault.h"
#include "core/db/backup/BackupFiles.h"
#include "core/db/backup/BackupService.h"

#include <filesystem>

namespace mw {

namespace {

// The names the caller's shop has had: its backups are sealed under whichever it had then.
ShopNames shopNamesOfCaller(RequestContext& ctx) {
    const Json tenant = ctx.currentTenant();
    // A tenant without a usable name gives an empty set of names rather than an error.
    if (!tenant.is_object() || !tenant["name"].is_string())
        return ShopNames();
    return ShopNames(tenant["name"].get<std::string>(), formerShopNamesOf(ctx.db.handle(), ctx.tenantId()));
}

}  // namespace

Json BackupController::index(RequestContext& ctx) {
    const BackupService service(ctx.dataFolder);
    return Json{{"data", service.listBackups(shopNamesOfCaller(ctx))}, {"folder", service.backupsFolder()}};
}

Json BackupController::store(RequestContext& ctx) {
    const BackupService service(ctx.dataFolder);
    BackupResult result;
    try {
        result = service.createBackup(ctx.db);
    } catch (const std::exception& e) {
        // failed never returns, so result is always filled when stored is reached. The audit row
        // is written outside the try, so its failure is not reported as a failed backup.
        failed(e);
    }
    return stored(ctx, result);
}

Json BackupController::stored(RequestContext& ctx, const BackupResult& result) {
    ctx.audit("backup.create", Json{{"file", result.name}, {"size", result.size}});
    return Json{{"data", result.toJson()}};
}

void BackupController::failed(const std::exception& error) {
    // A full or read-only disk in its own words; else a ShopDataError's message, or the text of
    // an SQLite or file-system error.
    if (auto text = storageFaultText(error))
        throw HttpAbort(500, std::move(*text));
    throw HttpAbort(500, std::string("The backup could not be made: ") + error.what());
}

Json BackupController::restore(RequestContext& ctx) {
    const auto it = ctx.params.find("name");
    const std::string name = it == ctx.params.end() ? std::string() : it->second;
    // A missing parameter arrives as empty text. The name must pass this test before it is joined
    // into a path below.
    abortUnless(isBackupName(name), 422, "Not a backup file name.");
    const BackupService service(ctx.dataFolder);
    std::error_code ec;
    // With an error code passed in, exists returns false instead of throwing, so a path that
    // cannot be examined also answers 404.
    abortUnless(std::filesystem::exists(joinPath(service.backupsFolder(), name), ec), 404,
                "That backup no longer exists.");
    const ShopNames shopNames = shopNamesOfCaller(ctx);
    Json staged;
    try {
        staged = service.stageRestore(name, ctx.userId(), shopNames);
    } catch (const ShopDataError& e) {
        // Only a ShopDataError becomes a 422 with its own message; other exceptions pass through
        // unchanged.
        throw HttpAbort(422, e.what());
    }
    // Reached only once staging has succeeded, so a refused restore leaves no such row.
    ctx.audit("backup.restore_staged", Json{{"file", name}});
    return Json{{"data", staged}};
}

}  // namespace mw
