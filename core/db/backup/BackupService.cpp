#include "core/db/backup/BackupService.h"

#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/OpenDb.h"
#include "core/db/PrivateFile.h"
#include "core/db/ShopDataError.h"
#include "core/db/backup/BackupFiles.h"
#include "core/db/backup/BackupFormat.h"
#include "core/values/Times.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace mw {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kShopBackupsKept = 30;

// Held while a backup is written and the old ones are pruned: two at once could share a name
// made in the same second, and each would prune the other's folder.
std::mutex& backupMutex() {
    static std::mutex mutex;
    return mutex;
}

[[noreturn]] void throwErrno(int err) {
    throw std::system_error(err, std::generic_category());
}

// A connection of our own, closed on every way out.
class Connection {
  public:
    explicit Connection(sqlite3* h = nullptr) : h_(h) {}
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* get() const { return h_; }
    void reset(sqlite3* h) {
        close();
        h_ = h;
    }
    void close() {
        if (h_)
            sqlite3_close_v2(h_);
        h_ = nullptr;
    }

  private:
    sqlite3* h_;
};

sqlite3* openPlainFile(const std::string& path) {
    silenceCipherLog();
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = h ? sqlite3_errmsg(h) : sqlite3_errstr(rc);
        sqlite3_close_v2(h);
        throw SqliteError(rc, message);
    }
    return h;
}

// Runs one statement with text parameters to its end; the first column of the first row, if any.
std::optional<std::string> run(sqlite3* h, const std::string& sql,
                               const std::vector<std::string>& params = {}) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(h, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw SqliteError(rc, sqlite3_errmsg(h));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        sqlite3_bind_text64(stmt, static_cast<int>(i + 1), params[i].data(), params[i].size(),
                            SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    std::optional<std::string> first;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!first && sqlite3_column_count(stmt) > 0) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            first = text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)))
                         : std::string();
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw SqliteError(rc, sqlite3_errmsg(h));
    return first;
}

// Copies the whole database of the connection into the file at target, encrypted with key
// (plain when the key is empty), in one read transaction so that the copy is consistent.
// The target is written without a journal: it is a new file that is thrown away on failure.
void exportDatabase(sqlite3* h, const std::string& target, const std::string& key) {
    run(h, "ATTACH DATABASE ? AS mw_export KEY ?", {target, key});
    const bool ownTransaction = sqlite3_get_autocommit(h) != 0;
    try {
        run(h, "PRAGMA mw_export.journal_mode = OFF");
        run(h, "PRAGMA mw_export.synchronous = OFF");
        if (ownTransaction)
            run(h, "BEGIN");
        run(h, "SELECT sqlcipher_export('mw_export')");
        // The export leaves the schema version behind; the migrations read it.
        const std::string version = run(h, "PRAGMA main.user_version").value_or("0");
        run(h, "PRAGMA mw_export.user_version = " + std::to_string(std::stoll(version)));
        if (ownTransaction)
            run(h, "COMMIT");
    } catch (...) {
        if (ownTransaction && !sqlite3_get_autocommit(h))
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "DETACH DATABASE mw_export", nullptr, nullptr, nullptr);
        throw;
    }
    run(h, "DETACH DATABASE mw_export");
}

struct FileEntry {
    std::string name;
    std::string path;
    std::uint64_t size;
    std::time_t mtimeSeconds;
    long mtimeNanos;
};

// Regular files directly in the folder (links are not followed) whose names pass keep.
template <class Keep>
std::vector<FileEntry> filesIn(const std::string& folder, Keep keep) {
    std::vector<FileEntry> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!keep(name))
            continue;
        const std::string path = joinPath(folder, name);
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        out.push_back(
            {name, path, static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec});
    }
    // Newest first; for equal times (the file system's clock is coarse) the name that sorts later
    // first, a numbered backup after the one it follows.
    std::sort(out.begin(), out.end(), [](const FileEntry& a, const FileEntry& b) {
        if (a.mtimeSeconds != b.mtimeSeconds)
            return a.mtimeSeconds > b.mtimeSeconds;
        if (a.mtimeNanos != b.mtimeNanos)
            return a.mtimeNanos > b.mtimeNanos;
        return backupNameBefore(b.name, a.name);
    });
    return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A backup being written sits beside its final name until it is complete. The leading dot
// keeps it out of the list and out of the count of "shop-" files.
std::string partialPathOf(const std::string& folder, const std::string& name) {
    return joinPath(folder, "." + name + ".partial");
}

