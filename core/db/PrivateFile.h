#pragma once
// Reading and durably creating small files that only the user may read (keys).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace mw {

// Small POSIX file helpers shared by the key file and the backup files.
[[noreturn]] void throwErrno(int err);
// The folder part of a "/"-joined path ("." when there is none).
std::string folderOf(const std::string& path);
// Writes every byte, retrying after signals; throws std::system_error.
void writeAll(int fd, const std::uint8_t* data, std::size_t size);
// Writes the bytes to a new temporary file (mode 0600) in the folder of path, fsynced and
// closed, and answers its path. Throws std::system_error and then leaves no file behind.
std::string writeTempBeside(const std::string& path, const std::uint8_t* data, std::size_t size);

// The whole file. Throws std::system_error when it cannot be opened or read, or when it is
// longer than maxBytes (EFBIG).
std::vector<std::uint8_t> readFileBytes(const std::string& path,
                                        std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Creates the file at path with mode 0600 holding bytes: written to a temporary file in the same
// folder, fsynced, moved into place without replacing anything, then the folder is fsynced.
// Returns false, changing nothing, when a file already exists at path. Throws std::system_error
// on failure and leaves no temporary file behind.
bool createPrivateFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace mw
