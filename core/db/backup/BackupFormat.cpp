/*
 * Seals a plain database file into an encrypted backup and opens it again, one chunk at a time, so
 * memory use does not grow with the database. The shop name ties the two directions together: its
 * hash goes into the header as a label, and the key is derived from it, so a reader first matches
 * the label to a known name and then derives the key from that name. The header is authenticated
 * along with each chunk, and a final tag marks the true end. Writing leaves a failed target to its
 * caller, whereas reading shreds what it wrote, because that output is plain data.
 */
#include "core/db/backup/BackupFormat.h"
#include "core/db/PrivateFile.h"

#include "core/db/ShopDataError.h"
#include "core/db/backup/BackupFiles.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <system_error>

namespace mw {

namespace {

constexpr std::uint8_t kMagic[4] = {'Q', 'R', 'V', 'A'};
// The reader refuses a file whose version or key mode differs from these, so changing either one
// shuts out the backups already made.
constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kKeyMode = 1;

// The file layout uses fixed numbers of its own; these checks stop the build if libsodium's sizes
// do not match them.
static_assert(crypto_secretstream_xchacha20poly1305_HEADERBYTES == kBackupStreamHeaderSize);
static_assert(crypto_secretstream_xchacha20poly1305_ABYTES == kBackupSealedMin);
static_assert(crypto_secretstream_xchacha20poly1305_KEYBYTES == sizeof(BackupKey));

void initSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("the cryptography library could not start");
}

// Shifting rather than copying memory gives the same bytes on any processor: 1048576 becomes 00 10
// 00 00.
void putBigEndian32(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v >> 24);
    out[1] = static_cast<std::uint8_t>(v >> 16);
    out[2] = static_cast<std::uint8_t>(v >> 8);
    out[3] = static_cast<std::uint8_t>(v);
}

std::uint32_t bigEndian32(const std::uint8_t* in) {
    // Each byte is widened to 32 unsigned bits first; as a plain int, a top byte of 128 or more
    // would be shifted into the sign bit.
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) |
           std::uint32_t{in[3]};
}

// Closes on every way out.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void close() {
        if (fd >= 0)
            ::close(fd);
        // Makes a second close do nothing. Without it the destructor could close a descriptor
        // number that has since been given to another file.
        fd = -1;
    }
};

// Plain bytes of the shop's data: wiped before the memory is given back.
struct SecureBuffer {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size;
    // The memory starts uninitialised, so only the part a read or a decryption has filled may be
    // used.
    explicit SecureBuffer(std::size_t n) : bytes(new std::uint8_t[n]), size(n) {}
    ~SecureBuffer() { sodium_memzero(bytes.get(), size); }
    std::uint8_t* data() { return bytes.get(); }
};

// Holds a derived key for the length of one call and wipes it when the scope ends, on exceptions
// as well.
struct WipedKey {
    BackupKey key;
    ~WipedKey() { sodium_memzero(key.data(), key.size()); }
};

// The header has four bytes for the time, so values outside their range are held at 0 or
// 4294967295 instead of wrapping to a wrong date.
std::uint32_t secondsOf(TimePoint t) {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    if (s < 0)
        return 0;
    if (s > static_cast<long long>(UINT32_MAX))
        return UINT32_MAX;
    return static_cast<std::uint32_t>(s);
}

// The first of names whose salt is the header's, compared over all 8 bytes each.
std::optional<std::string> nameOfSalt(const std::uint8_t* headerSalt, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const auto salt = backupSalt(name);
        if (sodium_memcmp(headerSalt, salt.data(), salt.size()) == 0)
            return name;
    }
    return std::nullopt;
}

}  // namespace

// One read may return less than asked before the end of the file, so it is repeated until the
// buffer is full. protectBackupFile relies on this: it takes a short chunk to mean that the source
// has ended.
std::size_t readChunk(int fd, std::uint8_t* buffer, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, buffer + got, n - got);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(errno);
        }
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