// Protects source as the backup file target: written to a partial file, synced, then renamed
// into place, so a backup name never holds half a file.
template <class Source>
void writeBackupFile(const Source& source, const std::string& folder, const std::string& name,
                     const std::string& shopName, TimePoint t, const BackupSecrets& secrets) {
    const std::string partial = partialPathOf(folder, name);
    try {
        protectBackupFile(source, partial, shopName, t, secrets);
        syncFile(partial);
        if (::rename(partial.c_str(), joinPath(folder, name).c_str()) != 0)
            throwErrno(errno);
    } catch (...) {
        ::unlink(partial.c_str());
        throw;
    }
    syncFolder(folder);
}

// The plain copy a backup is sealed from. It has a name only while the export writes it: the
// sealing reads it through a handle once the name is gone, so a kill from then on leaves
// nothing behind, and its bytes are wiped as the backup ends, whichever way it ends. (A kill
// during the export leaves the named file, which the next start shreds.)
class PlainSnapshot {
  public:
    explicit PlainSnapshot(std::string path) : path_(std::move(path)) {}
    ~PlainSnapshot() {
        if (fd_ >= 0) {
            wipeOpenFile(fd_);
            ::close(fd_);
        }
        if (!path_.empty())
            deleteDbSideFiles(path_);
    }
    PlainSnapshot(const PlainSnapshot&) = delete;
    PlainSnapshot& operator=(const PlainSnapshot&) = delete;

    const std::string& path() const { return path_; }

    // Opens the exported copy, removes its name and gives the handle, at its start.
    int unname() {
        fd_ = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0)
            throwErrno(errno);
        for (const char* side : {"-wal", "-shm", "-journal"})
            ::unlink((path_ + side).c_str());
        if (::unlink(path_.c_str()) != 0)
            throwErrno(errno);
        path_.clear();
        return fd_;
    }

  private:
    std::string path_;
    int fd_ = -1;
};

std::string stagingPathOf(const std::string& databasePath) {
    return databasePath + ".restoring";
}

void unlinkIfPresent(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throwErrno(errno);
}

// A file that holds a plain database is opened without the key (an older installation's
// database is encrypted only when it is opened for use).
sqlite3* openExisting(const std::string& databasePath, const std::string& key) {
    return openDbFile(databasePath, isPlainSqliteFile(databasePath) ? std::string() : key);
}

// Puts the checked plain copy in place of the database. The copy is exported, encrypted with
// the key, into a file beside the database and renamed over it in one step: the path always
// holds one complete database, old or restored, and never a plain one.
void replaceDatabase(const std::string& copy, const std::string& databasePath, const std::string& key) {
    const std::string staging = stagingPathOf(databasePath);
    deleteDbSideFiles(staging);
    try {
        const int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            throwErrno(errno);
        ::close(fd);
        {
            Connection source(openPlainFile(copy));
            exportDatabase(source.get(), staging, key);
        }
        syncFile(staging);
        // Side files of the old database would be read as part of the new one.
        for (const char* side : {"-wal", "-shm", "-journal"})
            unlinkIfPresent(databasePath + side);
        if (::rename(staging.c_str(), databasePath.c_str()) != 0)
            throwErrno(errno);
    } catch (...) {
        deleteDbSideFiles(staging);
        throw;
    }
    const std::string folder = fs::path(databasePath).parent_path().string();
    syncFolder(folder.empty() ? std::string(".") : folder);
}

}  // namespace

BackupService::BackupService(std::string dataFolder, BackupSecrets secrets, std::function<TimePoint()> clock)
    : dataFolder_(std::move(dataFolder)), secrets_(std::move(secrets)), clock_(std::move(clock)) {}

std::string BackupService::backupsFolder() const {
    return backupsDirOf(dataFolder_);
}

BackupResult BackupService::makeBackup(sqlite3* connection, const std::string& prefix) const {
    const std::lock_guard oneAtATime(backupMutex());
    const auto shopName = shopNameOf(connection);
    if (!shopName)
        throw ShopDataError("There is no shop set up yet.");
    const std::string folder = backupsFolder();
    fs::create_directories(folder);
    const TimePoint t = now();
    // The lock above keeps the name free until the backup is in place.
    const std::string name = freeBackupName(prefix, backupStamp(t), [&folder](const std::string& n) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(joinPath(folder, n), ec));
    });
    {
        PlainSnapshot snapshot(tempFilePath(dataFolder_, "snapshot"));
        // A plain copy taken by export: a keyed database cannot be rekeyed to no key.
        exportDatabase(connection, snapshot.path(), "");
        const int plain = snapshot.unname();
        struct stat st;
        if (::fstat(plain, &st) != 0 || st.st_size == 0)
            throw ShopDataError("The backup could not be written.");
        writeBackupFile(plain, folder, name, *shopName, t, secrets_);
    }

    if (prefix == "shop") {
        // Only the program's own backups: a file the owner keeps there under another name is theirs.
        const auto shopFiles =
            filesIn(folder, [](const std::string& n) { return n.rfind("shop-", 0) == 0 && isBackupName(n); });
        for (std::size_t i = kShopBackupsKept; i < shopFiles.size(); ++i)
            ::unlink(shopFiles[i].path.c_str());
    }
    return BackupResult{name, fs::file_size(joinPath(folder, name)), folder};
}

