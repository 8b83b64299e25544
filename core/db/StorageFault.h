#pragma once
// The shop's data could not be written because of the disk it lives on: the sentence a person is
// given for it, at start-up and for every write alike.
#include <exception>
#include <optional>
#include <string>

namespace mw {

inline constexpr const char* kDiskFullText = "The disk is full. Free some space and try again.";
inline constexpr const char* kFolderReadOnlyText =
    "The shop's data folder cannot be written to. Check that your user account may read and write "
    "it and the files in it, and that its disk is not read-only.";

// The sentence for a failure that comes from a full or read-only disk: an SQLite error (by its
// code, or by the system's error under an I/O error) or a file-system error; nothing for any
// other failure.
std::optional<std::string> storageFaultText(const std::exception& failure);

}  // namespace mw
