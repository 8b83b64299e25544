#pragma once
// The backend's abort error: an HTTP-style status and message, with an optional
// machine-readable code and per-field validation errors.
#include "core/values/Json.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace mw {

class HttpAbort : public std::runtime_error {
  public:
    HttpAbort(int status, std::string message, Json errors = nullptr,
              std::optional<std::string> code = std::nullopt)
        : std::runtime_error("HttpAbort(" + std::to_string(status) + ", " + message + ")"),
          status_(status),
          message_(std::move(message)),
          errors_(std::move(errors)),
          code_(std::move(code)) {}

    int status() const { return status_; }
    const std::string& message() const { return message_; }
    // null, or a map from field key to the list of its messages.
    const Json& errors() const { return errors_; }
    const std::optional<std::string>& code() const { return code_; }

  private:
    int status_;
    std::string message_;
    Json errors_;
    std::optional<std::string> code_;
};

[[noreturn]] inline void abort(int status, const std::string& message) {
    throw HttpAbort(status, message);
}
inline void abortIf(bool condition, int status, const std::string& message) {
    if (condition)
        throw HttpAbort(status, message);
}
inline void abortUnless(bool condition, int status, const std::string& message) {
    if (!condition)
        throw HttpAbort(status, message);
}

}  // namespace mw
