#pragma once
#include "core/values/Json.h"

#include <cstdint>
#include <string>

namespace mw {

// A backup just made: its file name, its size in bytes and the folder it is in.
struct BackupResult {
    std::string name;
    std::uint64_t size = 0;
    std::string folder;

    Json toJson() const { return Json{{"name", name}, {"size", size}, {"folder", folder}}; }
};

}  // namespace mw
