/*
 * The guards change state that the whole process shares (the backend clock, the TZ variable) or
 * the disk when they are built, and undo it in their destructors, so a test holds them as locals
 * and cleans up even when it leaves early. The file helpers move bytes unchanged.
 */
#include "support/TestSupport.h"

#include "core/values/Times.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mwtest {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mirrowen-test-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the six X's in place, so tmpl
    // holds the real path afterwards.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without a filesystem_error, which must not
    // leave a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

FixedClock::FixedClock(const std::string& utcTimestamp) {
    set(utcTimestamp);
}

FixedClock::~FixedClock() {
    mw::resetClock();
}

ZoneGuard::ZoneGuard(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    // Copied before setenv, which may invalidate the text getenv points to.
    if (had_)
        saved_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
}

ZoneGuard::~ZoneGuard() {
    // An unset TZ means the system's zone but an empty one means UTC, so the two are restored
    // differently.
    if (had_) {
        ::setenv("TZ", saved_.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

void FixedClock::set(const std::string& utcTimestamp) {
    auto t = mw::parseDateOrNull(utcTimestamp + "Z");
    if (!t)
        throw std::invalid_argument("bad timestamp " + utcTimestamp);
    t_ = *t;
    // The clock reads t_ through this object at each call, so advanceSeconds takes effect without
    // setting the clock again.
    mw::setClock([this] { return t_; });
}

void FixedClock::advanceSeconds(long long s) {
    t_ += std::chrono::seconds(s);
}

// A file that can't be opened reads as an empty string.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace mwtest
