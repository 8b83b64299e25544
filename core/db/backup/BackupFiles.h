#pragma once
// File helpers of the backups and the restore: names, temporary files, shredding and durable
// replacement of small files.
#include "core/values/Clock.h"

#include <ctime>
#include <functional>
#include <string>

namespace mw {

// "yyyyMMdd-HHmmss" of the moment in UTC: the part of a backup's name after its prefix.
std::string backupStamp(TimePoint t);
// The whole name is "shop", "pre-restore" or "pre-upgrade", "-", 8 digits, "-", 6 digits,
// ".qrva" (case-sensitive). A later backup of the same prefix and second has "-" and its number
// (2 to 9999, no leading zero) before ".qrva".
bool isBackupName(const std::string& name);
// prefix + "-" + stamp + ".qrva", or the first of its numbered forms ("-2", "-3", ...) that taken
// refuses: two backups of one second never share a file.
std::string freeBackupName(const std::string& prefix, const std::string& stamp,
                           const std::function<bool(const std::string&)>& taken);
// Orders names for the list: a backup's numbered forms come after it, by number (plain text
// order would put "-2" before ".qrva"). Other names order as text.
bool backupNameBefore(const std::string& a, const std::string& b);
// Local time with its offset from UTC: "2025-03-14T14:05:12+05:30".
std::string localIsoTimestamp(std::time_t t);

// Makes the data folder's "tmp" (mode 0700) and an empty file of mode 0600 in it named
// word + "-" + 12 random hexadecimal digits + ".tmp"; returns its path.
std::string tempFilePath(const std::string& dataFolder, const std::string& word);

// Overwrites the whole of an open file with zeros and syncs it; the handle stays open. Never throws.
void wipeOpenFile(int fd);
// Overwrites a regular file with zeros, syncs it and deletes it. Never throws.
void shredFile(const std::string& path);
// Shreds a database file and deletes its "-wal", "-shm" and "-journal" files. Never throws.
void deleteDbSideFiles(const std::string& path);

// Flushes a file to disk; throws std::system_error.
void syncFile(const std::string& path);
// Flushes a folder's entries to disk where the file system allows it; never throws.
void syncFolder(const std::string& folder);
// Replaces the file at path with text: a temporary file in the same folder (mode 0600),
// fsync, rename, folder fsync. Throws std::system_error; leaves no temporary file behind.
void replaceFileWith(const std::string& path, const std::string& text);

}  // namespace mw
