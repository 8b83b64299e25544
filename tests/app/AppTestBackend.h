#pragma once
// What the app's tests run against: a real backend over a database in a temporary data folder
// (plain unless a key is given), and a temporary configuration folder for the preference store.
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/DbKeyStore.h"
#include "core/db/OpenDb.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace mwtest {

// Points XDG_CONFIG_HOME at a fresh folder for the life of the object.
class TempConfigHome {
  public:
    TempConfigHome() { ::setenv("XDG_CONFIG_HOME", dir.str().c_str(), 1); }
    ~TempConfigHome() { ::unsetenv("XDG_CONFIG_HOME"); }
    TempDir dir;
};

class AppTestBackend {
  public:
    // Plain for speed (a keyed open costs about 140 ms); Encrypted keys the database as the
    // program does, with the key kept by the key store (under XDG_CONFIG_HOME).
    enum class Storage { Plain, Encrypted };

    // seedFolder: a data folder whose files are copied in first (a shop made before, closed or
    // checkpointed), so a test can start from it instead of setting a shop up again.
    explicit AppTestBackend(Storage storage = Storage::Plain, const std::string& seedFolder = "") {
        if (!seedFolder.empty())
            copyFolderFiles(seedFolder, dir.str());
        const std::string key =
            storage == Storage::Encrypted ? mw::DbKeyStore(dir.str()).loadOrCreateKey() : "";
        db = mw::openShopDb(mw::databasePathOf(dir.str()), key);
        dispatcher = std::make_unique<mw::ApiDispatcher>(*db, dir.str(), mw::buildRouteTable());
    }

    // Calls with the given token, leaving the dispatcher's own token as it was.
    mw::Json call(const std::string& method, const std::string& path,
                  const mw::Json& body = mw::Json::object(), const std::string& token = "") {
        const auto saved = dispatcher->token;
        dispatcher->token = token.empty() ? std::nullopt : std::optional<std::string>(token);
        try {
            mw::Json reply = dispatcher->call(method, path, body);
            dispatcher->token = saved;
            return reply;
        } catch (...) {
            dispatcher->token = saved;
            throw;
        }
    }

    // The shop with its owner "owner" / "secret1"; answers the owner's token.
    std::string setupShop(const mw::Json& extra = mw::Json::object()) {
        mw::Json body{{"shop_name", "Corner Shop"},
                      {"admin_name", "Olive Owner"},
                      {"admin_username", "owner"},
                      {"admin_password", "secret1"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            body[it.key()] = it.value();
        return call("POST", "/setup", body)["token"].get<std::string>();
    }

    // Makes the database's write-ahead log part of the file, so the folder can be copied.
    void checkpoint() { db->scalar("PRAGMA wal_checkpoint(TRUNCATE)"); }

    // Copies every file below `from` into `to`, leaving out SQLite's -wal and -shm files.
    static void copyFolderFiles(const std::string& from, const std::string& to) {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            const fs::path target = fs::path(to) / fs::relative(entry.path(), from);
            const std::string name = entry.path().filename().string();
            if (entry.is_directory()) {
                fs::create_directories(target);
            } else if (!name.ends_with("-wal") && !name.ends_with("-shm")) {
                fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            }
        }
    }

    TempDir dir;
    std::unique_ptr<mw::Db> db;
    std::unique_ptr<mw::ApiDispatcher> dispatcher;
};

}  // namespace mwtest
