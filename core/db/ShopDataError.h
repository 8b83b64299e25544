#pragma once
#include <stdexcept>
#include <string>

namespace mw {

// An error of the data folder, the key file, the backup files or a restore: one message
// that the start-up failure screen shows unchanged.
class ShopDataError : public std::runtime_error {
  public:
    explicit ShopDataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace mw
