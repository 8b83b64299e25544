#include "app/start/DataFolderTakeover.h"

#include "core/db/backup/BackupFiles.h"
#include "core/db/DataPaths.h"
#include "core/db/ShopDataError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mw {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

[[noreturn]] void copyFailed(const std::string& source, const std::string& target, int err) {
    throw ShopDataError("Could not copy the older shop data " + source + " to " + target + ": " +
                        std::error_code(err, std::generic_category()).message() +
                        ". Check that there is free space and that your user account may write to that folder.");
}

bool isFile(const std::string& path, std::uintmax_t* size = nullptr) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    if (size) {
        *size = fs::file_size(path, ec);
        if (ec) return false;
    }
    return true;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void makeFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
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
    return joinPath(joinPath(joinPath(joinPath(installFolder_, "backend"), "storage"), "app"), "restore.pending");
}

bool DataFolderTakeover::copyIfAbsent(const std::string& source, const std::string& target) {
    if (exists(target)) return false;
    const fs::path t(target);
    const std::string folder = t.parent_path().string();
    // A hidden name that the backups folder's clean-up also knows; a copy that was cut short is
    // never mistaken for data.
    const std::string temp = joinPath(folder, "." + t.filename().string() + ".partial");

    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) copyFailed(source, target, errno);
    ::unlink(temp.c_str());
    Fd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0) copyFailed(source, target, errno);

    auto fail = [&](int err) {
        ::close(out.release());
        ::unlink(temp.c_str());
        copyFailed(source, target, err);
    };
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        if (got == 0) break;
        ssize_t done = 0;
        while (done < got) {
            const ssize_t put = ::write(out.get(), buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                fail(errno);
            }
            done += put;
        }
    }
    if (::fsync(out.get()) != 0) fail(errno);
    if (::close(out.release()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        copyFailed(source, target, err);
    }
    // link() never replaces a file that appeared meanwhile; file systems without hard links
    // get a rename after the check above.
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
    syncFolder(folder);
    return true;
}

std::optional<std::string> DataFolderTakeover::run() const {
    const std::string database = databasePathOf(dataPath_);
    if (exists(database)) return std::nullopt;
    std::uintmax_t size = 0;
    const std::string older = olderDatabase();
    if (!isFile(older, &size) || size == 0) return std::nullopt;

    const std::string olderBackups = olderBackupsFolder();
    std::error_code ec;
    if (fs::is_directory(olderBackups, ec)) {
        const std::string backups = backupsDirOf(dataPath_);
        makeFolder(backups);
        fs::directory_iterator it(olderBackups, ec);
        if (ec)
            throw ShopDataError("Could not read the older backups folder " + olderBackups + ": " + ec.message() + ".");
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc)) continue;
            const std::string name = it->path().filename().string();
            copyIfAbsent(it->path().string(), joinPath(backups, name));
        }
        if (ec)
            throw ShopDataError("Could not read the older backups folder " + olderBackups + ": " + ec.message() + ".");
    }

    const std::string olderPending = olderRestorePending();
    if (isFile(olderPending)) copyIfAbsent(olderPending, restorePendingPathOf(dataPath_));

    copyIfAbsent(older, database);
    return older;
}

}  // namespace mw
