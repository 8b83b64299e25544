#pragma once
// Opening "database.sqlite": keying, taking over a plain file encrypted, connection pragmas
// and the schema.
#include "core/db/Db.h"

#include <memory>
#include <string>

struct sqlite3;

namespace mw {

// Opens (or creates) the shop database with the key; a plain file found at the path is
// encrypted first. Prepares the schema. Empty key: the file stays plain.
std::unique_ptr<Db> openShopDb(const std::string& path, const std::string& key);
// A short-lived connection to the existing database, keyed, no other pragma. The caller
// closes it. ShopDataError "There is no shop set up yet." when no file exists.
sqlite3* openDbFile(const std::string& path, const std::string& key);
// The file of db's main database.
std::string databaseFileOf(const Db& db);
// Another connection to the shop database at path, for reads on another thread (a connection
// serves one thread at a time), with the key of the first connection. It refuses every write
// (query_only) and sees what was committed when each of its reads begins (the file is in WAL
// mode, so it never waits for a writer either).
std::unique_ptr<Db> openReadConnection(const std::string& path, const std::optional<std::string>& key);
// The same for long work of the backend's own on a worker (building the reports' kept sums),
// which may write.
std::unique_ptr<Db> openWorkConnection(const std::string& path, const std::optional<std::string>& key);
bool isPlainSqliteFile(const std::string& path);
// Keeps SQLCipher's own log lines out of the program's output.
void silenceCipherLog();

}  // namespace mw
