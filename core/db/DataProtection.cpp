/*
 * Seals bytes with XChaCha20-Poly1305 under a random master key kept in the user's config folder,
 * and opens them again. A blob is a version byte, a nonce, and the ciphertext with its tag; the
 * machine id is authenticated with it but not stored in it. Sealing makes the key file when there
 * is none, while opening only reads it. Failures of either direction reach the caller of
 * userDataProtection as an empty optional, without a reason.
 */
#include "core/db/DataProtection.h"

#include "core/db/DataPaths.h"
#include "core/db/PrivateFile.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace mw {

namespace {

// First byte of a blob. openBlob refuses other values, so a change of the layout needs a new
// number.
constexpr std::uint8_t kBlobVersion = 1;
constexpr std::size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

bool sodiumReady() {
    // The static runs sodium_init once, also with several threads. It returns 1 when the library
    // was already set up, hence the test for 0 or more.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The master key, wiped when it goes out of scope.
struct MasterKey {
    unsigned char bytes[kKeySize];
    MasterKey() = default;
    MasterKey(const MasterKey&) = delete;
    MasterKey& operator=(const MasterKey&) = delete;
    // Unlike a plain memset, sodium_memzero is not dropped when the memory is no longer read.
    ~MasterKey() { sodium_memzero(bytes, sizeof bytes); }
};

std::string configFolder() {
    // A relative XDG_CONFIG_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return joinPath(home, ".config");
    return {};
}

std::string protectorFolder() {
    const std::string config = configFolder();
    return config.empty() ? config : joinPath(config, "mirrowen");
}

// Ties a blob to this machine. No machine id: an empty text.
std::string machineId() {
    std::string id;
    try {
        const auto bytes = readFileBytes("/etc/machine-id", 4096);
        id.assign(bytes.begin(), bytes.end());
    } catch (const std::system_error&) {
        return {};
    }
    // The line break at the end of the file is cut off, so it does not become part of what seals a
    // blob.
    const auto first = id.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = id.find_last_not_of(" \t\r\n");
    return id.substr(first, last - first + 1);
}

bool loadMasterKey(const std::string& path, MasterKey& key) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = readFileBytes(path, 4096);
    } catch (const std::system_error&) {
        return false;
    }
    // Only a file of exactly kKeySize bytes is a key; a shorter or longer one is refused, not cut
    // or padded.
    const bool ok = bytes.size() == kKeySize;
    if (ok)
        std::copy(bytes.begin(), bytes.end(), key.bytes);
    if (!bytes.empty())
        sodium_memzero(bytes.data(), bytes.size());
    return ok;
}

// Loads the master key, making it when there is none. A master key file that is there but
// damaged is never replaced: blobs sealed with it would be lost.
bool loadOrCreateMasterKey(MasterKey& key) {
    const std::string folder = protectorFolder();
    if (folder.empty())
        return false;
    const std::string path = joinPath(folder, "protector.key");
    if (loadMasterKey(path, key))
        return true;
    // Creation goes on only when the path does not exist. lstat does not follow links, so a link
    // to a missing file counts as being there, and so does a key file that cannot be read.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT)
        return false;

    std::error_code ec;
    std::filesystem::create_directories(configFolder(), ec);
    if (ec)
        return false;
    // The umask may take bits away from mkdir's mode, so chmod sets 0700 exactly. A folder that
    // already exists keeps its rights.
    if (::mkdir(folder.c_str(), 0700) == 0) {
        if (::chmod(folder.c_str(), 0700) != 0)
            return false;
    } else if (errno != EEXIST) {
        return false;
    }

    std::vector<std::uint8_t> fresh(kKeySize);
    randombytes_buf(fresh.data(), fresh.size());
    bool created = false;
    try {
        created = createPrivateFile(path, fresh);
    } catch (const std::system_error&) {
        sodium_memzero(fresh.data(), fresh.size());
        return false;
    }
    if (created)
        std::copy(fresh.begin(), fresh.end(), key.bytes);
    sodium_memzero(fresh.data(), fresh.size());
    // Another process made it first: use theirs.
    return created || loadMasterKey(path, key);
}

std::optional<std::vector<std::uint8_t>> sealBlob(const std::vector<std::uint8_t>& plain) {
    MasterKey key;
    if (!loadOrCreateMasterKey(key))
        return std::nullopt;
    const std::string ad = machineId();
    // With a 24-byte nonce and a 16-byte tag, 10 bytes of plain text need 1 + 24 + 10 + 16 = 51
    // bytes.
    std::vector<std::uint8_t> out(1 + kNonceSize + plain.size() + kTagSize);
    out[0] = kBlobVersion;
    unsigned char* nonce = out.data() + 1;
    // A new random nonce for each blob: one used twice under the same key would break the
    // encryption.
    randombytes_buf(nonce, kNonceSize);
    // data() of an empty vector may be null, so an empty text is passed as a pointer to this byte
    // with length 0.
    static const unsigned char kNothing = 0;
    unsigned long long sealedSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_encrypt(
            nonce + kNonceSize, &sealedSize, plain.empty() ? &kNothing : plain.data(), plain.size(),
            reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nullptr, nonce, key.bytes) != 0)
        return std::nullopt;
    out.resize(1 + kNonceSize + static_cast<std::size_t>(sealedSize));
    return out;
}

std::optional<std::vector<std::uint8_t>> openBlob(const std::vector<std::uint8_t>& blob) {
    // The shortest blob, an empty text, has 1 + 24 + 16 = 41 bytes. Without this check the
    // subtractions below would wrap around.
    if (blob.size() < 1 + kNonceSize + kTagSize || blob[0] != kBlobVersion)
        return std::nullopt;
    const std::string folder = protectorFolder();
    if (folder.empty())
        return std::nullopt;
    // Does not make a missing key: a new one could not open a blob that was sealed with another.
    MasterKey key;
    if (!loadMasterKey(joinPath(folder, "protector.key"), key))
        return std::nullopt;
    const std::string ad = machineId();
    const unsigned char* nonce = blob.data() + 1;
    const std::size_t sealedSize = blob.size() - 1 - kNonceSize;
    // A blob of 51 bytes has a sealed part of 26, so the buffer gets 11 bytes, of which plainSize
    // keeps 10.
    std::vector<std::uint8_t> plain(sealedSize - kTagSize + 1);  // +1: never a zero-sized buffer
    unsigned long long plainSize = 0;
    // Fails when the key or the machine id differs from the one used for sealing, or when the
    // nonce, ciphertext or tag was changed.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain.data(), &plainSize, nullptr, nonce + kNonceSize, sealedSize,
            reinterpret_cast<const unsigned char*>(ad.data()), ad.size(), nonce, key.bytes) != 0)
        return std::nullopt;
    plain.resize(static_cast<std::size_t>(plainSize));
    return plain;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> userDataProtection(const std::vector<std::uint8_t>& bytes,
                                                            bool protect) {
    try {
        if (!sodiumReady())
            return std::nullopt;
        return protect ? sealBlob(bytes) : openBlob(bytes);
    } catch (...) {
        return std::nullopt;  // out of memory and the like: a refusal, like the system call's
    }
}

// Only names the path: the file may not exist yet. Empty when neither variable gives a config
// folder.
std::string userProtectorKeyPath() {
    const std::string folder = protectorFolder();
    return folder.empty() ? folder : joinPath(folder, "protector.key");
}

}  // namespace mw