std::array<std::uint8_t, 32> hkdfSha256(std::string_view inputKeyMaterial, std::string_view info,
                                        std::string_view salt) {
    initSodium();
    std::array<std::uint8_t, 32> prk{};
    std::array<std::uint8_t, 32> okm{};
    crypto_auth_hmacsha256_state st;
    // The extract step: the salt is the HMAC key and the secret text is the message. Swapping them
    // would give different keys and make existing backups unreadable.
    crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(salt.data()), salt.size());
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(inputKeyMaterial.data()),
                                  inputKeyMaterial.size());
    crypto_auth_hmacsha256_final(&st, prk.data());
    crypto_auth_hmacsha256_init(&st, prk.data(), prk.size());
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(info.data()), info.size());
    // The block number that HKDF appends to info. One block is 32 bytes, exactly the key size, so
    // no second round is needed.
    const unsigned char counter = 0x01;
    crypto_auth_hmacsha256_update(&st, &counter, 1);
    crypto_auth_hmacsha256_final(&st, okm.data());
    // The intermediate key and the hash state could reproduce the result, so both are wiped; the
    // returned key is the caller's to wipe.
    sodium_memzero(prk.data(), prk.size());
    sodium_memzero(&st, sizeof st);
    return okm;
}

// The name is part of the derivation, so a renamed shop gets a different key and its older backups
// open only under the former name. The "qrva-v1|" text must stay as it is for the same reason.
BackupKey backupKeyFor(const std::string& shopName, const BackupSecrets& secrets) {
    return hkdfSha256(secrets.keyText, "qrva-v1|" + shopName, secrets.saltText);
}

// A label for finding the right name, not an input to the key, which uses the separate salt text
// in BackupSecrets.
std::array<std::uint8_t, 8> backupSalt(const std::string& shopName) {
    initSodium();
    std::uint8_t digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(shopName.data()), shopName.size());
    std::array<std::uint8_t, 8> salt{};
    std::memcpy(salt.data(), digest, salt.size());
    return salt;
}

void protectBackupFile(const std::string& source, const std::string& target, const std::string& shopName,
                       TimePoint createdAt, const BackupSecrets& secrets) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0)
        throw ShopDataError("Cannot read the file to protect.");
    protectBackupFile(in.fd, target, shopName, createdAt, secrets);
}

