/*
 * Brings a shop's data folder into use in a fixed order: lock, key, backup work, database,
 * dispatcher. Each step checks that the part it builds on exists and throws logic_error when
 * called out of turn or twice, while trouble the shop owner can act on becomes ShopDataError. The
 * key stays in key_ from secureData until forgetKey. Running the backup job before openDatabase is
 * up to the caller; runAll does it in that order.
 */
#include "backend/start/ShopStart.h"

#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/DataFolderLock.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/DbKeyStore.h"
#include "core/db/OpenDb.h"
#include "core/db/ShopDataError.h"
#include "core/db/StorageFault.h"
#include "core/db/backup/BackupService.h"

#include <sodium.h>
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace mw {

namespace {

// Each step makes its part once; a step run again is the caller's mistake.
[[noreturn]] void alreadySet(const char* name) {
    throw std::logic_error(std::string("The start-up already set its ") + name + ".");
}

void needs(bool done, const char* step) {
    if (!done)
        throw std::logic_error(std::string("The start-up step needs ") + step + " first.");
}

// sodium_memzero is not optimised away as a plain memset may be. It must run before clear, which
// only resets the length and leaves the bytes in memory.
void wipe(std::string& secret) {
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

// SQLite's own words ("file is not a database") say little to a shop owner; keep them and
// add what to do.
[[noreturn]] void databaseOpenFailed(const std::string& path, const SqliteError& e) {
    const std::string what = "The shop database " + path + " could not be opened (" + e.what() + "). ";
    // SQLite keeps the primary code in the low byte and details above it. Extended code 526, for
    // instance, gives 526 & 0xff = 14, SQLITE_CANTOPEN, so the cases cover the detailed codes too.
    switch (e.code() & 0xff) {
        // A wrong key makes the file unreadable just as damage does, so the message has to name
        // both causes.
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            throw ShopDataError(
                what +
                "The file is damaged, or the key file db.key beside it does not belong to it. "
                "Restore your latest backup, or put back the db.key that was made with this "
                "database.");
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            throw ShopDataError(what + kFolderReadOnlyText + " The folder is " +
                                fs::path(path).parent_path().string() + ".");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw ShopDataError(
                what + "Another program is using it. Close it, or restart the computer, and try again.");
        case SQLITE_FULL:
            throw ShopDataError(what + kDiskFullText);
        default:
            throw ShopDataError(what + "Restore your latest backup if this keeps happening.");
    }
}

}  // namespace

ShopStart::ShopStart(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

// Covers a start whose steps were run singly and ended before anyone called forgetKey.
ShopStart::~ShopStart() {
    forgetKey();
}

void ShopStart::prepareFolder() {
    if (folderReady_)
        alreadySet("data folder");
    // The error_code forms do not throw, so a failure reaches the message below instead of
    // escaping as filesystem_error.
    std::error_code ec;
    fs::create_directories(dataFolder_, ec);
    if (!ec && !fs::is_directory(dataFolder_, ec))
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec)
        throw ShopDataError("Could not create the data folder " + dataFolder_ + ": " + ec.message() +
                            ". Check that your user account may write to the folder " +
                            fs::path(dataFolder_).parent_path().string() + ".");
    // Before anything in the folder is read or written: a second program on the same data would
    // shred the first one's snapshots and could replace its database under it.
    lock_ = std::make_unique<DataFolderLock>(dataFolder_);
    // Set last: if the lock is refused, the step does not count as done and may be tried again.
    folderReady_ = true;
}

void ShopStart::secureData() {
    needs(folderReady_, "the data folder");
    if (key_)
        alreadySet("key");
    DbKeyStore keys(dataFolder_);
    // A new key can never open a database that is already encrypted: say so, and write none.
    const std::string database = databasePathOf(dataFolder_);
    std::error_code ec;
    // A missing, empty or unencrypted database passes and may get a new key. The `!ec` after
    // file_size is needed because a failed file_size returns the largest value, which would pass
    // as "greater than 0".
    if (!fs::exists(keys.keyFile(), ec) && fs::is_regular_file(database, ec) &&
        fs::file_size(database, ec) > 0 && !ec && !isPlainSqliteFile(database))
        throw ShopDataError(
            "The database key file " + keys.keyFile() +
            " is missing, so the shop database beside it cannot be opened. Put back the db.key "
            "that was made with this database, or restore your latest backup.");
    key_ = keys.loadOrCreateKey();
}

std::function<void()> ShopStart::backupTasks() const {
    needs(key_.has_value(), "the key");
    // The backup work reads and writes whole databases through connections of its own.
    std::shared_ptr<std::string> key(new std::string(*key_), [](std::string* k) {
        // Copies of the job share this one key, so it is wiped when the last copy goes.
        wipe(*k);
        delete k;
    });
    return [folder = dataFolder_, key] {
        const BackupService backups(folder);
        // Leftovers are cleared at each start; the key is used only when there are tasks to run.
        backups.removeLeftovers();
        if (backups.startupTasksNeeded())
            backups.runStartupTasks(*key, databasePathOf(folder));
    };
}

void ShopStart::openDatabase() {
    needs(key_.has_value(), "the key");
    if (database_)
        alreadySet("database");
    const std::string path = databasePathOf(dataFolder_);
    try {
        database_ = openShopDb(path, *key_);
    } catch (const SqliteError& e) {
        // Only SQLite's errors are reworded; other exceptions pass through as they are.
        databaseOpenFailed(path, e);
    }
}

void ShopStart::startEngine() {
    needs(database_ != nullptr, "the database");
    if (dispatcher_)
        alreadySet("dispatcher");
    dispatcher_ = std::make_unique<ApiDispatcher>(*database_, dataFolder_, buildRouteTable());
}

// The key is wiped on success and on failure, and the first error is thrown on unchanged. After a
// failure the folder stays locked until releaseLock or the end of this object.
void ShopStart::runAll() {
    try {
        prepareFolder();
        secureData();
        // The first call builds the job and the second runs it. The job is a temporary, so its
        // copy of the key is wiped before the database opens.
        backupTasks()();
        openDatabase();
        startEngine();
    } catch (...) {
        forgetKey();
        throw;
    }
    forgetKey();
}

// May be called again without effect. Afterwards backupTasks and openDatabase refuse to run.
void ShopStart::forgetKey() {
    if (key_)
        wipe(*key_);
    key_.reset();
}

void ShopStart::releaseLock() {
    lock_.reset();
}

}  // namespace mw
