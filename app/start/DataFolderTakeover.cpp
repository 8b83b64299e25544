/*
 * Copies an older installation's backups, staged restore and database into the data folder, in
 * that order. run decides what there is to copy; a file goes through copyInto into a partial file
 * beside its target, is synced, and gets its real name from placeIfAbsent. The database takes a
 * longer way, since its side files are copied too and merged by SQLite before the name is given.
 * Files finished before a failure stay and are skipped by the next run.
 */
#include "app/start/DataFolderTakeover.h"

#include "core/db/DataPaths.h"
#include "core/db/OpenDb.h"
#include "core/db/ShopDataError.h"
#include "core/db/backup/BackupFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mw {

namespace {

// Owns one descriptor and closes it on scope exit, also when an exception leaves. Copying is
// barred because two owners would close the same number twice, and by then it could belong to
// another file.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor over so that the caller can close it and see the result; the destructor
    // then finds -1 and does nothing.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

[[noreturn]] void copyFailed(const std::string& source, const std::string& target, int err) {
    throw ShopDataError(
        "Could not copy the older shop data " + source + " to " + target + ": " +
        std::error_code(err, std::generic_category()).message() +
        ". Check that there is free space and that your user account may write to that folder.");
}

// A regular file itself, not a link to one.
bool isFile(const std::string& path, std::uintmax_t* size = nullptr) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (size)
        *size = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

bool isLink(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool exists(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link that points nowhere still counts as
    // existing.
    return fs::exists(fs::symlink_status(path, ec));
}

void makeFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec && !fs::is_directory(folder, ec))
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec)
        throw ShopDataError("Could not create the folder " + folder + ": " + ec.message() +
                            ". Check that your user account may write there.");
}

}  // namespace

DataFolderTakeover::DataFolderTakeover(std::string dataPath, std::string installFolder)
    : dataPath_(std::move(dataPath)), installFolder_(std::move(installFolder)) {}

std::string DataFolderTakeover::olderDatabase() const {
    return joinPath(joinPath(joinPath(installFolder_, "backend"), "database"), "database.sqlite");
}

std::string DataFolderTakeover::olderBackupsFolder() const {
    return joinPath(joinPath(joinPath(joinPath(installFolder_, "backend"), "storage"), "app"), "backups");
}

std::string DataFolderTakeover::olderRestorePending() const {
    return joinPath(joinPath(joinPath(joinPath(installFolder_, "backend"), "storage"), "app"),
                    "restore.pending");
}

namespace {

// Copies the regular file at source (never through a link) into a new file at temp, synced.
void copyInto(const std::string& source, const std::string& temp, const std::string& target) {
    // O_NONBLOCK keeps a FIFO put in the file's place from stalling the start-up; the check
    // below then refuses it.
    Fd in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0)
        copyFailed(source, target, errno);
    struct stat st;
    if (::fstat(in.get(), &st) != 0)
        copyFailed(source, target, errno);
    if (!S_ISREG(st.st_mode))
        copyFailed(source, target, EINVAL);
    ::unlink(temp.c_str());
    // O_EXCL refuses a name that came back after the unlink, a link included, and mode 0600 gives
    // group and others no access to the shop's data.
    Fd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0)
        copyFailed(source, target, errno);

    // err is taken at the call, before close and unlink can change errno. copyFailed throws, so
    // the code after a fail call is not reached. release keeps the destructor from closing the
    // descriptor again.
    auto fail = [&](int err) {
        ::close(out.release());
        ::unlink(temp.c_str());
        copyFailed(source, target, err);
    };
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (got == 0)
            break;
        ssize_t done = 0;
        // write may take less than asked: of 1000 bytes it may take 600, and the next round then
        // writes the 400 from offset 600.
        while (done < got) {
            const ssize_t put = ::write(out.get(), buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                fail(errno);
            }
            done += put;
        }
    }
    // The content must be on disk before the file gets its real name; otherwise a power cut could
    // leave a finished name on an incomplete file.
    if (::fsync(out.get()) != 0)
        fail(errno);
    if (::close(out.release()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        copyFailed(source, target, err);
    }
}

// Moves temp to target unless a file appeared there meanwhile; answers whether it moved.
bool placeIfAbsent(const std::string& temp, const std::string& source, const std::string& target) {
    // link() never replaces a file that appeared meanwhile; file systems without hard links
    // get a rename after the caller's check.
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
    } else if (errno == EEXIST) {
        ::unlink(temp.c_str());
        return false;
    } else if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        copyFailed(source, target, err);
    }
    // The new name is an entry in the folder, which syncing the file alone need not put on disk.
    syncFolder(fs::path(target).parent_path().string());
    return true;
}

// A hidden name that the backups folder's clean-up also knows; a copy that was cut short is
// never mistaken for data.
std::string partialPathOf(const std::string& target) {
    // "/data/shop.db" gives "/data/.shop.db.partial". Staying in the same folder keeps both names
    // on one file system, which link and rename need.
    const fs::path t(target);
    std::string name(".");
    name.append(t.filename().string()).append(".partial");
    return joinPath(t.parent_path().string(), name);
}

