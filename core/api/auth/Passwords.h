#pragma once
#include <string>

#include "core/values/Json.h"

namespace mw {

// bcrypt "$2a$", cost 10, fresh 16-byte salt.
std::string hashPassword(const std::string& plain);
// False for an empty hash, a text holding NUL (bcrypt would cut it there) and any failure.
bool verifyPassword(const std::string& plain, const Json& hash);

}  // namespace mw
