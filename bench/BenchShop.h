#pragma once
// What the route benchmarks share: a new shop in a temporary folder with its owner signed in,
// and the time of one call.
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/OpenDb.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace mwbench {

// Seconds per call, over n calls.
inline double perCall(int n, const std::function<void()>& fn) {
    const auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count() / n;
}

class BenchShop {
  public:
    BenchShop() {
        mw::silenceCipherLog();
        std::string t = (std::filesystem::temp_directory_path() / "mirrowen-bench-XXXXXX").string();
        dir = ::mkdtemp(t.data());
        db = mw::openShopDb(mw::databasePathOf(dir.string()), "bench-key-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa=");
        api = std::make_unique<mw::ApiDispatcher>(*db, dir.string(), mw::buildRouteTable());
        api->token = api->call("POST", "/setup",
                               mw::Json{{"shop_name", "Bench"},
                                        {"admin_name", "Owner"},
                                        {"admin_username", "owner"},
                                        {"admin_password", "secret1"}})["token"]
                         .get<std::string>();
        const mw::Json owner = db->selectOne("SELECT id, tenant_id, branch_id FROM users WHERE username = 'owner'");
        ownerId = owner["id"].get<long long>();
        tenant = owner["tenant_id"].get<long long>();
        branch = owner["branch_id"].get<long long>();
    }
    ~BenchShop() {
        api.reset();
        db.reset();
        std::filesystem::remove_all(dir);
    }
    BenchShop(const BenchShop&) = delete;
    BenchShop& operator=(const BenchShop&) = delete;

    std::filesystem::path dir;
    std::unique_ptr<mw::Db> db;
    std::unique_ptr<mw::ApiDispatcher> api;
    long long ownerId = 0, tenant = 0, branch = 0;
};

}  // namespace mwbench
