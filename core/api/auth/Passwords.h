#pragma once
#include <string>

#include "core/values/Json.h"

namespace mw {

// The longest password a user may set, in characters: every password that could be set before
// there was a bound stays accepted.
inline constexpr const char* kPasswordMaxRule = "max:511";

// bcrypt "$2a$", cost 10, fresh 16-byte salt. bcrypt reads no more than the first 72 bytes, so
// longer texts are handed to it cut there: the hash is the one of the whole text.
std::string hashPassword(const std::string& plain);
// False for an empty hash, a text holding NUL (bcrypt would cut it there) and any failure. A
// missing or empty hash (a user name nobody has) costs the same hash work as a real one, so the
// time of a refusal tells nothing about the name.
bool verifyPassword(const std::string& plain, const Json& hash);

}  // namespace mw
