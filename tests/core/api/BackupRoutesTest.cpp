// The backup routes: who may use them, making and listing backups, the refusals of a restore
// request, and a staged restore carried out by the next start.
#include "core/db/backup/BackupFiles.h"
#include "core/db/backup/BackupFormat.h"
#include "core/db/backup/BackupService.h"
#include "support/ApiFixture.h"

#include <filesystem>

namespace fs = std::filesystem;
using mw::Json;

namespace {

// Backup names are built from the time, so every test here runs on a clock that stands still until
// it is advanced by hand. As a member it is already in place when SetUp runs.
class BackupRoutes : public mwtest::ApiFixture {
  protected:
    mwtest::FixedClock clock{"2025-03-14 09:05:07"};
};

// Tries each route as a user who may only sell, as one who may only view settings, and with no
// token. A signed-in user without the permission gets 403, a request without a sign-in 401.
TEST_F(BackupRoutes, NeedSettingsManage) {
    const std::string owner = setupShop();
    const std::string made = call("POST", "/backups", Json::object(), owner)["data"]["name"];
    const std::string cashier = userWith(owner, "cashier", Json::array({"pos.sell"}));
    const std::string viewer = userWith(owner, "viewer", Json::array({"settings.view"}));
    const std::string restore = "/backups/" + made + "/restore";
    const struct {
        std::string token, method, path;
        int status;
    } cases[] = {
        {cashier, "GET", "/backups", 403}, {cashier, "POST", "/backups", 403},
        {cashier, "POST", restore, 403},   {viewer, "POST", "/backups", 403},
        {viewer, "POST", restore, 403},    {"", "GET", "/backups", 401},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.method, c.path, Json::object(), c.token).status, c.status)
            << c.method << " " << c.path;
    }
    // Viewing settings is enough to list backups. The count is still 1, so none of the refused
    // requests made a file on the way.
    EXPECT_EQ(call("GET", "/backups", Json::object(), viewer)["data"].size(), 1u);
    // The refused restores must not have staged anything either, or the next start would carry it
    // out.
    EXPECT_FALSE(fs::exists(mw::restorePendingPathOf(dir.str())));
}

TEST_F(BackupRoutes, MakeAndList) {
    const std::string owner = setupShop();
    const Json made = call("POST", "/backups", Json::object(), owner)["data"];
    const std::string folder = mw::backupsDirOf(dir.str());
    EXPECT_EQ(made["name"], "shop-20250314-090507.qrva");
    EXPECT_EQ(made["folder"], folder);
    EXPECT_EQ(made["size"], fs::file_size(fs::path(folder) / "shop-20250314-090507.qrva"));
    // The audit meta is compared as text, so the order of its keys counts, and the size in it must
    // be the one the route replied with.
    const Json audit = db->selectOne("SELECT action, meta FROM audit_logs WHERE action LIKE 'backup.%'");
    EXPECT_EQ(audit["action"], "backup.create");
    EXPECT_EQ(audit["meta"], R"({"file":"shop-20250314-090507.qrva","size":)" + made["size"].dump() + "}");

    // One second later gives the second backup a name of its own, 090508 after 090507, and puts it
    // first in the list.
    clock.advanceSeconds(1);
    call("POST", "/backups", Json::object(), owner);
    const Json list = call("GET", "/backups", Json::object(), owner);
    EXPECT_EQ(list["folder"], folder);
    ASSERT_EQ(list["data"].size(), 2u);
    EXPECT_EQ(list["data"][0]["name"], "shop-20250314-090508.qrva");
    EXPECT_EQ(list["data"][1]["name"], "shop-20250314-090507.qrva");
    EXPECT_EQ(list["data"][1]["size"], made["size"]);
    EXPECT_TRUE(list["data"][0]["created_at"].is_string());
}

