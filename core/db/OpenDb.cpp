#include "core/db/OpenDb.h"

#include "core/db/ShopDataError.h"
#include "core/values/Numbers.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace mw {

namespace fs = std::filesystem;

namespace {

void check(sqlite3* h, int rc) {
    if (rc != SQLITE_OK)
        throw SqliteError(rc, h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
}

sqlite3* openConnection(const std::string& path) {
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = h ? sqlite3_errmsg(h) : sqlite3_errstr(rc);
        sqlite3_close_v2(h);
        throw SqliteError(rc, message + ": " + path);
    }
    sqlite3_extended_result_codes(h, 1);
    return h;
}

void applyKey(sqlite3* h, const std::string& key) {
    check(h, sqlite3_key(h, key.data(), static_cast<int>(key.size())));
}

// Flushes a file's data to disk.
void fsyncPath(const std::string& path, bool directory) {
    const int fd = ::open(path.c_str(), directory ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0) {
        if (directory)
            return;  // some file systems do not allow opening folders; nothing to flush
        throw ShopDataError("Could not open " + path + " to save it.");
    }
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0 && !directory)
        throw ShopDataError("Could not save " + path + " to disk.");
}

std::string encryptingPathOf(const std::string& path) {
    return path + ".encrypting";
}

void removeLeftovers(const std::string& tmp) {
    std::error_code ec;
    fs::remove(tmp, ec);
    fs::remove(tmp + "-journal", ec);
}

// Takes over a plain database encrypted. The encrypted copy is written beside it and then
// renamed over it, so the path always holds one complete database, old or new.
void encryptPlainFile(const std::string& path, const std::string& key) {
    const std::string tmp = encryptingPathOf(path);
    removeLeftovers(tmp);
    {
        Db plain(openConnection(path), std::nullopt);
        plain.scalar("SELECT count(*) FROM sqlite_master");
        plain.execute("PRAGMA journal_mode = DELETE");
        const Json userVersion = plain.scalar("PRAGMA user_version");
        plain.execute("ATTACH DATABASE ? AS encrypted KEY ?", Json::array({tmp, key}));
        try {
            plain.scalar("SELECT sqlcipher_export('encrypted')");
            plain.execute("PRAGMA encrypted.user_version = " + std::to_string(toInt(userVersion)));
            plain.execute("DETACH DATABASE encrypted");
        } catch (...) {
            try {
                plain.execute("DETACH DATABASE encrypted");
            } catch (...) {
            }
            removeLeftovers(tmp);
            throw;
        }
    }
    fsyncPath(tmp, false);
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        removeLeftovers(tmp);
        throw ShopDataError("Could not replace " + path + " with its encrypted copy: " + ec.message());
    }
    fsyncPath(fs::path(path).parent_path().empty() ? std::string(".") : fs::path(path).parent_path().string(),
              true);
}

}  // namespace

bool isPlainSqliteFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    const auto size = fs::file_size(path, ec);
    if (ec || size < 16)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ShopDataError("Could not read " + path + ".");
    char header[15] = {};
    in.read(header, sizeof header);
    if (in.gcount() != static_cast<std::streamsize>(sizeof header))
        return false;
    return std::string(header, sizeof header) == "SQLite format 3";
}

void silenceCipherLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK) {
            // The level alone does not quiet this build's ERROR lines; filtering every source does.
            sqlite3_exec(h, "PRAGMA cipher_log_level = NONE", nullptr, nullptr, nullptr);
            sqlite3_exec(h, "PRAGMA cipher_log_source = NONE", nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(h);
    });
}

std::unique_ptr<Db> openShopDb(const std::string& path, const std::string& key) {
    silenceCipherLog();
    // A copy left by an encryption that was cut short is never the database; drop it.
    removeLeftovers(encryptingPathOf(path));
    if (!key.empty() && isPlainSqliteFile(path))
        encryptPlainFile(path, key);

    auto db = std::make_unique<Db>(openConnection(path), key.empty() ? std::nullopt : std::optional(key));
    // From here the Db owns the connection: any error below closes it as the Db goes.
    if (!key.empty())
        applyKey(db->handle(), key);
    db->execute("PRAGMA foreign_keys = ON");
    db->execute("PRAGMA busy_timeout = 5000");
    // Every page read from the file is decrypted and checked; a cache of 64 MB holds what the
    // reports and the dashboard read again and again, where SQLite's 2 MB would read it anew.
    db->execute("PRAGMA cache_size = -65536");
    try {
        db->execute("PRAGMA journal_mode = WAL");
    } catch (const SqliteError&) {
        // Keeps its current journal mode; a wrong key still shows at the first read below.
    }
    db->prepareSchema();
    return db;
}

sqlite3* openDbFile(const std::string& path, const std::string& key) {
    std::error_code ec;
    if (!fs::exists(path, ec))
        throw ShopDataError("There is no shop set up yet.");
    silenceCipherLog();
    sqlite3* h = openConnection(path);
    if (!key.empty()) {
        try {
            applyKey(h, key);
        } catch (...) {
            sqlite3_close_v2(h);
            throw;
        }
    }
    return h;
}

std::string databaseFileOf(const Db& db) {
    const char* file = sqlite3_db_filename(db.handle(), "main");
    return file ? std::string(file) : std::string();
}

namespace {

std::unique_ptr<Db> openAnotherConnection(const std::string& path, const std::optional<std::string>& key,
                                          bool readOnly) {
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec))
        throw ShopDataError("There is no shop set up yet.");
    auto other = std::make_unique<Db>(openConnection(path), key);
    if (key)
        applyKey(other->handle(), *key);
    if (readOnly)
        other->execute("PRAGMA query_only = ON");
    else
        other->execute("PRAGMA foreign_keys = ON");
    other->execute("PRAGMA busy_timeout = 5000");
    // As the window's connection: a catalogue read again is decrypted once.
    other->execute("PRAGMA cache_size = -65536");
    return other;
}

}  // namespace

std::unique_ptr<Db> openReadConnection(const std::string& path, const std::optional<std::string>& key) {
    return openAnotherConnection(path, key, true);
}

std::unique_ptr<Db> openWorkConnection(const std::string& path, const std::optional<std::string>& key) {
    return openAnotherConnection(path, key, false);
}

}  // namespace mw