BackupResult BackupService::createBackup(Db& db) const {
    return makeBackup(db.handle(), "shop");
}

BackupResult BackupService::makeBackupOfFile(const std::string& databasePath, const std::string& key,
                                             const std::string& prefix) const {
    Connection c(openExisting(databasePath, key));
    // The program's connection may be writing meanwhile; in WAL mode the copy reads its own
    // snapshot, and the timeout covers the short moments a checkpoint holds the file.
    sqlite3_busy_timeout(c.get(), 5000);
    return makeBackup(c.get(), prefix);
}

Json BackupService::listBackups(const ShopNames& shopNames) const {
    Json list = Json::array();
    // Only a renamed shop has backups to tell apart; the headers are read for nothing else.
    const std::vector<std::string> names =
        shopNames.former.empty() ? std::vector<std::string>() : shopNames.all();
    for (const auto& f : filesIn(backupsFolder(), isBackupName)) {
        Json entry{{"name", f.name}, {"size", f.size}, {"created_at", localIsoTimestamp(f.mtimeSeconds)}};
        if (!names.empty()) {
            const auto sealedAs = backupSealedUnder(f.path, names);
            if (sealedAs && sealedAs != shopNames.current)
                entry["made_as"] = *sealedAs;
        }
        list.push_back(std::move(entry));
    }
    return list;
}

Json BackupService::stageRestore(const std::string& name, std::int64_t userId,
                                 const ShopNames& shopNames) const {
    if (!isBackupName(name))
        throw ShopDataError("Not a backup file name.");
    deleteDbSideFiles(verifyBackupCopy(name, shopNames));
    fs::create_directories(dataFolder_);
    const Json pending{{"name", name}, {"requested_by", userId}, {"requested_at", utcIsoText(now())}};
    replaceFileWith(restorePendingPathOf(dataFolder_), encodeJson(pending));
    return Json{{"name", name}, {"restart_required", true}};
}

std::string BackupService::verifyBackupCopy(const std::string& name, const ShopNames& shopNames) const {
    if (!isBackupName(name))
        throw ShopDataError("Not a backup file name.");
    const std::string backup = joinPath(backupsFolder(), name);
    std::error_code ec;
    if (!fs::exists(backup, ec))
        throw ShopDataError("That backup no longer exists.");
    const std::vector<std::string> names = shopNames.all();
    if (names.empty())
        throw ShopDataError("There is no shop set up yet.");
    const std::string copy = tempFilePath(dataFolder_, "restore");
    try {
        readBackupFile(backup, copy, names, secrets_);
    } catch (...) {
        deleteDbSideFiles(copy);
        throw;
    }
    bool fits = false;
    try {
        Connection c(openPlainFile(copy));
        const auto integrity = run(c.get(), "PRAGMA integrity_check");
        if (!integrity)
            throw ShopDataError("no integrity result");
        const bool hasTenants =
            run(c.get(), "SELECT name FROM sqlite_master WHERE type='table' AND name='tenants'").has_value();
        std::optional<std::string> name;
        if (hasTenants) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(c.get(), "SELECT name FROM tenants LIMIT 1", -1, &stmt, nullptr) !=
                SQLITE_OK) {
                sqlite3_finalize(stmt);
                throw ShopDataError("tenants unreadable");
            }
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                name = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                throw ShopDataError("tenants unreadable");
        }
        // The data inside is the shop's under any of its names.
        fits = *integrity == "ok" && hasTenants && name &&
               std::find(names.begin(), names.end(), *name) != names.end();
    } catch (...) {
        deleteDbSideFiles(copy);
        throw ShopDataError("That backup file is damaged and cannot be restored.");
    }
    if (!fits) {
        deleteDbSideFiles(copy);
        throw ShopDataError("That backup file is damaged or belongs to a different shop.");
    }
    return copy;
}