TEST_F(BackupRoutes, BackupsOfOneSecondEachKeepTheirOwnFileAndRestore) {
    std::string token = setupShop();
    // Three backups in one second, the shop growing by a user between them.
    std::vector<std::string> names;
    // The user is added before the backup and not on the first pass, so backup i holds exactly i
    // clerks: 0, 1 and 2. That count later tells which backup was put back.
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            userWith(token, "clerk" + std::to_string(i), Json::array({"pos.sell"}));
        names.push_back(call("POST", "/backups", Json::object(), token)["data"]["name"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"shop-20250314-090507.qrva", "shop-20250314-090507-2.qrva",
                                               "shop-20250314-090507-3.qrva"}));
    const Json list = call("GET", "/backups", Json::object(), token)["data"];
    ASSERT_EQ(list.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(list[i]["name"], names[2 - i]) << i;  // newest first

    // Each puts back the shop as it was when it was made; the clock still stands in that second,
    // so the backups the restores make first are numbered too.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(call("POST", "/backups/" + names[i] + "/restore", Json::object(), token)["data"]["name"],
                  names[i]);
        // The restart in small: the API and the database are let go before the startup tasks
        // replace the database file, and SetUp then opens what they left.
        api.reset();
        db.reset();
        mw::BackupService(dir.str()).runStartupTasks("", mw::databasePathOf(dir.str()));
        SetUp();
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM users WHERE username LIKE 'clerk%'"), std::int64_t(i))
            << names[i];
        // The restore replaced the whole database, tokens included, so the next round signs in
        // afresh instead of relying on the earlier token.
        token = call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}})["token"];
    }
    // Each of the three restores first backed up the data it was about to replace, all within the
    // same second, so the last of those files carries -3.
    EXPECT_EQ(call("GET", "/backups", Json::object(), token)["data"][0]["name"],
              "pre-restore-20250314-090507-3.qrva");
}

TEST_F(BackupRoutes, RestoreRefusals) {
    const std::string owner = setupShop();
    call("POST", "/backups", Json::object(), owner);
    // A protected file of another shop, named like a backup of this one.
    const std::string folder = mw::backupsDirOf(dir.str());
    // The content need not be a database: the request has to be refused for the shop name the file
    // was protected under, before its data matters.
    mwtest::writeFile(dir / "plain", "not this shop");
    mw::protectBackupFile((dir / "plain").string(), folder + "/shop-20250101-000000.qrva", "Other Shop",
                          mw::now());

    // The names arrive percent-encoded: %2F is a slash, %5C a backslash and %0A a line break.
    // Anything that is not exactly a backup name, down to its case and ending, gets 422. A
    // well-formed name with no file behind it gets 404, and an existing file of another shop 422
    // again.
    const struct {
        std::string name;
        int status;
        std::string message;
    } cases[] = {
        {"..%2Fdatabase.sqlite", 422, "Not a backup file name."},
        {"..", 422, "Not a backup file name."},
        {"shop-20250314-090507.qrva%5C..", 422, "Not a backup file name."},
        {"SHOP-20250314-090507.QRVA", 422, "Not a backup file name."},
        {"shop-20250314-090507.qrva%0A", 422, "Not a backup file name."},
        {"shop-20250314-090507.sqlite", 422, "Not a backup file name."},
        {"pre-upgrade-20250314-090507.qrva", 404, "That backup no longer exists."},
        {"shop-20250101-000000.qrva", 422, "This backup belongs to a different shop."},
    };
    for (const auto& c : cases) {
        const auto e = refusal("POST", "/backups/" + c.name + "/restore", Json::object(), owner);
        EXPECT_EQ(e.status, c.status) << c.name;
        EXPECT_EQ(e.message, c.message) << c.name;
    }
    // No refusal may leave a restore waiting for the next start, nor an audit entry that says one
    // was staged.
    EXPECT_FALSE(fs::exists(mw::restorePendingPathOf(dir.str())));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM audit_logs WHERE action = 'backup.restore_staged'"), 0);
}

TEST_F(BackupRoutes, AStagedRestoreTakesEffectAtTheNextStart) {
    const std::string owner = setupShop();
    const std::string name = call("POST", "/backups", Json::object(), owner)["data"]["name"];
    // Added after the backup was made, the clerk marks the newer data: present until the restart,
    // gone after it, and found again in the pre-restore backup.
    userWith(owner, "clerk", Json::array({"pos.sell"}));

    const Json staged = call("POST", "/backups/" + name + "/restore", Json::object(), owner);
    EXPECT_EQ(staged.dump(), R"({"data":{"name":"shop-20250314-090507.qrva","restart_required":true}})");
    EXPECT_EQ(db->scalar("SELECT meta FROM audit_logs WHERE action = 'backup.restore_staged'"),
              R"({"file":"shop-20250314-090507.qrva"})");
    // Nothing changes while the program runs.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM users WHERE username = 'clerk'"), 1);

    // The restart.
    api.reset();
    db.reset();
    // The minute moves the clock to 09:06:07, which gives the pre-restore backup its name.
    clock.advanceSeconds(60);
    mw::BackupService(dir.str()).runStartupTasks("", mw::databasePathOf(dir.str()));
    SetUp();

    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM users WHERE username = 'clerk'"), 0);
    const std::string token =
        call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}})["token"];
    const Json list = call("GET", "/backups", Json::object(), token)["data"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "pre-restore-20250314-090607.qrva");

    // The pre-restore backup holds the data the restore replaced.
    const std::string plain = (dir / "check.sqlite").string();
    // Reading a backup takes the shop name it was made under; the plain database is written to the
    // given path.
    mw::readBackupFile(mw::backupsDirOf(dir.str()) + "/pre-restore-20250314-090607.qrva", plain,
                       "Corner Shop");
    {
        auto before = mw::openShopDb(plain, "");
        EXPECT_EQ(before->scalar("SELECT COUNT(*) FROM users WHERE username = 'clerk'"), 1);
    }
    // The block above has closed the connection by now, so nothing still uses the side files when
    // they are deleted.
    mw::deleteDbSideFiles(plain);
}

