// A restore staged through the API tool is carried out when the tool starts again, over the
// encrypted database of a real data folder.
#include "core/db/DataPaths.h"
#include "core/db/OpenDb.h"
#include "core/values/Json.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using mw::Json;

namespace {

// One run of the tool over the requests; its replies.
std::vector<Json> session(const mwtest::TempDir& dir, const std::vector<Json>& requests) {
    {
        std::ofstream in(dir / "in.jsonl");
        for (const auto& r : requests)
            in << r.dump() << "\n";
    }
    const std::string cmd = std::string("XDG_CONFIG_HOME='") + (dir / "config").string() + "' '" +
                            MIRROWEN_API_BIN + "' '" + (dir / "shop-data").string() + "' < '" +
                            (dir / "in.jsonl").string() + "' > '" + (dir / "out.jsonl").string() + "' 2> '" +
                            (dir / "err.txt").string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << mwtest::readFile(dir / "err.txt");
    std::vector<Json> replies;
    std::ifstream out(dir / "out.jsonl");
    for (std::string line; std::getline(out, line);)
        replies.push_back(Json::parse(line));
    return replies;
}

Json request(const std::string& method, const std::string& path, const std::string& token = "",
             const Json& body = Json::object()) {
    Json r{{"method", method}, {"path", path}, {"body", body}};
    if (!token.empty())
        r["token"] = token;
    return r;
}

}  // namespace

TEST(BackupRestart, StagedRestoreIsAppliedAtTheNextStart) {
    mwtest::TempDir dir;
    auto r = session(dir, {request("POST", "/setup", "",
                                   {{"shop_name", "Corner"},
                                    {"admin_name", "Olive"},
                                    {"admin_username", "owner"},
                                    {"admin_password", "secret1"}})});
    ASSERT_EQ(r.size(), 1u);
    const std::string token = r[0]["body"]["token"];
    r = session(dir, {request("POST", "/backups", token)});
    ASSERT_EQ(r[0]["status"], 200) << r[0].dump();
    const std::string name = r[0]["body"]["data"]["name"];
    // The change after the backup: a second sign-in, whose token lives in the database.
    r = session(dir, {request("POST", "/auth/login", "", {{"username", "owner"}, {"password", "secret1"}})});
    const std::string later = r[0]["body"]["token"];
    r = session(dir,
                {request("POST", "/backups/" + name + "/restore", later), request("GET", "/auth/me", later)});
    ASSERT_EQ(r[0]["status"], 200) << r[0].dump();
    EXPECT_EQ(r[0]["body"]["data"]["restart_required"], true);
    EXPECT_EQ(r[1]["status"], 200);  // nothing changes until the restart
    ASSERT_TRUE(fs::exists(dir / "shop-data" / "restore.pending"));

    r = session(dir, {request("GET", "/auth/me", later), request("GET", "/backups", token)});
    EXPECT_FALSE(fs::exists(dir / "shop-data" / "restore.pending"));
    EXPECT_EQ(r[0]["status"], 401) << r[0].dump();
    ASSERT_EQ(r[1]["status"], 200) << r[1].dump();
    ASSERT_EQ(r[1]["body"]["data"].size(), 2u) << r[1].dump();
    EXPECT_EQ(r[1]["body"]["data"][0]["name"].get<std::string>().rfind("pre-restore-", 0), 0u);
    // The restored database is encrypted, and no plain copy is left in the data folder.
    EXPECT_FALSE(mw::isPlainSqliteFile((dir / "shop-data" / "database.sqlite").string()));
    for (const auto& e : fs::recursive_directory_iterator(dir / "shop-data")) {
        if (e.is_regular_file()) {
            EXPECT_FALSE(mw::isPlainSqliteFile(e.path().string())) << e.path();
        }
    }
}