void removeWithSideFiles(const std::string& path) {
    for (const char* side : {"", "-wal", "-shm", "-journal"})
        ::unlink((path + side).c_str());
}

// Copies the older database with what its side files still hold. Committed transactions that
// sit only in "-wal" (not yet checkpointed) and the undo record of an interrupted one in
// "-journal" are copied beside the copy, which SQLite then opens and folds into one file.
bool copyDatabaseIfAbsent(const std::string& source, const std::string& target) {
    if (exists(target))
        return false;
    const std::string temp = partialPathOf(target);
    // A side file left by an interrupted run must not lie beside the new copy, or SQLite could
    // take it for that copy's own.
    removeWithSideFiles(temp);
    try {
        copyInto(source, temp, target);
        bool sideFiles = false;
        for (const char* side : {"-wal", "-journal"}) {
            std::uintmax_t size = 0;
            // A missing or empty side file holds no changes, and without one the copy needs no
            // opening by SQLite.
            if (!isFile(source + side, &size) || size == 0)
                continue;
            copyInto(source + side, temp + side, target);
            sideFiles = true;
        }
        if (sideFiles) {
            sqlite3* h = nullptr;
            try {
                // SQLite finds side files by name, so those at temp plus "-wal" or "-journal" are
                // applied to the copy; the older database itself is only read as a file.
                h = openDbFile(temp, "");
                // The checkpoint moves the log's pages into the main file; leaving WAL mode then
                // makes the copy one that stands without side files.
                for (const char* sql : {"PRAGMA wal_checkpoint(TRUNCATE)", "PRAGMA journal_mode = DELETE"}) {
                    char* message = nullptr;
                    if (sqlite3_exec(h, sql, nullptr, nullptr, &message) != SQLITE_OK) {
                        const std::string text = message ? message : sqlite3_errmsg(h);
                        sqlite3_free(message);
                        throw ShopDataError("Could not read the older shop database " + source + ": " + text +
                                            ". Start the older program once and close it, then try again.");
                    }
                }
            } catch (...) {
                // h is still null if opening threw, and closing null does nothing.
                sqlite3_close_v2(h);
                throw;
            }
            sqlite3_close_v2(h);
            for (const char* side : {"-wal", "-shm", "-journal"})
                ::unlink((temp + side).c_str());
            // SQLite may have written to the copy since copyInto synced it.
            syncFile(temp);
        }
    } catch (...) {
        // A failure at any step may leave several partial files, so all of them go before the
        // error is passed on.
        removeWithSideFiles(temp);
        throw;
    }
    return placeIfAbsent(temp, source, target);
}

}  // namespace

bool DataFolderTakeover::copyIfAbsent(const std::string& source, const std::string& target) {
    if (exists(target))
        return false;
    const std::string temp = partialPathOf(target);
    copyInto(source, temp, target);
    return placeIfAbsent(temp, source, target);
}

void DataFolderTakeover::removeOlderDatabase(const std::string& path) {
    // Its "-wal" and "-journal" hold pages of the same plain data.
    shredFile(path + "-wal");
    shredFile(path + "-journal");
    deleteDbSideFiles(path);
}

std::optional<std::string> DataFolderTakeover::run() const {
    const std::string database = databasePathOf(dataPath_);
    if (exists(database))
        return std::nullopt;
    std::uintmax_t size = 0;
    const std::string older = olderDatabase();
    // Tested before isFile, which answers false for a link and would pass it off as nothing to
    // take over.
    if (isLink(older))
        throw ShopDataError(
            "The older shop database " + older +
            " is a link to another file. Put the database file itself there, then start again.");
    if (!isFile(older, &size) || size == 0)
        return std::nullopt;

    const std::string olderBackups = olderBackupsFolder();
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(olderBackups, ec))) {
        const std::string backups = backupsDirOf(dataPath_);
        makeFolder(backups);
        fs::directory_iterator it(olderBackups, ec);
        if (ec)
            throw ShopDataError("Could not read the older backups folder " + olderBackups + ": " +
                                ec.message() + ".");
        // On an error increment sets ec and makes the iterator equal to the end, so the loop just
        // stops; the check after it tells a failure from the real end.
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code fileEc;
            if (!fs::is_regular_file(it->symlink_status(fileEc)))
                continue;  // links and folders stay behind
            const std::string name = it->path().filename().string();
            copyIfAbsent(it->path().string(), joinPath(backups, name));
        }
        if (ec)
            throw ShopDataError("Could not read the older backups folder " + olderBackups + ": " +
                                ec.message() + ".");
    }

    const std::string olderPending = olderRestorePending();
    if (isFile(olderPending))
        copyIfAbsent(olderPending, restorePendingPathOf(dataPath_));

    copyDatabaseIfAbsent(older, database);
    return older;
}

}  // namespace mw
