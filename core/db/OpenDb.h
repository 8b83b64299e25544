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
bool isPlainSqliteFile(const std::string& path);
// Keeps SQLCipher's own log lines out of the program's output.
void silenceCipherLog();

}  // namespace mw