TEST_F(BackupRoutes, ARenamedShopKeepsItsBackups) {
    // Sets the shop up under a misspelt name, so that the first backup carries a name the shop
    // later gives up.
    const std::string owner = setupShop(Json{{"shop_name", "Corner Shp"}});
    const std::string typo = call("POST", "/backups", Json::object(), owner)["data"]["name"];
    const Json settings{
        {"name", "Corner Shop"}, {"currency_symbol", "$"}, {"currency_code", "USD"}, {"default_tax_rate", 0}};
    clock.advanceSeconds(1);
    call("PUT", "/settings", settings, owner);
    // Saving again, with the name as it is, notes no further name.
    call("PUT", "/settings", settings, owner);
    // The address changes but the name does not, so this save must not add a former name either.
    // Three saves leave the single row checked next.
    Json withAddress = settings;
    withAddress["address"] = "Mall Road";
    call("PUT", "/settings", withAddress, owner);
    EXPECT_EQ(db->select("SELECT tenant_id, name, renamed_at FROM tenant_former_names").dump(),
              R"([{"tenant_id":1,"name":"Corner Shp","renamed_at":"2025-03-14 09:05:08"}])");
    clock.advanceSeconds(1);
    const std::string fixed = call("POST", "/backups", Json::object(), owner)["data"]["name"];
    mwtest::writeFile(dir / "plain", "not this shop");
    const std::string folder = mw::backupsDirOf(dir.str());
    mw::protectBackupFile((dir / "plain").string(), folder + "/shop-20250101-000000.qrva", "Other Shop",
                          mw::now());

    Json list = call("GET", "/backups", Json::object(), owner)["data"];
    // The other shop's file comes first although its name is dated January, so the list does not
    // go by the date in the names. The two own backups follow, newest first.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1]["name"], fixed);
    EXPECT_FALSE(list[1].contains("made_as"));
    EXPECT_EQ(list[2]["name"], typo);
    // made_as appears on a backup made under an earlier name of this shop. The current name needs
    // no mark, and the other shop's file gets none.
    EXPECT_EQ(list[2]["made_as"], "Corner Shp");
    EXPECT_FALSE(list[0].contains("made_as"));
    const auto refused = refusal("POST", "/backups/shop-20250101-000000.qrva/restore", Json::object(), owner);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.message, "This backup belongs to a different shop.");

    // A former name counts as this shop's own, so the backup made before the rename can be
    // restored while the other shop's file is refused.
    call("POST", "/backups/" + typo + "/restore", Json::object(), owner);
    api.reset();
    db.reset();
    clock.advanceSeconds(60);
    mw::BackupService(dir.str()).runStartupTasks("", mw::databasePathOf(dir.str()));
    SetUp();
    const std::string token =
        call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}})["token"];
    EXPECT_EQ(call("GET", "/settings", Json::object(), token)["data"]["name"], "Corner Shp");
    // The data put back is named as it was then; what was made since is marked, not lost.
    list = call("GET", "/backups", Json::object(), token)["data"];
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]["name"], "pre-restore-20250314-090609.qrva");
    // The restored data dates from before the rename, so its own rows could not have known the
    // name Corner Shop. Files made under it are recognised all the same.
    EXPECT_EQ(list[0]["made_as"], "Corner Shop");
    EXPECT_EQ(list[2]["name"], fixed);
    EXPECT_EQ(list[2]["made_as"], "Corner Shop");
    EXPECT_FALSE(list[3].contains("made_as"));
    // The way forward stays open too: the newer backup can be staged from the older data.
    EXPECT_EQ(call("POST", "/backups/" + fixed + "/restore", Json::object(), token)["data"]["name"], fixed);
}

}  // namespace
