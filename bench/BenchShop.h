#pragma once
// What the route benchmarks share: a new shop in a temporary folder with its owner signed in,
// the time of one call and the fastest times of calls measured in turns.
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/OpenDb.h"
#include "core/memory/HeapReuse.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mwbench {

// Seconds per call, over n calls.
inline double perCall(int n, const std::function<void()>& fn) {
    const auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count() / n;
}

// The fastest time of each function over `rounds` rounds, the functions taking turns within a
// round: on a shared machine the load then falls on both sides of a ratio alike, and the fastest
// round is the one least disturbed.
inline std::vector<double> fastestInTurns(int rounds, const std::vector<std::function<void()>>& fns) {
    std::vector<double> best(fns.size(), 1e300);
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t i = 0; i < fns.size(); ++i)
            best[i] = std::min(best[i], perCall(1, fns[i]));
    }
    return best;
}

class BenchShop {
  public:
    BenchShop() {
        mw::keepFreedHeapForReuse();
        mw::silenceCipherLog();
        std::string t = (std::filesystem::temp_directory_path() / "mirrowen-bench-XXXXXX").string();
        dir = ::mkdtemp(t.data());
        db =
            mw::openShopDb(mw::databasePathOf(dir.string()), "bench-key-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa=");
        api = std::make_unique<mw::ApiDispatcher>(*db, dir.string(), mw::buildRouteTable());
        api->token = api->call("POST", "/setup",
                               mw::Json{{"shop_name", "Bench"},
                                        {"admin_name", "Owner"},
                                        {"admin_username", "owner"},
                                        {"admin_password", "secret1"}})["token"]
                         .get<std::string>();
        const mw::Json owner =
            db->selectOne("SELECT id, tenant_id, branch_id FROM users WHERE username = 'owner'");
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
