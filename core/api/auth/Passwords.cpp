#include "core/api/auth/Passwords.h"

#include <crypt.h>
#include <sodium.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace mw {

std::string hashPassword(const std::string& plain) {
    if (plain.find('\0') != std::string::npos)
        throw std::invalid_argument("password holds a NUL character");
    if (sodium_init() < 0)
        throw std::runtime_error("the random source is not available");
    unsigned char salt[16];
    randombytes_buf(salt, sizeof salt);
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2a$", 10, reinterpret_cast<const char*>(salt), sizeof salt, setting,
                          sizeof setting)) {
        throw std::runtime_error("could not make a password salt");
    }
    auto data = std::make_unique<crypt_data>();
    const char* out = crypt_r(plain.c_str(), setting, data.get());
    if (!out || out[0] == '*')
        throw std::runtime_error("could not hash the password");
    std::string hash(out);
    sodium_memzero(data.get(), sizeof(crypt_data));
    return hash;
}

bool verifyPassword(const std::string& plain, const Json& hash) {
    if (!hash.is_string())
        return false;
    std::string h = hash.get<std::string>();
    if (h.empty() || plain.find('\0') != std::string::npos)
        return false;
    if (h.rfind("$2y$", 0) == 0)
        h.replace(0, 4, "$2b$");
    auto data = std::make_unique<crypt_data>();
    const char* out = crypt_r(plain.c_str(), h.c_str(), data.get());
    bool ok =
        out && out[0] != '*' && std::strlen(out) == h.size() && sodium_memcmp(out, h.data(), h.size()) == 0;
    sodium_memzero(data.get(), sizeof(crypt_data));
    return ok;
}

}  // namespace mw
