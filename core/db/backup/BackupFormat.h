#pragma once
// The protected backup file (".qrva"). All numbers big-endian:
//   0  "QRVA"   4  version 1   5  key mode 1   6  two reserved bytes
//   8  the shop salt (8 bytes)   16  creation time, seconds (4)   20  chunk size 1048576 (4)
//   24 the 24-byte header of libsodium's XChaCha20-Poly1305 secret stream
//   48 chunks: a 4-byte length L, then L sealed bytes (1 MiB of plain data at most each)
// Bytes 0 to 23 are the associated data of every chunk. Every chunk but the last is tagged
// MESSAGE, the last (possibly empty) FINAL.
#include "core/db/backup/BackupSecrets.h"
#include "core/values/Clock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

inline constexpr std::size_t kBackupChunkSize = 1048576;
inline constexpr std::size_t kBackupFileHeaderSize = 24;
inline constexpr std::size_t kBackupStreamHeaderSize = 24;
inline constexpr std::size_t kBackupSealedMin = 17;
inline constexpr std::size_t kBackupSealedMax = 1048640;

using BackupKey = std::array<std::uint8_t, 32>;

// Writes the protected form of the plain file source to target (created or cut, mode 0600).
// ShopDataError "Cannot read the file to protect." / "Cannot write the backup file." when a
// file cannot be opened; a failed read or write throws std::system_error. The target is not
// removed on failure: the caller owns it.
void protectBackupFile(const std::string& source, const std::string& target, const std::string& shopName,
                       TimePoint createdAt, const BackupSecrets& secrets = BackupSecrets::ofBuild());
// The same over a plain file open for reading at its start; the handle stays the caller's.
void protectBackupFile(int sourceFd, const std::string& target, const std::string& shopName,
                       TimePoint createdAt, const BackupSecrets& secrets = BackupSecrets::ofBuild());

// Writes the plain database held by backup to target. Throws only ShopDataError; on any
// failure the target is shredded, so no partial plain copy stays behind.
void readBackupFile(const std::string& backup, const std::string& target, const std::string& shopName,
                    const BackupSecrets& secrets = BackupSecrets::ofBuild());
// The same for a shop known by several names (its name now, then its former ones): the backup
// opens under the first whose salt it carries, and that name is returned. "This backup belongs
// to a different shop." when it carries none of them.
std::string readBackupFile(const std::string& backup, const std::string& target,
                           const std::vector<std::string>& shopNames,
                           const BackupSecrets& secrets = BackupSecrets::ofBuild());
// The first of names whose salt the backup's header carries, read without opening the backup;
// nothing when none fits or the file is not a backup.
std::optional<std::string> backupSealedUnder(const std::string& backup,
                                             const std::vector<std::string>& names);

// HKDF-SHA256 (RFC 5869) with one output block: PRK = HMAC(salt, ikm), OKM = HMAC(PRK, info | 0x01).
std::array<std::uint8_t, 32> hkdfSha256(std::string_view inputKeyMaterial, std::string_view info,
                                        std::string_view salt);
// HKDF over the build's key text and salt text, info "qrva-v1|" + shop name.
BackupKey backupKeyFor(const std::string& shopName, const BackupSecrets& secrets = BackupSecrets::ofBuild());
// The first 8 bytes of SHA-256 of the shop name.
std::array<std::uint8_t, 8> backupSalt(const std::string& shopName);

// Reads until n bytes or the end of the file; fewer than n only at the end. Throws
// std::system_error when a read fails.
std::size_t readChunk(int fd, std::uint8_t* buffer, std::size_t n);

}  // namespace mw
