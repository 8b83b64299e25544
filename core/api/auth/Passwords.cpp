/*
 * Hashes new passwords with bcrypt and checks typed ones against a stored hash. Both ways cut the
 * text through bcryptKey, so a password gives the same key each time, and both wipe that key and
 * the work area after use.
 */
#include "core/api/auth/Passwords.h"

#include <crypt.h>
#include <sodium.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace mw {

namespace {

// bcrypt's key schedule takes the first 72 bytes and nothing after them; the hashing library
// refuses texts of 512 bytes or more outright.
constexpr std::size_t kBcryptKeyBytes = 72;

// A hash of the program's own cost over a text nobody knows: checked in place of a missing one.
constexpr const char* kNobodysHash = "$2a$10$Dfn6mKaEhU5uHz.a16JR8ui3/VnMnmhD0kBCCzPY4oDWTXdEkFu5u";

// Counts bytes, not characters: an 80-byte text keeps its first 72.
std::string bcryptKey(const std::string& plain) {
    return plain.size() > kBcryptKeyBytes ? plain.substr(0, kBcryptKeyBytes) : plain;
}

}  // namespace

std::string hashPassword(const std::string& plain) {
    // crypt_r reads a C string and would stop at the NUL.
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
    std::string key = bcryptKey(plain);
    const char* out = crypt_r(key.c_str(), setting, data.get());
    sodium_memzero(key.data(), key.size());
    if (!out || out[0] == '*')
        throw std::runtime_error("could not hash the password");
    // out points into data, so the hash is copied before that memory is wiped.
    std::string hash(out);
    sodium_memzero(data.get(), sizeof(crypt_data));
    return hash;
}

bool verifyPassword(const std::string& plain, const Json& hash) {
    const bool known = hash.is_string() && !hash.get_ref<const std::string&>().empty();
    std::string h = known ? hash.get<std::string>() : std::string(kNobodysHash);
    // Both prefixes name the same algorithm. h itself is changed because the result is compared
    // with it, prefix included.
    if (h.rfind("$2y$", 0) == 0)
        h.replace(0, 4, "$2b$");
    auto data = std::make_unique<crypt_data>();
    std::string key = bcryptKey(plain);
    const char* out = crypt_r(key.c_str(), h.c_str(), data.get());
    sodium_memzero(key.data(), key.size());
    // The lengths must agree first, as sodium_memcmp reads h.size() bytes from both.
    bool ok =
        out && out[0] != '*' && std::strlen(out) == h.size() && sodium_memcmp(out, h.data(), h.size()) == 0;
    sodium_memzero(data.get(), sizeof(crypt_data));
    // A match with kNobodysHash does not count.
    return ok && known && plain.find('\0') == std::string::npos;
}

}  // namespace mw
