#pragma once
// A refusal of the backend as the screens see it.
#include "core/values/Json.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace mw {

class ApiError : public std::runtime_error {
  public:
    ApiError(int status, std::string message, Json errors = nullptr,
             std::optional<std::string> code = std::nullopt)
        : std::runtime_error(message),
          status(status),
          message(std::move(message)),
          errors(std::move(errors)),
          code(std::move(code)) {}
    int status;
    std::string message;
    Json errors;  // null, or field -> list of messages
    std::optional<std::string> code;
};

}  // namespace mw
