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

    explicit AppTestBackend(Storage storage = Storage::Plain) {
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

    TempDir dir;
    std::unique_ptr<mw::Db> db;
    std::unique_ptr<mw::ApiDispatcher> dispatcher;
};

}  // namespace mwtest
