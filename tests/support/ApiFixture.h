#pragma once
// A real backend over a plain database in a temporary data folder, driven through the same
// in-process call as the screens. Seeding goes through the API.
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/api/ApiError.h"
#include "core/db/DataPaths.h"
#include "core/db/OpenDb.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace mwtest {

class ApiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        db = mw::openShopDb(mw::databasePathOf(dir.str()), "");
        api = std::make_unique<mw::ApiDispatcher>(*db, dir.str(), mw::buildRouteTable());
    }

    // Calls with the given token (none when empty), whatever token the dispatcher holds.
    mw::Json call(const std::string& method, const std::string& path,
                  const mw::Json& body = mw::Json::object(), const std::string& token = "") {
        api->token = token.empty() ? std::nullopt : std::optional<std::string>(token);
        return api->call(method, path, body);
    }

    // The refusal of a call that must fail.
    mw::ApiError refusal(const std::string& method, const std::string& path,
                         const mw::Json& body = mw::Json::object(), const std::string& token = "") {
        try {
            call(method, path, body, token);
        } catch (const mw::ApiError& e) {
            return e;
        }
        ADD_FAILURE() << method << " " << path << " succeeded but should have been refused";
        return mw::ApiError(0, "");
    }

    // Sets up the shop with its owner ("owner" / "secret1") and returns the owner's token.
    std::string setupShop(const mw::Json& extra = mw::Json::object()) {
        mw::Json body{{"shop_name", "Corner Shop"},
                      {"admin_name", "Olive Owner"},
                      {"admin_username", "owner"},
                      {"admin_password", "secret1"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            body[it.key()] = it.value();
        return call("POST", "/setup", body)["token"].get<std::string>();
    }

    // A user with a role holding exactly these permissions; returns the user's token.
    std::string userWith(const std::string& ownerToken, const std::string& username,
                         const mw::Json& permissions);

    TempDir dir;
    std::unique_ptr<mw::Db> db;
    std::unique_ptr<mw::ApiDispatcher> api;
};

inline std::string ApiFixture::userWith(const std::string& ownerToken, const std::string& username,
                                        const mw::Json& permissions) {
    // Roles are written directly: the role routes refuse names outside the catalogue, and
    // tests need roles such as "catalog.*" too.
    const auto tenant = db->scalar("SELECT tenant_id FROM users WHERE username = 'owner'");
    const auto roleId = db->insert("roles", mw::Json{{"tenant_id", tenant},
                                                     {"name", "Role of " + username},
                                                     {"permissions", permissions.dump()}});
    call("POST", "/users",
         mw::Json{{"name", username}, {"username", username}, {"password", "secret1"}, {"role_id", roleId}},
         ownerToken);
    return call("POST", "/auth/login", mw::Json{{"username", username}, {"password", "secret1"}})["token"]
        .get<std::string>();
}

// A shop set up through the API with its owner signed in, and the ids the tests write rows with.
class ShopFixture : public ApiFixture {
  protected:
    void SetUp() override {
        ApiFixture::SetUp();
        owner = setupShop();
        const mw::Json row =
            db->selectOne("SELECT id, tenant_id, branch_id FROM users WHERE username = 'owner'");
        ownerId = row["id"].get<std::int64_t>();
        tenant = row["tenant_id"].get<std::int64_t>();
        branch = row["branch_id"].get<std::int64_t>();
    }

    mw::Json asOwner(const std::string& method, const std::string& path,
                     const mw::Json& body = mw::Json::object()) {
        return call(method, path, body, owner);
    }
    mw::ApiError refusedForOwner(const std::string& method, const std::string& path,
                                 const mw::Json& body = mw::Json::object()) {
        return refusal(method, path, body, owner);
    }

    std::string owner;  // the owner's token
    std::int64_t ownerId = 0, tenant = 0, branch = 0;
};

}  // namespace mwtest
