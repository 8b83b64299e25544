/*
 * Reads small files whole and creates new ones so that a reader of the final path never meets
 * half-written contents. Creation writes and syncs a temporary file in the target's folder, moves
 * it to its final name, then syncs the folder so that the new name survives a crash. System call
 * failures are thrown as std::system_error carrying errno, after descriptors are closed and
 * temporary files removed.
 */
#include "core/db/PrivateFile.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {

[[noreturn]] void throwErrno(int err) {
    throw std::system_error(err, std::generic_category());
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // A file directly under the root keeps "/" as its folder; cutting at the slash would give
    // empty text.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

void writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(errno);
        }
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::string writeTempBeside(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    // mkstemp needs the six closing X characters and overwrites them with the name it picked.
    std::string tmp = folderOf(path) + "/." + base + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        throwErrno(errno);
    try {
        if (::fchmod(fd, 0600) != 0)
            throwErrno(errno);
        writeAll(fd, data, size);
        if (::fsync(fd) != 0)
            throwErrno(errno);
        const int rc = ::close(fd);
        // Cleared before the result is checked, so the handler below does not close the same
        // descriptor twice.
        fd = -1;
        if (rc != 0)
            throwErrno(errno);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    return tmp;
}

namespace {

void syncFolderOrThrow(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throwErrno(errno);
    // Some file systems cannot sync a folder (EINVAL); the file itself is already on disk.
    const int rc = ::fsync(fd);
    // Kept before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (rc != 0 && err != EINVAL)
        throwErrno(err);
}

// Moves tmp to path unless path exists. False when it exists.
bool moveIntoPlace(const std::string& tmp, const std::string& path) {
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    const int err = errno;
    if (err == EEXIST)
        return false;
    // These errors mean that the kernel or file system lacks the no-replace rename; others are
    // real failures.
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP)
        throwErrno(err);
    // The file system cannot refuse to replace: check first, then rename.
    struct stat st;
    // lstat does not follow links, so even a link with a missing target counts as existing.
    if (::lstat(path.c_str(), &st) == 0)
        return false;
    if (errno != ENOENT)
        throwErrno(errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        throwErrno(errno);
    return true;
}

}  // namespace

std::vector<std::uint8_t> readFileBytes(const std::string& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throwErrno(errno);
    std::vector<std::uint8_t> out;
    // Sized up front so that key bytes are not left behind in buffers the vector outgrew.
    struct stat st;
    // The size is only a hint for the reservation; the loop below enforces maxBytes on the bytes
    // actually read.
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) <= maxBytes)
        out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[4096];
    int err = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (n == 0)
            break;
        // With maxBytes 4096 and a file of 5000 bytes, the first read fits and the second brings
        // the total to 5000, so it ends with EFBIG.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            err = EFBIG;
            break;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    // Wiped on success and failure alike; sodium_memzero is not optimised away as a plain memset
    // could be.
    sodium_memzero(buffer, sizeof buffer);
    ::close(fd);
    if (err != 0) {
        // What was read before the failure is wiped before the vector frees its memory.
        if (!out.empty())
            sodium_memzero(out.data(), out.size());
        throwErrno(err);
    }
    return out;
}

bool createPrivateFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string tmp = writeTempBeside(path, bytes.data(), bytes.size());
    bool placed = false;
    try {
        placed = moveIntoPlace(tmp, path);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    if (!placed) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The file already stands at path here, so if this throws, a second call finds it and returns
    // false.
    syncFolderOrThrow(folderOf(path));
    return true;
}

}  // namespace mw