// Reads from the handle's current position to its end, so a handle that is not at the start would
// give a backup lacking the beginning.
void protectBackupFile(int sourceFd, const std::string& target, const std::string& shopName,
                       TimePoint createdAt, const BackupSecrets& secrets) {
    initSodium();
    WipedKey key{backupKeyFor(shopName, secrets)};
    Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (out.fd < 0)
        throw ShopDataError("Cannot write the backup file.");

    // Zeroed so that the two reserved bytes, 6 and 7, have a fixed value. The first 24 bytes are
    // later authenticated with each chunk; the other 24 are the stream header.
    std::uint8_t header[kBackupFileHeaderSize + kBackupStreamHeaderSize] = {};
    std::memcpy(header, kMagic, 4);
    header[4] = kVersion;
    header[5] = kKeyMode;
    const auto salt = backupSalt(shopName);
    std::memcpy(header + 8, salt.data(), salt.size());
    putBigEndian32(header + 16, secondsOf(createdAt));
    putBigEndian32(header + 20, static_cast<std::uint32_t>(kBackupChunkSize));
    crypto_secretstream_xchacha20poly1305_state state;
    // Draws the random stream header.
    crypto_secretstream_xchacha20poly1305_init_push(&state, header + kBackupFileHeaderSize, key.key.data());
    writeAll(out.fd, header, sizeof header);

    // The current piece and the one after it: the current is the last when the next is empty.
    SecureBuffer current(kBackupChunkSize);
    SecureBuffer next(kBackupChunkSize);
    // Room for the length, a full chunk and the 17 bytes that sealing adds, so that length and
    // sealed data go out in one write.
    std::unique_ptr<std::uint8_t[]> sealed(new std::uint8_t[4 + kBackupChunkSize + kBackupSealedMin]);
    std::size_t currentSize = readChunk(sourceFd, current.data(), kBackupChunkSize);
    for (;;) {
        // Looks one chunk ahead, because the final tag has to be set while sealing. A source of
        // exactly 1048576 bytes gives one FINAL chunk, 2.5 MiB give two MESSAGE chunks and a FINAL
        // one, and an empty source gives a single FINAL chunk of 17 sealed bytes.
        const std::size_t nextSize =
            currentSize < kBackupChunkSize ? 0 : readChunk(sourceFd, next.data(), kBackupChunkSize);
        const bool last = nextSize == 0;
        unsigned long long sealedSize = 0;
        // Passing the header as associated data means that a later change to it, such as another
        // creation time, makes decryption fail.
        crypto_secretstream_xchacha20poly1305_push(&state, sealed.get() + 4, &sealedSize, current.data(),
                                                   currentSize, header, kBackupFileHeaderSize,
                                                   last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                                        : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        putBigEndian32(sealed.get(), static_cast<std::uint32_t>(sealedSize));
        writeAll(out.fd, sealed.get(), 4 + static_cast<std::size_t>(sealedSize));
        if (last)
            break;
        // Exchanges the pointers instead of copying a mebibyte. Both buffers have the same size,
        // so each still wipes its whole memory at the end.
        std::swap(current.bytes, next.bytes);
        currentSize = nextSize;
    }
    sodium_memzero(&state, sizeof state);
    // Closed by hand because a delayed write error may be reported only here, and the destructor
    // would drop it. The descriptor is marked closed before the throw so that it is not closed
    // twice.
    const int rc = ::close(out.fd);
    out.fd = -1;
    if (rc != 0)
        throwErrno(errno);
}

void readBackupFile(const std::string& backup, const std::string& target, const std::string& shopName,
                    const BackupSecrets& secrets) {
    readBackupFile(backup, target, std::vector<std::string>{shopName}, secrets);
}

// Compares the label alone and derives no key, so a match does not prove that the backup is intact
// or will open. Errors become an empty result, which lets a caller going through many files carry
// on past a bad one.
std::optional<std::string> backupSealedUnder(const std::string& backup,
                                             const std::vector<std::string>& names) {
    try {
        initSodium();
        Fd in(::open(backup.c_str(), O_RDONLY | O_CLOEXEC));
        if (in.fd < 0)
            return std::nullopt;
        std::uint8_t header[kBackupFileHeaderSize];
        if (readChunk(in.fd, header, sizeof header) < sizeof header || std::memcmp(header, kMagic, 4) != 0)
            return std::nullopt;
        return nameOfSalt(header + 8, names);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string readBackupFile(const std::string& backup, const std::string& target,
                           const std::vector<std::string>& shopNames, const BackupSecrets& secrets) {
    // Declared outside the try block so that the handlers can close the file before shredding it.
    Fd out(-1);
    // Stays false until the target has been opened, so a backup refused for its header leaves a
    // file already at that path untouched.
    bool targetWritten = false;
    try {
        initSodium();
        Fd in(::open(backup.c_str(), O_RDONLY | O_CLOEXEC));
        if (in.fd < 0)
            throw ShopDataError("The backup file cannot be read.");
        std::uint8_t header[kBackupFileHeaderSize];
        std::uint8_t streamHeader[kBackupStreamHeaderSize];
        const std::size_t headerSize = readChunk(in.fd, header, sizeof header);
        const std::size_t streamHeaderSize =
            headerSize == sizeof header ? readChunk(in.fd, streamHeader, sizeof streamHeader) : 0;
        if (headerSize < sizeof header || streamHeaderSize < sizeof streamHeader ||
            std::memcmp(header, kMagic, 4) != 0)
            throw ShopDataError("This is not a backup made by Mirrowen.");
        // Checked before the salt, since another version might arrange the following bytes
        // differently. The header is not yet authenticated at this point; the first chunk's
        // decryption settles that.
        if (header[4] != kVersion || header[5] != kKeyMode)
            throw ShopDataError("This backup was made by a different version and cannot be opened here.");
        const auto shopName = nameOfSalt(header + 8, shopNames);
        if (!shopName)
            throw ShopDataError("This backup belongs to a different shop.");

        WipedKey key{backupKeyFor(*shopName, secrets)};
        crypto_secretstream_xchacha20poly1305_state state;
        if (crypto_secretstream_xchacha20poly1305_init_pull(&state, streamHeader, key.key.data()) != 0)
            throw ShopDataError("The backup file is damaged or has been changed.");

        out.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out.fd < 0)
            throw ShopDataError("Cannot write the restored file.");
        targetWritten = true;
        // The mode given to open applies only to a file it creates; this sets it for one that
        // already existed.
        if (::fchmod(out.fd, 0600) != 0)
            throwErrno(errno);

        std::unique_ptr<std::uint8_t[]> sealed(new std::uint8_t[kBackupSealedMax]);
        // Sealed data is 17 bytes longer than its plain form, so the output of the largest
        // accepted chunk fits exactly.
        SecureBuffer plain(kBackupSealedMax - kBackupSealedMin);
        bool final = false;
        for (;;) {
            std::uint8_t length[4];
            const std::size_t got = readChunk(in.fd, length, sizeof length);
            // The file may end only between chunks. One to three stray length bytes, or more data
            // after the FINAL chunk, count as damage.
            if (got == 0)
                break;
            if (got < sizeof length || final)
                throw ShopDataError("The backup file is damaged.");
            const std::uint32_t l = bigEndian32(length);
            // The length comes straight from the file, so it is checked before it sizes a read:
            // above the maximum it would overrun the buffer, and below 17 it could not hold even
            // an empty chunk.
            if (l < kBackupSealedMin || l > kBackupSealedMax)
                throw ShopDataError("The backup file is damaged.");
            if (readChunk(in.fd, sealed.get(), l) < l)
                throw ShopDataError("The backup file is damaged.");
            unsigned long long plainSize = 0;
            unsigned char tag = 0;
            // Each call advances the stream state, so a chunk that was altered, dropped or moved
            // fails here. Earlier chunks are already in the target by then, which is why failure
            // has to shred it.
            if (crypto_secretstream_xchacha20poly1305_pull(&state, plain.data(), &plainSize, &tag,
                                                           sealed.get(), l, header, sizeof header) != 0)
                throw ShopDataError("The backup file is damaged or has been changed.");
            writeAll(out.fd, plain.data(), static_cast<std::size_t>(plainSize));
            if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL)
                final = true;
        }
        sodium_memzero(&state, sizeof state);
        // A file cut off exactly between two chunks passes all the checks above; the absent FINAL
        // tag is what reveals it.
        if (!final)
            throw ShopDataError("The backup file is incomplete.");
        const int rc = ::close(out.fd);
        out.fd = -1;
        if (rc != 0)
            throwErrno(errno);
        return *shopName;
    } catch (const ShopDataError&) {
        // These messages are already fit to show, so they pass on unchanged once the partial plain
        // copy is gone. If the close above failed, the descriptor is already -1 and closing again
        // does nothing.
        out.close();
        if (targetWritten)
            shredFile(target);
        throw;
    } catch (...) {
        // System and memory errors are turned into one ShopDataError, so callers have a single
        // type to handle.
        out.close();
        if (targetWritten)
            shredFile(target);
        throw ShopDataError("The backup file cannot be opened.");
    }
}

}  // namespace mw
