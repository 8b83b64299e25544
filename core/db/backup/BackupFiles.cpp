/*
 * Gives backups names that can be parsed and sorted back, and handles files so that plain data is
 * wiped and finished files survive a crash. One parser decides what counts as a backup name, and
 * both the name check and the list order rest on it, so the name builder must stay within what it
 * accepts. Temporary files are created empty and handed out by path, and the caller has to shred
 * them. The wiping helpers ignore failures because they run during cleanup, while the file sync
 * and the replacement throw so that a caller does not go on with data that may not be stored.
 */
#include "core/db/backup/BackupFiles.h"
#include "core/db/PrivateFile.h"

#include "core/db/DataPaths.h"
#include "core/values/Times.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace mw {

namespace fs = std::filesystem;

namespace {

// Returns two digits per byte, so 6 bytes give 12 digits. sodium_init may be repeated: it returns
// 1 once the library is running, and a negative value alone means failure.
std::string randomHex(std::size_t bytes) {
    if (sodium_init() < 0)
        throw std::runtime_error("the random source is not available");
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // One character more than the digits, because sodium_bin2hex also writes a terminating zero;
    // pop_back then takes it off the string.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

}  // namespace

std::string backupStamp(TimePoint t) {
    using namespace std::chrono;
    // floor rounds towards the past even before 1970, where a plain cast would round towards zero.
    // UTC keeps the stamps from repeating an hour when local clocks are set back.
    const std::time_t secs = static_cast<std::time_t>(floor<seconds>(t.time_since_epoch()).count());
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

namespace {

// The number of a backup name (1 when it has none), or 0 for a name that is not a backup's.
// stampEnd is set to where the stamp ends.
int backupNumberOf(const std::string& name, std::size_t& stampEnd) {
    std::size_t p;
    if (name.rfind("shop-", 0) == 0) {
        p = 5;
    } else if (name.rfind("pre-restore-", 0) == 0) {
        p = 12;
    } else if (name.rfind("pre-upgrade-", 0) == 0) {
        p = 12;
    } else {
        return 0;
    }
    // The shortest accepted name is the prefix, 15 characters of stamp and 5 of ending: 25 for
    // "shop-20250314-140512.qrva". Checking the size first keeps the indexing below in bounds and
    // the subtraction for digits from wrapping.
    if (name.size() < p + 15 + 5 || !digitsAt(name, p, 8) || name[p + 8] != '-' ||
        !digitsAt(name, p + 9, 6) || name.compare(name.size() - 5, 5, ".qrva") != 0)
        return 0;
    stampEnd = p + 15;
    const std::size_t digits = name.size() - 5 - stampEnd;
    if (digits == 0)
        return 1;
    // What lies between stamp and ending must be "-" and one to four digits, so "-12" gives digits
    // = 3 and the number 12. The limit also keeps std::stoi from overflowing. "-1" passes here but
    // is refused below, since the first backup of a second has no number.
    if (digits < 2 || digits > 5 || name[stampEnd] != '-' || name[stampEnd + 1] == '0' ||
        !digitsAt(name, stampEnd + 1, digits - 1))
        return 0;
    const int number = std::stoi(name.substr(stampEnd + 1, digits - 1));
    return number >= 2 ? number : 0;
}

// The largest number the parser's four digits can hold; a higher one would produce names that
// isBackupName refuses.
constexpr int kMaxBackupNumber = 9999;

}  // namespace

bool isBackupName(const std::string& name) {
    std::size_t stampEnd = 0;
    return backupNumberOf(name, stampEnd) != 0;
}

// With the plain name and "-2" taken, the result is "-3". Nothing is reserved on disk, so the
// caller must keep others from taking the name until its file exists.
std::string freeBackupName(const std::string& prefix, const std::string& stamp,
                           const std::function<bool(const std::string&)>& taken) {
    const std::string base = prefix + "-" + stamp;
    if (!taken(base + ".qrva"))
        return base + ".qrva";
    for (int number = 2; number <= kMaxBackupNumber; ++number) {
        const std::string name = base + "-" + std::to_string(number) + ".qrva";
        if (!taken(name))
            return name;
    }
    throw std::runtime_error("Every backup name of this second is taken.");
}

bool backupNameBefore(const std::string& a, const std::string& b) {
    std::size_t endA = 0, endB = 0;
    const int numberA = backupNumberOf(a, endA);
    const int numberB = backupNumberOf(b, endB);
    // Numbers count only between two backups with the same prefix and stamp. There "-10" comes
    // after "-2", which text order would reverse.
    if (numberA == 0 || numberB == 0 || a.compare(0, endA, b, 0, endB) != 0)
        return a < b;
    return numberA < numberB;
}

std::string localIsoTimestamp(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    const long offset = tm.tm_gmtoff;
    // The sign is printed separately, so hours and minutes are taken from the absolute offset:
    // 19800 seconds give 5 and 30, printed "+05:30", and -12600 gives "-03:30".
    const int magnitude = static_cast<int>((offset < 0 ? -offset : offset) % 86400);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, offset < 0 ? '-' : '+',
                  magnitude / 3600, (magnitude / 60) % 60);
    return buf;
}

std::string tempFilePath(const std::string& dataFolder, const std::string& word) {
    const std::string folder = tmpDirOf(dataFolder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw std::system_error(ec);
    // Plain copies of the shop's data pass through here: only the user may enter.
    if (::chmod(folder.c_str(), 0700) != 0)
        throwErrno(errno);
    // A name that already exists leads to a new random one, nine tries at most; another error,
    // such as a full disk, is thrown at once.
    for (int attempt = 0;; ++attempt) {
        const std::string path = joinPath(folder, word + "-" + randomHex(6) + ".tmp");
        // O_EXCL makes creating the file and claiming its name one step, so two callers cannot be
        // given the same file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST || attempt >= 8)
            throwErrno(errno);
    }
}

// The handle must be open for writing. An empty file or something other than a regular file is
// left alone.
void wipeOpenFile(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return;
    static const std::vector<char> zeros(65536, '\0');
    off_t done = 0;
    while (done < st.st_size) {
        const std::size_t piece = st.st_size - done < static_cast<off_t>(zeros.size())
                                      ? static_cast<std::size_t>(st.st_size - done)
                                      : zeros.size();
        // pwrite leaves the handle's own position unchanged and may write less than asked, so done
        // advances by what was written. 150000 bytes go out as 65536, 65536 and 18928 if no write
        // falls short.
        const ssize_t written = ::pwrite(fd, zeros.data(), piece, done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += written;
    }
    // Without the sync the zeros may never reach the disk once the file is gone.
    ::fdatasync(fd);
}

// lstat and O_NOFOLLOW keep a symbolic link from passing the zeros on to the file it points to;
// the link itself is just removed. The name is deleted even when the file could not be opened for
// wiping.
void shredFile(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return;
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            wipeOpenFile(fd);
            ::close(fd);
        }
    }
    ::unlink(path.c_str());
}

// The database file itself goes too, not just its companions, so connections to it should be
// closed first. Files that are absent are ignored.
void deleteDbSideFiles(const std::string& path) {
    shredFile(path);
    for (const char* side : {"-wal", "-shm", "-journal"})
        ::unlink((path + side).c_str());
}

void syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwErrno(errno);
    const int rc = ::fsync(fd);
    // Saved before close, which may set errno itself.
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        throwErrno(err);
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary file sits in the same folder because rename cannot cross file systems. Readers of
// path see the old text or the new one, never a part, and the folder sync makes the rename itself
// durable.
void replaceFileWith(const std::string& path, const std::string& text) {
    const std::string tmp =
        writeTempBeside(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        throwErrno(err);
    }
    syncFolder(folderOf(path));
}

}  // namespace mw