bool BackupService::startupTasksNeeded() const {
    std::error_code ec;
    if (fs::exists(restorePendingPathOf(dataFolder_), ec))
        return true;
    return !filesIn(backupsFolder(), [](const std::string& n) { return endsWith(n, ".sqlite"); }).empty();
}

void BackupService::removeLeftovers() const {
    try {
        for (const auto& f : filesIn(tmpDirOf(dataFolder_), [](const std::string&) { return true; }))
            shredFile(f.path);
        for (const auto& f : filesIn(backupsFolder(), [](const std::string& n) {
                 return n.size() > 1 && n[0] == '.' && endsWith(n, ".partial");
             }))
            ::unlink(f.path.c_str());
        deleteDbSideFiles(stagingPathOf(databasePathOf(dataFolder_)));
    } catch (const std::exception&) {
        // A folder that cannot be listed: the next start tries again.
    }
}

void BackupService::runStartupTasks(const std::string& key, const std::string& databasePath) const {
    removeLeftovers();
    deleteDbSideFiles(stagingPathOf(databasePath));
    std::optional<std::string> shopName;
    std::error_code ec;
    if (fs::exists(databasePath, ec)) {
        try {
            Connection c(openExisting(databasePath, key));
            shopName = shopNameOf(c.get());
        } catch (const std::exception&) {
            shopName.reset();
        }
    }
    convertOldBackups(shopName);
    applyPendingRestore(key, databasePath);
}

int BackupService::convertOldBackups(const std::optional<std::string>& shopName) const {
    const std::string folder = backupsFolder();
    std::error_code ec;
    if (!shopName || !fs::is_directory(folder, ec))
        return 0;
    int converted = 0;
    for (const auto& f : filesIn(folder, [](const std::string& n) { return endsWith(n, ".sqlite"); })) {
        const std::string name = f.name.substr(0, f.name.size() - 7) + ".qrva";
        try {
            writeBackupFile(f.path, folder, name, *shopName, now(), secrets_);
        } catch (const std::exception&) {
            continue;  // stays a ".sqlite" file; tried again at the next start
        }
        // Keeps its place in the list: the backup is as old as the file it came from.
        const struct timespec times[2] = {{f.mtimeSeconds, f.mtimeNanos}, {f.mtimeSeconds, f.mtimeNanos}};
        ::utimensat(AT_FDCWD, joinPath(folder, name).c_str(), times, 0);
        shredFile(f.path);
        ++converted;
    }
    return converted;
}

std::optional<std::string> BackupService::applyPendingRestore(const std::string& key,
                                                              const std::string& databasePath) const {
    const std::string pendingPath = restorePendingPathOf(dataFolder_);
    std::error_code ec;
    if (!fs::exists(pendingPath, ec))
        return std::nullopt;
    Connection connection;
    std::string copy;
    std::string name;
    try {
        const auto bytes = readFileBytes(pendingPath, 1 << 20);
        const Json pending = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (pending.is_object() && pending.contains("name") && pending["name"].is_string())
            name = pending["name"].get<std::string>();
        connection.reset(openExisting(databasePath, key));
        run(connection.get(),
            "SELECT COUNT(*) FROM sqlite_master");  // a wrong key shows here, in its own words
        const ShopNames shopNames = shopNamesOf(connection.get());
        if (!shopNames.current)
            throw ShopDataError("There is no shop set up yet.");
        copy = verifyBackupCopy(name, shopNames);
        makeBackup(connection.get(), "pre-restore");
        // Everything of the old database into its main file, so that no side file is needed.
        sqlite3_exec(connection.get(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        connection.close();
        {
            Connection restored(openPlainFile(copy));
            keepFormerShopNames(restored.get(), shopNames, dbTimestamp(now()));
        }
        replaceDatabase(copy, databasePath, key);
        deleteDbSideFiles(copy);
    } catch (const std::exception& e) {
        connection.close();
        if (!copy.empty())
            deleteDbSideFiles(copy);
        // Dropped, so the next start opens the data as it is; but said, so the owner does not
        // go on believing the backup came back.
        ::unlink(pendingPath.c_str());
        std::string reason = e.what();
        while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
            reason.pop_back();
        throw ShopDataError("The backup " + (name.empty() ? std::string("chosen for restoring") : name) +
                            " could not be restored: " + reason +
                            ". Your shop's data was left as it was: start the program again to open it.");
    }
    ::unlink(joinPath(dataFolder_, "migrated.marker").c_str());
    ::unlink(pendingPath.c_str());
    return name;
}

}  // namespace mw
