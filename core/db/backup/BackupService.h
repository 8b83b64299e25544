#pragma once
// The backups of one data folder: making them, listing them, staging a restore, and the
// start-up work that converts old plain backups and applies a staged restore before the
// database opens.
#include "core/db/backup/BackupResult.h"
#include "core/db/backup/BackupSecrets.h"
#include "core/db/backup/ShopNames.h"
#include "core/values/Clock.h"
#include "core/values/Json.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct sqlite3;

namespace mw {

class Db;

class BackupService {
  public:
    explicit BackupService(std::string dataFolder, BackupSecrets secrets = BackupSecrets::ofBuild(),
                           std::function<TimePoint()> clock = &mw::now);

    const std::string& dataFolder() const { return dataFolder_; }
    std::string backupsFolder() const;
    TimePoint now() const { return clock_(); }

    // A protected backup of the open database, named prefix + "-" + stamp + ".qrva" (numbered
    // "-2", "-3", ... when a backup of that second is there already). After a
    // "shop" backup only the 30 newest "shop-" files are kept. Throws ShopDataError
    // ("There is no shop set up yet.", "The backup could not be written.") or the errors of
    // SQLite and the file system.
    // Backups of the process run one at a time: a second one waits for the first.
    BackupResult makeBackup(sqlite3* connection, const std::string& prefix) const;
    BackupResult createBackup(Db& db) const;
    // The same through a short-lived connection of its own to the database file, so it may run
    // on another thread than the one that uses the program's connection.
    BackupResult makeBackupOfFile(const std::string& databasePath, const std::string& key,
                                  const std::string& prefix) const;

    // [{"name", "size", "created_at"}], newest first. A backup made while the shop had one of its
    // former names also says which: "made_as".
    Json listBackups(const ShopNames& shopNames = ShopNames()) const;

    // Checks the backup and records it in "restore.pending" for the next start. Throws
    // ShopDataError with the reason the backup cannot be restored. A backup made under any of
    // the shop's names is the shop's.
    Json stageRestore(const std::string& name, std::int64_t userId, const ShopNames& shopNames) const;
    // The path of a checked plain copy of the backup in "tmp"; the caller removes it.
    std::string verifyBackupCopy(const std::string& name, const ShopNames& shopNames) const;

    // Whether the start-up has backup work: a staged restore, or old ".sqlite" backups.
    bool startupTasksNeeded() const;
    // Shreds what an interrupted backup or restore left behind. Never throws.
    void removeLeftovers() const;
    void runStartupTasks(const std::string& key, const std::string& databasePath) const;
    int convertOldBackups(const std::optional<std::string>& shopName) const;
    // The name of the restored backup, or nothing when none was staged. A staged restore that
    // cannot be carried out is dropped, the database left as it was, and ShopDataError tells why.
    // The restored shop keeps the names of the shop it replaced as former names, so the backups
    // made since (the "pre-restore" one first) stay restorable.
    std::optional<std::string> applyPendingRestore(const std::string& key,
                                                   const std::string& databasePath) const;

  private:
    std::string dataFolder_;
    BackupSecrets secrets_;
    std::function<TimePoint()> clock_;
};

}  // namespace mw
