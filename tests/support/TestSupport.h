#pragma once
// Small fixtures shared by the tests: a temporary folder that cleans up after itself, a fixed
// clock and a time zone of the test's choosing.
#include "core/values/Clock.h"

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

// Runs the tests of its life under another time zone (TZ) and puts the old one back.
class ZoneGuard {
  public:
    explicit ZoneGuard(const char* tz);
    ~ZoneGuard();
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

  private:
    std::string saved_;
    bool had_ = false;
};

// How many times longer a test's time bound stretches in a build with AddressSanitizer
// (scripts/sanitize.sh), which runs the same code several times slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSanitizedSlowdown = 10;
#else
inline constexpr int kSanitizedSlowdown = 1;
#endif

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& bytes);

}  // namespace mwtest
