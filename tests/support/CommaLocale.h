#pragma once
// Puts the C library's number locale on one that writes a decimal comma (es_ES.UTF-8, which
// scripts/setup.sh makes available) while the guard lives, then back as it was.
#include <clocale>
#include <string>

namespace mwtest {

class CommaLocale {
  public:
    CommaLocale() {
        if (const char* now = std::setlocale(LC_NUMERIC, nullptr))
            old_ = now;
        active_ = std::setlocale(LC_NUMERIC, "es_ES.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, old_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    // False when the machine lacks the locale (run scripts/setup.sh).
    bool active() const { return active_; }

  private:
    std::string old_ = "C";
    bool active_ = false;
};

}  // namespace mwtest
