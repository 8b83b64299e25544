/*
 * Makes a random database key on the first start and returns the same key text on later ones.
 * loadOrCreateKey hands an existing file to readKeyFile; otherwise it creates the folder, draws a
 * key, seals it with userDataProtection and writes it through createPrivateFile. The file is one
 * kind byte followed by the key, and that byte tells the reader whether the rest must be unsealed
 * first. Failures on the way are reported as ShopDataError with a message for the user.
 */
#include "core/db/DbKeyStore.h"

#include "core/db/DataPaths.h"
#include "core/db/DataProtection.h"
#include "core/db/PrivateFile.h"
#include "core/db/ShopDataError.h"

#include <sodium.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace mw {

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::uint8_t kProtectedKind = 'D';
// Accepted when reading, with the key text following as it is; loadOrCreateKey writes the sealed
// kind.
constexpr std::uint8_t kPlainKind = 'P';

// Wipes a buffer that held key material when it goes out of scope.
struct Wiped {
    // A reference, so the guard wipes whatever the vector holds at the end of the scope, even if
    // filled later. Declare it after the vector, so that it is destroyed first.
    std::vector<std::uint8_t>& bytes;
    ~Wiped() {
        if (!bytes.empty())
            sodium_memzero(bytes.data(), bytes.size());
    }
};

bool isValidUtf8(const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t c = s[i];
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        // The lead byte tells how many continuation bytes follow. C0 and C1 could only begin
        // overlong forms, and F5 upwards would pass U+10FFFF, so they are refused along with stray
        // continuation bytes.
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // n - i counts the lead byte too, so it must exceed extra. E2 82 at the end of the input
        // leaves 2 bytes where 3 are needed, and is refused.
        if (n - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) ||
            cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

// sodium_init must have succeeded before this is called. The 32 bytes become 44 characters of
// padded base64, and the text buffer has one more for the NUL. Both local buffers are wiped, but
// the returned string is left to the caller.
std::string newKeyText() {
    unsigned char raw[kKeyBytes];
    char text[sodium_base64_ENCODED_LEN(kKeyBytes, sodium_base64_VARIANT_URLSAFE)];
    randombytes_buf(raw, sizeof raw);
    sodium_bin2base64(text, sizeof text, raw, sizeof raw, sodium_base64_VARIANT_URLSAFE);
    std::string key(text);
    sodium_memzero(raw, sizeof raw);
    sodium_memzero(text, sizeof text);
    return key;
}

std::string readKeyFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    Wiped wipeBytes{bytes};
    try {
        bytes = readFileBytes(path);
    } catch (const std::system_error& e) {
        throw ShopDataError("Could not read the database key file " + path + ": " + e.code().message() + ".");
    }
    if (bytes.empty() || (bytes[0] != kProtectedKind && bytes[0] != kPlainKind))
        throw ShopDataError("The database key file " + path +
                            " is empty or damaged, so the shop data cannot be opened. Restore your latest "
                            "backup.");

    std::vector<std::uint8_t> keyBytes;
    Wiped wipeKey{keyBytes};
    if (bytes[0] == kProtectedKind) {
        auto opened = userDataProtection(std::vector<std::uint8_t>(bytes.begin() + 1, bytes.end()), false);
        if (!opened)
            throw ShopDataError(
                "The database key cannot be opened on this user account. Restore your latest backup, or "
                "sign in as the user who installed the app.");
        // Moved rather than copied, so the opened key stays in one buffer, the one wipeKey clears.
        keyBytes = std::move(*opened);
    } else {
        keyBytes.assign(bytes.begin() + 1, bytes.end());
    }
    if (!isValidUtf8(keyBytes.data(), keyBytes.size()))
        throw ShopDataError(
            "The database key file " + path +
            " does not hold a readable key (it is not UTF-8 text), so the shop data cannot be "
            "opened. Restore your latest backup.");
    return std::string(keyBytes.begin(), keyBytes.end());
}

}  // namespace

DbKeyStore::DbKeyStore(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

std::string DbKeyStore::keyFile() const {
    return joinPath(dataFolder_, "db.key");
}

std::string DbKeyStore::loadOrCreateKey() {
    const std::string path = keyFile();
    struct stat st;
    // Any existing file is read, even if that then fails: a fresh key could not open a database
    // encrypted with the old one. The errno tested below comes from this call, so nothing may run
    // in between.
    if (::stat(path.c_str(), &st) == 0)
        return readKeyFile(path);
    // ENOTDIR: the data folder is not a folder; creating it below says so.
    if (errno != ENOENT && errno != ENOTDIR)
        throw ShopDataError("Could not read the database key file " + path + ": " +
                            std::error_code(errno, std::generic_category()).message() + ".");

    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    // Checked only when creation reported no error, so that an earlier, more exact reason is not
    // overwritten.
    if (!ec && !std::filesystem::is_directory(dataFolder_, ec))
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec)
        throw ShopDataError("Could not create the data folder " + dataFolder_ + ": " + ec.message() + ".");

    // A result of 1 means the library was already initialised, so only negative values are
    // failures.
    if (sodium_init() < 0)
        throw ShopDataError("The secure random generator is not available, so no database key was made.");
    std::string key = newKeyText();
    std::vector<std::uint8_t> keyBytes(key.begin(), key.end());
    // This guards the byte copy alone. The string key has no guard, so each failing path below
    // wipes it by hand.
    Wiped wipeKey{keyBytes};
    auto sealed = userDataProtection(keyBytes, true);
    if (!sealed) {
        sodium_memzero(key.data(), key.size());
        const std::string protector = userProtectorKeyPath();
        throw ShopDataError(
            "The database key could not be protected for this user account, so no key file was written. " +
            (protector.empty()
                 ? std::string("Set HOME to the user's home folder and start the app again.")
                 : "Check that the key protector file " + protector + " can be created and read."));
    }
    std::vector<std::uint8_t> file;
    file.reserve(1 + sealed->size());
    file.push_back(kProtectedKind);
    file.insert(file.end(), sealed->begin(), sealed->end());

    bool created = false;
    try {
        // Two first starts can both find no file. The one that creates it gets true; the other
        // gets false and must drop the key it made.
        created = createPrivateFile(path, file);
    } catch (const std::system_error& e) {
        sodium_memzero(key.data(), key.size());
        throw ShopDataError("Could not write the database key file " + path + ": " + e.code().message() +
                            ".");
    }
    if (!created) {
        // Another start of the program wrote a key in the meantime; its key is the one in use.
        sodium_memzero(key.data(), key.size());
        return readKeyFile(path);
    }
    // Returned only once the file is written, so no database gets encrypted with a key that was
    // not stored.
    return key;
}

}  // namespace mw
