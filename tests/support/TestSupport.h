#pragma once
// Small fixtures shared by the tests: a temporary folder that cleans up after itself and a
// fixed clock.
#include "core/db/Clock.h"

#include <filesystem>
#include <string>

namespace mwtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Fixes the backend clock for the life of the object.
class FixedClock {
public:
    explicit FixedClock(const std::string& utcTimestamp);  // "yyyy-MM-dd HH:mm:ss"
    ~FixedClock();
    void set(const std::string& utcTimestamp);
    void advanceSeconds(long long s);

private:
    mw::TimePoint t_;
};

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& bytes);

}  // namespace mwtest
