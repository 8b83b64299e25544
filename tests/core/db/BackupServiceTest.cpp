// Making, listing and staging backups, the start-up conversion of old plain backups, and
// applying a staged restore, also when the process is killed in the middle of it.
#include "core/db/DataPaths.h"
#include "core/db/OpenDb.h"
#include "core/db/ShopDataError.h"
#include "core/db/backup/BackupFiles.h"
#include "core/db/backup/BackupFormat.h"
#include "core/db/backup/BackupService.h"
#include "core/db/backup/ShopNames.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using mw::BackupSecrets;
using mw::BackupService;
using mw::Json;

namespace {

const BackupSecrets kServiceSecrets{"fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210",
                                    "service-test"};
// SetUp writes this name into the tenants table, and the backups are sealed under it. The tests
// pass it as the current shop when they stage a restore.
const std::string kServiceShop = "Corner Shop";
// A raw key: the database is encrypted, without the key derivation of a passphrase.
const std::string kRawKey = "x'2DD29CA851E7B56E4697B0E1F08507293D761A05CE4D1B628663F411A8086D99'";

// A folder that does not exist gives an empty list, so a check for an empty temp folder also holds
// when the folder was never made. Sorting is needed because the iterator has no fixed order.
// Hidden files and subfolders are listed too, so leftovers cannot go unnoticed.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Catches ShopDataError alone, so any other exception still fails the test. An empty result means
// that the call went through.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const mw::ShopDataError& e) {
        return e.what();
    }
    return "";
}

// Gives each test a data folder with an open plain database that holds one shop and one mark. The
// marks tell later which state of the data a backup or a restored database contains. Members are
// built in the order they are declared, so the paths can use the folder, and the database,
// declared last, is closed first at the end.
class BackupServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(data);
        open();
        db->execute("INSERT INTO tenants (name) VALUES (?)", Json::array({kServiceShop}));
        db->execute("CREATE TABLE marks (text TEXT)");
        db->execute("INSERT INTO marks VALUES ('first')");
    }

    // The new database is opened before the old one is let go, so tests that swap or remove the
    // file call db.reset() first. An empty key opens a plain database.
    void open(const std::string& key = "") { db = mw::openShopDb(dbPath, key); }
    // A new service for each call: nothing can be remembered in memory between calls, so what a
    // later call knows must come from the files, just as after a restart.
    BackupService service() const { return BackupService(data, kServiceSecrets); }
    std::string mark() { return db->scalar("SELECT group_concat(text) FROM marks").get<std::string>(); }
    std::string backups() const { return mw::backupsDirOf(data); }

    // The marks held by a backup file.
    std::string marksIn(const std::string& backup, const std::string& shop = kServiceShop) {
        // Unpacked next to the data folder and not inside it, so the checks that the temp folder
        // is empty are not disturbed.
        const fs::path plain = dir / "check.sqlite";
        mw::readBackupFile(backup, plain.string(), shop, kServiceSecrets);
        auto check = mw::openShopDb(plain.string(), "");
        const std::string marks = check->scalar("SELECT group_concat(text) FROM marks").get<std::string>();
        // Closed before its files are deleted, since an open connection may still hold or write
        // side files.
        check.reset();
        mw::deleteDbSideFiles(plain.string());
        return marks;
    }

    mwtest::TempDir dir;
    // Backup names carry this time to the second, so tests move the clock on to get a different,
    // predictable name for the next backup.
    mwtest::FixedClock clock{"2025-03-14 09:05:07"};
    std::string data = (dir / "shop-data").string();
    std::string dbPath = mw::databasePathOf(data);
    std::unique_ptr<mw::Db> db;
};

TEST_F(BackupServiceTest, MakesAProtectedBackupAndLeavesNoPlainCopy) {
    const auto r = service().createBackup(*db);
    EXPECT_EQ(r.name, "shop-20250314-090507.qrva");
    EXPECT_EQ(r.folder, backups());
    EXPECT_EQ(r.size, fs::file_size(fs::path(backups()) / r.name));
    // Comparing the dumped text also pins the order of the fields, not just their values.
    EXPECT_EQ(r.toJson().dump(), R"({"name":"shop-20250314-090507.qrva","size":)" + std::to_string(r.size) +
                                     R"(,"folder":")" + backups() + R"("})");
    EXPECT_EQ(namesIn(backups()), std::vector<std::string>{r.name});
    EXPECT_TRUE(namesIn(mw::tmpDirOf(data)).empty());
    // The folder for plain copies is open to its owner alone, as a database copy is unencrypted
    // while it passes through.
    EXPECT_EQ(fs::status(mw::tmpDirOf(data)).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(marksIn(backups() + "/" + r.name), "first");

    // Before a shop exists there is nothing to back up.
    db->execute("DELETE FROM tenants");
    EXPECT_EQ(errorOf([&] { service().createBackup(*db); }), "There is no shop set up yet.");
    // The refused backup added no file, not even a partial one, and the first backup is still
    // there.
    EXPECT_EQ(namesIn(backups()).size(), 1u);
    EXPECT_TRUE(namesIn(mw::tmpDirOf(data)).empty());
}

// The plain copy has no name while the backup is sealed from it: its name is gone before the
// sealed file is begun, so a kill during the sealing leaves no plain copy on disk.
TEST_F(BackupServiceTest, ThePlainCopyHasNoNameWhileItIsSealed) {
    // inotify can watch only folders that exist, so both are made before the watches are added.
    fs::create_directories(backups());
    service().createBackup(*db);  // makes the folder for the plain copies
    // Non-blocking, so that the read loop below ends once the queue is empty instead of waiting
    // for further events.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Both folders are watched through one inotify instance, so their events arrive in one queue
    // in the order they happened. Two instances could not show whether the plain copy went before
    // the sealing began.
    const int tmp = ::inotify_add_watch(watch, mw::tmpDirOf(data).c_str(), IN_CREATE | IN_DELETE);
    const int sealed = ::inotify_add_watch(watch, backups().c_str(), IN_CREATE);
    ASSERT_GE(tmp, 0);
    ASSERT_GE(sealed, 0);
    clock.set("2025-03-14 09:06:00");
    service().createBackup(*db);

    std::vector<std::string> events;
    // The buffer is read through inotify_event pointers, so it needs the alignment of that struct.
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            // The name may be padded with NULs up to len. Building the string from a C pointer
            // stops at the first one.
            const std::string name = e->len ? e->name : "";
            // The first nine characters, "snapshot-", are kept and the changing rest is dropped,
            // so the list can be compared with fixed text. In the backups folder, creations not
            // ending in ".partial" are skipped.
            if (e->wd == tmp)
                events.push_back(std::string(e->mask & IN_CREATE ? "plain made " : "plain gone ") +
                                 name.substr(0, 9));
            else if (name.size() > 8 && name.compare(name.size() - 8, 8, ".partial") == 0)
                events.push_back("sealing begun");
            // Events differ in size: a fixed part and then len bytes of name. Stepping by the
            // fixed part alone would land inside the name.
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(events,
              (std::vector<std::string>{"plain made snapshot-", "plain gone snapshot-", "sealing begun"}));
    EXPECT_TRUE(namesIn(mw::tmpDirOf(data)).empty());
}

TEST_F(BackupServiceTest, KeepsTheThirtyNewestShopFiles) {
    fs::create_directories(backups());
    // 100 hours back with offsets of up to 29 hours keeps all planted files older than the backup
    // that the test makes, so the new one is never the oldest.
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(100);
    // The content is a single byte, so keeping the newest thirty must work from name and time and
    // cannot depend on opening the files.
    auto plant = [&](const std::string& name, int hour) {
        mwtest::writeFile(fs::path(backups()) / name, "x");
        fs::last_write_time(fs::path(backups()) / name, base + std::chrono::hours(hour));
    };
    // Only backup names count: the owner's own "shop-" files in the folder are never touched.
    plant("shop-notes.txt", -60);
    plant("shop-20250101-000000.qrva.txt", -60);
    // Thirty files, one hour apart, whose names and times rise together. The one numbered 00 is
    // the oldest and is the one expected to go.
    for (int i = 0; i <= 29; ++i)
        plant("shop-20250101-0000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".qrva", i);
    plant("pre-restore-20240101-000000.qrva", -50);
    plant("Shop-20240101-000000.qrva", -50);

    // The 31st "shop-" backup: the oldest goes; other names are never pruned.
    service().makeBackup(db->handle(), "shop");
    auto names = namesIn(backups());
    // The prefix alone would also count the two planted files with a .txt ending, so the name
    // check is needed to arrive at 30.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](auto& n) { return n.rfind("shop-", 0) == 0 && mw::isBackupName(n); }),
              30);
    EXPECT_EQ(std::count(names.begin(), names.end(), "shop-20250101-000000.qrva"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "shop-notes.txt"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "shop-20250101-000000.qrva.txt"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "pre-restore-20240101-000000.qrva"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Shop-20240101-000000.qrva"), 1);

    // A "pre-restore" backup deletes nothing, even with more than thirty "shop-" files.
    plant("shop-20240101-000000.qrva", -10);
    service().makeBackup(db->handle(), "pre-restore");
    // Two more than before: the file just planted and the new backup.
    EXPECT_EQ(namesIn(backups()).size(), names.size() + 2);
}

TEST_F(BackupServiceTest, ListsBackupsNewestFirstInLocalTime) {
    // The value is copied at once, since setenv may invalidate the pointer. The pointer is still
    // used at the end to tell an unset variable from an empty one.
    const char* oldTz = std::getenv("TZ");
    const std::string savedTz = oldTz ? oldTz : "";
    setenv("TZ", "Asia/Karachi", 1);
    // setenv alone need not change the zone that localtime functions use. tzset makes the C
    // library read it again.
    tzset();
    EXPECT_TRUE(service().listBackups().empty());  // no backups folder yet

    fs::create_directories(backups());
    // This moment is 09:05:07 in UTC, so with an offset of five hours the list must show 14:05:07.
    const auto t0 =
        std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1741943107)));
    // The file time decides both the order and created_at, not the digits in the name: the
    // "pre-upgrade" file is set one day back and is listed with that day, although its name says
    // otherwise.
    auto plant = [&](const std::string& name, int seconds, const std::string& bytes = "xyz") {
        mwtest::writeFile(fs::path(backups()) / name, bytes);
        fs::last_write_time(fs::path(backups()) / name, t0 + std::chrono::seconds(seconds));
    };
    plant("shop-20250314-090507.qrva", 0, "12345");
    plant("pre-restore-20250314-090507.qrva", 0);  // same time: the later name first
    // Later backups of the same second, numbered: after the one they follow, by number.
    plant("shop-20250314-090507-10.qrva", 0);
    // By number, 10 comes after 2, so it is listed as the newer one. Comparing the names as text
    // would put them the other way round.
    plant("shop-20250314-090507-2.qrva", 0);
    plant("pre-upgrade-20250101-000000.qrva", -86400);
    plant("shop-20250315-000000.qrva", 60);
    // All of these get a time later than the good ones, so any that slipped through would stand at
    // the top of the list. A number after the time must start at 2 and have no leading zero, and
    // 10000 is already too large.
    for (const char* ignored :
         {"shop-20250314-090507.QRVA", "SHOP-20250314-090507.qrva", "shop-2025031-090507.qrva",
          "shop-20250314-090507.qrva.partial", ".shop-20250314-090508.qrva.partial",
          "shop-20250314-090507.sqlite", "notes.txt", "shop-20250314-090507-1.qrva",
          "shop-20250314-090507-02.qrva", "shop-20250314-090507-.qrva", "shop-20250314-090507-10000.qrva",
          "shop-20250314-090507-2x.qrva", "shop-20250314-090507_2.qrva"})
        plant(ignored, 120);
    // A folder and a symbolic link with perfectly good names are left out as well, so the list
    // holds regular files only.
    fs::create_directory(fs::path(backups()) / "shop-20250316-000000.qrva");
    fs::create_symlink(fs::path(backups()) / "shop-20250315-000000.qrva",
                       fs::path(backups()) / "shop-20250317-000000.qrva");

    const Json list = service().listBackups();
    EXPECT_EQ(
        list.dump(),
        R"([{"name":"shop-20250315-000000.qrva","size":3,"created_at":"2025-03-14T14:06:07+05:00"},)"
        R"({"name":"shop-20250314-090507-10.qrva","size":3,"created_at":"2025-03-14T14:05:07+05:00"},)"
        R"({"name":"shop-20250314-090507-2.qrva","size":3,"created_at":"2025-03-14T14:05:07+05:00"},)"
        R"({"name":"shop-20250314-090507.qrva","size":5,"created_at":"2025-03-14T14:05:07+05:00"},)"
        R"({"name":"pre-restore-20250314-090507.qrva","size":3,"created_at":"2025-03-14T14:05:07+05:00"},)"
        R"({"name":"pre-upgrade-20250101-000000.qrva","size":3,"created_at":"2025-03-13T14:05:07+05:00"}])");
    EXPECT_EQ(mw::localIsoTimestamp(0), "1970-01-01T05:00:00+05:00");
    setenv("TZ", "America/St_Johns", 1);  // a negative offset with minutes
    tzset();
    // 09:05:07 minus two and a half hours is 06:35:07. The sign must apply to hours and minutes
    // together, which a zone with whole hours would not show.
    EXPECT_EQ(mw::localIsoTimestamp(1741943107), "2025-03-14T06:35:07-02:30");
    // The time zone belongs to the whole process, so it is put back for the tests that run after
    // this one.
    if (oldTz) {
        setenv("TZ", savedTz.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(BackupServiceTest, StagesARestoreOnlyForAGoodBackupOfThisShop) {
    const auto good = service().createBackup(*db);
    // Moves the request a minute past the backup, so requested_at is seen to be the time of
    // staging and not that of the backup.
    clock.advanceSeconds(60);
    Json staged = service().stageRestore(good.name, 7, kServiceShop);
    EXPECT_EQ(staged.dump(), R"({"name":"shop-20250314-090507.qrva","restart_required":true})");
    EXPECT_EQ(
        mwtest::readFile(mw::restorePendingPathOf(data)),
        R"({"name":"shop-20250314-090507.qrva","requested_by":7,"requested_at":"2025-03-14T09:06:07+00:00"})");
    EXPECT_TRUE(namesIn(mw::tmpDirOf(data)).empty());

    // Backups that pass the file checks but hold the wrong database.
    auto protect = [&](const std::string& name, const std::function<void(mw::Db&)>& fill) {
        const std::string src = (dir / "src.sqlite").string();
        {
            auto other = mw::openShopDb(src, "");
            fill(*other);
        }
        mw::protectBackupFile(src, backups() + "/" + name, kServiceShop, mw::now(), kServiceSecrets);
        mw::deleteDbSideFiles(src);
    };
    protect("shop-20250101-000001.qrva",
            [](mw::Db& d) { d.execute("INSERT INTO tenants (name) VALUES ('Other')"); });
    protect("shop-20250101-000002.qrva", [](mw::Db& d) { d.execute("DROP TABLE tenants"); });
    protect("shop-20250101-000003.qrva", [](mw::Db&) {});  // no shop row
    mwtest::writeFile(dir / "junk", std::string(5000, 'j'));
    // 5000 letters are sealed correctly but are no database, so the file opens and the check of
    // its content has to refuse it.
    mw::protectBackupFile((dir / "junk").string(), backups() + "/shop-20250101-000004.qrva", kServiceShop,
                          mw::now(), kServiceSecrets);
    // Sealed under another name, this one is refused by its header, with a different message from
    // the backup whose database holds another name.
    mw::protectBackupFile((dir / "junk").string(), backups() + "/shop-20250101-000005.qrva", "Other",
                          mw::now(), kServiceSecrets);

    // The name is judged before the disk is looked at: "../database.sqlite" leads to a file that
    // does exist, yet it is refused as a name. A well-formed name without a file gets its own
    // message, as does a program without a shop.
    const struct {
        std::string name;
        std::optional<std::string> shop;
        std::string message;
    } cases[] = {
        {"../database.sqlite", kServiceShop, "Not a backup file name."},
        {"SHOP-20250314-090507.QRVA", kServiceShop, "Not a backup file name."},
        {"shop-20250314-090508.qrva", kServiceShop, "That backup no longer exists."},
        {good.name, std::nullopt, "There is no shop set up yet."},
        {good.name, std::string("Other"), "This backup belongs to a different shop."},
        {"shop-20250101-000005.qrva", kServiceShop, "This backup belongs to a different shop."},
        {"shop-20250101-000001.qrva", kServiceShop,
         "That backup file is damaged or belongs to a different shop."},
        {"shop-20250101-000002.qrva", kServiceShop,
         "That backup file is damaged or belongs to a different shop."},
        {"shop-20250101-000003.qrva", kServiceShop,
         "That backup file is damaged or belongs to a different shop."},
        {"shop-20250101-000004.qrva", kServiceShop, "That backup file is damaged and cannot be restored."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { service().stageRestore(c.name, 9, c.shop); }), c.message) << c.name;
        // Staging unpacks the backup to look into it, so the temp folder must be empty again after
        // each refusal too.
        EXPECT_TRUE(namesIn(mw::tmpDirOf(data)).empty()) << c.name;
    }
    // The refused stagings left the first one as it was.
    EXPECT_NE(mwtest::readFile(mw::restorePendingPathOf(data)).find("\"requested_by\":7"), std::string::npos);
}

TEST_F(BackupServiceTest, AppliesAStagedRestoreAfterAPreRestoreBackup) {
    const auto first = service().createBackup(*db);
    db->execute("UPDATE marks SET text = 'second'");
    // One second later, so the second backup gets a name of its own.
    clock.advanceSeconds(1);
    const auto second = service().createBackup(*db);
    db->execute("UPDATE marks SET text = 'third'");
    // Two stagings: the second replaces the first.
    service().stageRestore(second.name, 1, kServiceShop);
    service().stageRestore(first.name, 1, kServiceShop);
    // Planted here so that the test can see it go: applying the restore must remove it together
    // with the old data.
    mwtest::writeFile(fs::path(data) / "migrated.marker", "");
    // The restore replaces the database file, so the connection is closed first, as it would be at
    // start-up.
    db.reset();

    clock.advanceSeconds(1);
    EXPECT_TRUE(service().startupTasksNeeded());
    EXPECT_EQ(service().applyPendingRestore("", dbPath), first.name);
    open();
    EXPECT_EQ(mark(), "first");
    EXPECT_FALSE(fs::exists(mw::restorePendingPathOf(data)));
    EXPECT_FALSE(fs::exists(fs::path(data) / "migrated.marker"));
    EXPECT_FALSE(service().startupTasksNeeded());
    // "third" was never backed up by hand. The copy made just before the replacement is the one
    // place where it survives, and its name carries the clock after two steps of one second.
    EXPECT_EQ(marksIn(backups() + "/pre-restore-20250314-090509.qrva"), "third");
    EXPECT_TRUE(namesIn(mw::tmpDirOf(data)).empty());
    // Applying removes the request, so a second start finds nothing and does not roll the shop
    // back again.
    EXPECT_EQ(service().applyPendingRestore("", dbPath), std::nullopt);  // nothing staged
}

TEST_F(BackupServiceTest, ARenamedShopRestoresWhatItMadeUnderItsFormerNames) {
    // A typo in the name, fixed after the first backup.
    db->execute("UPDATE tenants SET name = 'Corner Shp'");
    const auto beforeRename = service().createBackup(*db);
    // Recorded after the first backup was made, so the database inside that backup knows nothing
    // of a former name. What the shop knows after restoring it must therefore have been added by
    // the restore.
    mw::rememberFormerShopName(db->handle(), 1, "Corner Shp", "2025-03-14 09:05:08");
    db->execute("UPDATE tenants SET name = ?", Json::array({kServiceShop}));
    db->execute("UPDATE marks SET text = 'renamed'");
    clock.advanceSeconds(1);
    const auto afterRename = service().createBackup(*db);
    // Its content does not matter, because the list reads the header and staging stops at the name
    // before the content is examined.
    mwtest::writeFile(dir / "junk", "another shop's data");
    mw::protectBackupFile((dir / "junk").string(), backups() + "/shop-20250101-000000.qrva", "Other",
                          mw::now(), kServiceSecrets);

    const mw::ShopNames names = mw::shopNamesOf(db->handle());
    EXPECT_EQ(names.current, kServiceShop);
    EXPECT_EQ(names.former, std::vector<std::string>{"Corner Shp"});
    const Json list = service().listBackups(names);
    ASSERT_EQ(list.size(), 3u);
    // First in the list despite the oldest digits in its name, because the file was written last.
    EXPECT_EQ(list[0]["name"], "shop-20250101-000000.qrva");
    EXPECT_FALSE(list[0].contains("made_as"));  // nobody's name this shop knows
    EXPECT_EQ(list[1]["name"], afterRename.name);
    EXPECT_FALSE(list[1].contains("made_as"));
    EXPECT_EQ(list[2]["name"], beforeRename.name);
    // made_as appears when the backup was sealed under a former name. For the current name, and
    // for a name the shop does not know, the field is left out.
    EXPECT_EQ(list[2]["made_as"], "Corner Shp");

    // The current name alone no longer opens it; a shop that knows none of the names never does.
    EXPECT_EQ(errorOf([&] { service().stageRestore(beforeRename.name, 1, kServiceShop); }),
              "This backup belongs to a different shop.");
    EXPECT_EQ(errorOf([&] { service().stageRestore("shop-20250101-000000.qrva", 1, names); }),
              "This backup belongs to a different shop.");
    EXPECT_TRUE(namesIn(mw::tmpDirOf(data)).empty());
    // With the former names passed along, the same backup that was refused above is accepted.
    service().stageRestore(beforeRename.name, 1, names);
    db.reset();
    clock.advanceSeconds(1);
    EXPECT_EQ(service().applyPendingRestore("", dbPath), beforeRename.name);
    open();
    EXPECT_EQ(mark(), "first");

    // Back under its old name, the shop still knows the one it replaced: the safety copy made
    // just before the restore, and everything made after the rename, stay restorable.
    const mw::ShopNames restored = mw::shopNamesOf(db->handle());
    EXPECT_EQ(restored.current, "Corner Shp");
    // The restored database holds the old name as current. The name in use just before the restore
    // is added as a former one, or the backups made under it could no longer be opened.
    EXPECT_EQ(restored.former, std::vector<std::string>{kServiceShop});
    const Json after = service().listBackups(restored);
    // The three from before and the copy made before the restore, which is sealed under the name
    // the shop had at that moment.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0]["name"], "pre-restore-20250314-090509.qrva");
    EXPECT_EQ(after[0]["made_as"], kServiceShop);
    // The oldest entry is the backup from before the renaming. Its name is the current one again,
    // so it is no longer marked.
    EXPECT_FALSE(after.back().contains("made_as"));
    service().stageRestore("pre-restore-20250314-090509.qrva", 1, restored);
    db.reset();
    clock.advanceSeconds(1);
    EXPECT_EQ(service().applyPendingRestore("", dbPath), "pre-restore-20250314-090509.qrva");
    open();
    EXPECT_EQ(mark(), "renamed");
    // The current name comes first, then the former ones, and going back and forth has not listed
    // a name twice.
    EXPECT_EQ(mw::shopNamesOf(db->handle()).all(), (std::vector<std::string>{kServiceShop, "Corner Shp"}));
}

TEST_F(BackupServiceTest, ARestoredEncryptedDatabaseIsNeverPlainOnDisk) {
    // Replaces the plain database from SetUp with an encrypted one, so the shop and the marks have
    // to be written again.
    db.reset();
    fs::remove(dbPath);
    open(kRawKey);
    db->execute("INSERT INTO tenants (name) VALUES (?)", Json::array({kServiceShop}));
    db->execute("CREATE TABLE marks (text TEXT)");
    db->execute("INSERT INTO marks VALUES ('before')");
    const auto backup = service().createBackup(*db);
    db->execute("UPDATE marks SET text = 'after'");
    db.reset();

    // With another key the database cannot be read: the restore is dropped.
    service().stageRestore(backup.name, 1, kServiceShop);
    EXPECT_THROW(service().runStartupTasks(
                     "x'00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF'", dbPath),
                 mw::ShopDataError);
    // The request is removed although the restore failed. Were it kept, each later start would run
    // into the same error.
    EXPECT_FALSE(fs::exists(mw::restorePendingPathOf(data)));
    open(kRawKey);
    EXPECT_EQ(mark(), "after");
    db.reset();

    service().stageRestore(backup.name, 1, kServiceShop);
    service().runStartupTasks(kRawKey, dbPath);
    EXPECT_FALSE(mw::isPlainSqliteFile(dbPath));
    // Exactly these three entries may remain: no half-written database, no side files and no
    // request.
    EXPECT_EQ(namesIn(data), (std::vector<std::string>{"backups", "database.sqlite", "tmp"}));
    // Opens with the same key as before, although the backup held plain content: the restore
    // encrypts the data again with the key given at start-up.
    open(kRawKey);
    EXPECT_EQ(mark(), "before");
}

TEST_F(BackupServiceTest, ADroppedRestoreKeepsTheDatabase) {
    const auto backup = service().createBackup(*db);
    db->execute("UPDATE marks SET text = 'kept'");
    db.reset();
    const std::string pending = mw::restorePendingPathOf(data);
    // Each is dropped and the start-up is told why, in words for the failure screen.
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* says;
    } cases[] = {
        {"the backup was deleted",
         [&] { mwtest::writeFile(pending, R"({"name":"shop-20250314-090508.qrva"})"); },
         "The backup shop-20250314-090508.qrva could not be restored: That backup no longer exists. Your "
         "shop's data was left as it was: start the program again to open it."},
        {"not JSON", [&] { mwtest::writeFile(pending, "{name"); },
         "The backup chosen for restoring could not be restored: Not a backup file name."},
        {"a name that is not a backup's",
         [&] { mwtest::writeFile(pending, R"({"name":"../database.sqlite"})"); },
         "The backup ../database.sqlite could not be restored: Not a backup file name."},
        {"no name", [&] { mwtest::writeFile(pending, R"({"name":null})"); }, "Not a backup file name."},
        {"a damaged backup",
         [&] {
             std::string bytes = mwtest::readFile(fs::path(backups()) / backup.name);
             // Byte 200 lies past the headers and the first length field, which end at 52, so the
             // header looks right and the damage is found by authentication. The copy gets a name
             // of its own, and the good backup stays as it is.
             bytes[200] ^= 1;
             mwtest::writeFile(fs::path(backups()) / "shop-20250314-090509.qrva", bytes);
             mwtest::writeFile(pending, R"({"name":"shop-20250314-090509.qrva"})");
         },
         "shop-20250314-090509.qrva could not be restored: The backup file is damaged"},
    };
    // Returns a text that none of the expected parts occurs in, so a restore that wrongly succeeds
    // fails the check.
    auto failure = [&]() -> std::string {
        try {
            service().applyPendingRestore("", dbPath);
        } catch (const mw::ShopDataError& e) {
            return e.what();
        }
        return "<no error>";
    };
    for (const auto& c : cases) {
        c.prepare();
        EXPECT_THAT(failure(), ::testing::HasSubstr(c.says)) << c.what;
        EXPECT_FALSE(fs::exists(pending)) << c.what;
        EXPECT_TRUE(namesIn(mw::tmpDirOf(data)).empty()) << c.what;
        open();
        EXPECT_EQ(mark(), "kept") << c.what;
        // Closed again so that the next case applies its request with no connection open, as at a
        // real start.
        db.reset();
    }
    // No database at all: nothing to restore into.
    fs::remove(dbPath);
    mwtest::writeFile(pending, R"({"name":")" + backup.name + R"("})");
    EXPECT_THAT(failure(), ::testing::HasSubstr("There is no shop set up yet"));
    // A good backup must not create a database where there was none. The request is still removed.
    EXPECT_FALSE(fs::exists(dbPath));
    EXPECT_FALSE(fs::exists(pending));
}

TEST_F(BackupServiceTest, ConvertsOldPlainBackupsAtStartUp) {
    // Closed first, so that copying the file gives a complete database for the old backups.
    db.reset();
    fs::create_directories(backups());
    const fs::path old = fs::path(backups()) / "shop-20240101-080000.sqlite";
    fs::copy_file(dbPath, old);
    // Set two days back so that a conversion that stamps the new file with the present time would
    // be noticed. The list shows this time as the backup's age.
    const auto oldTime = fs::last_write_time(old) - std::chrono::hours(48);
    fs::last_write_time(old, oldTime);
    fs::copy_file(dbPath, fs::path(backups()) / "odd name.sqlite");
    EXPECT_TRUE(service().startupTasksNeeded());

    // Without a shop name nothing is converted.
    EXPECT_EQ(service().convertOldBackups(std::nullopt), 0);
    EXPECT_TRUE(fs::exists(old));

    service().runStartupTasks("", dbPath);
    // Each plain file is replaced by a sealed one with the same stem. This start-up call was given
    // no name, so it took it from the database itself.
    EXPECT_EQ(namesIn(backups()), (std::vector<std::string>{"odd name.qrva", "shop-20240101-080000.qrva"}));
    EXPECT_EQ(fs::last_write_time(fs::path(backups()) / "shop-20240101-080000.qrva"), oldTime);
    EXPECT_EQ(marksIn(backups() + "/shop-20240101-080000.qrva"), "first");
    EXPECT_EQ(service().listBackups().size(), 1u);  // the odd name is converted but not listed
    // With no plain backups left, the next start has nothing to do.
    EXPECT_FALSE(service().startupTasksNeeded());
}

TEST_F(BackupServiceTest, StartUpShredsWhatAnInterruptedRunLeftBehind) {
    const std::string tmpFile = mw::tempFilePath(data, "snapshot");
    // Large enough to show that the overwriting covers the whole file and not just its first
    // block.
    mwtest::writeFile(tmpFile, std::string(70000, 'p'));
    // A second name for the same file shows what the shredding wrote before the deletion.
    fs::create_hard_link(tmpFile, dir / "witness");
    fs::create_directories(backups());
    mwtest::writeFile(fs::path(backups()) / ".shop-20250314-090507.qrva.partial", "half");
    mwtest::writeFile(dbPath + ".restoring", "half");

    service().removeLeftovers();
    EXPECT_TRUE(namesIn(mw::tmpDirOf(data)).empty());
    // The deletion removes only the name in the temp folder, so the content stays readable here:
    // the full 70000 bytes, all zero, with the length unchanged.
    EXPECT_EQ(mwtest::readFile(dir / "witness"), std::string(70000, '\0'));
    EXPECT_TRUE(namesIn(backups()).empty());
    EXPECT_FALSE(fs::exists(dbPath + ".restoring"));
    open();
    // Clearing leftovers has not touched the database next to the half-written one.
    EXPECT_EQ(mark(), "first");
}

// A start-up applying a restore is killed at different moments. Whatever survives opens,
// holding either all of the old data or all of the restored data.
TEST_F(BackupServiceTest, KilledRestoreLeavesOldOrRestoredData) {
    db.reset();
    fs::remove(dbPath);
    open(kRawKey);
    db->execute("INSERT INTO tenants (name) VALUES (?)", Json::array({kServiceShop}));
    db->execute("CREATE TABLE filler (v BLOB)");
    db->execute("CREATE TABLE marks (text TEXT)");
    db->execute("INSERT INTO marks VALUES ('restored')");
    // About 3 MB of random data makes the restore take long enough for kills to land at different
    // points within it.
    db->execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 3000) "
        "INSERT INTO filler SELECT randomblob(1000) FROM n");
    const auto backup = service().createBackup(*db);
    db->execute("UPDATE marks SET text = 'old'");
    // Removes rowids 3, 6, 9 and so on, a thousand of the 3000, so the old state has 2000 rows.
    // The row count and the mark together tell a mixed state from a whole one.
    db->execute("DELETE FROM filler WHERE rowid % 3 = 0");
    service().stageRestore(backup.name, 1, kServiceShop);
    // Closed before the folder is copied, so the template holds a complete database and a staged
    // request.
    db.reset();
    const fs::path templ = dir / "template";
    fs::copy(data, templ, fs::copy_options::recursive);

    // Applying uses up the request and changes the database, so each run starts from a new copy of
    // the template.
    auto reset = [&] {
        fs::remove_all(data);
        fs::copy(templ, data, fs::copy_options::recursive);
    };
    // How long one start-up runs in a child, to spread the kills across it and beyond.
    auto runChild = [&] {
        const pid_t child = fork();
        if (child == 0) {
            try {
                service().runStartupTasks(kRawKey, dbPath);
            } catch (...) {
                // _exit ends the child at once without running the destructors of the copied
                // fixture, which belong to the parent. Status 2 tells an exception from a good
                // run.
                _exit(2);
            }
            _exit(0);
        }
        return child;
    };
    reset();
    const auto start = std::chrono::steady_clock::now();
    const pid_t timed = runChild();
    ASSERT_GE(timed, 0);
    int timedStatus = 0;
    waitpid(timed, &timedStatus, 0);
    const auto full =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // The measured time is worth something only if the whole restore succeeded. A child that
    // failed early would crowd all kills into the first moments.
    ASSERT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0);

    const int rounds = 10;
    int oldSurvivors = 0, restoredSurvivors = 0;
    for (int i = 0; i < rounds; ++i) {
        reset();
        const pid_t child = runChild();
        ASSERT_GE(child, 0);
        // Up to 1.8 times the measured time: a busy machine runs the child slower than it ran here.
        std::this_thread::sleep_for(full * 9 * (i + 1) / (5 * rounds));
        // A child that has already ended stays a zombie until waitpid, so its process id cannot
        // have passed to another process and the signal hits nothing else.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        // The next start: leftovers go, and a restore still staged is applied then.
        const bool stillStaged = fs::exists(mw::restorePendingPathOf(data));
        service().removeLeftovers();
        EXPECT_TRUE(namesIn(mw::tmpDirOf(data)).empty()) << "round " << i;
        EXPECT_FALSE(mw::isPlainSqliteFile(dbPath)) << "round " << i;
        // The request is not applied here, so the database is opened just as the kill left it, and
        // a mixed state cannot be covered up by a second restore.
        open(kRawKey);
        const std::string m = mark();
        const auto rows = db->scalar("SELECT count(*) FROM filler").get<long long>();
        if (m == "old") {
            ++oldSurvivors;
            EXPECT_EQ(rows, 2000) << "round " << i;
            // With the old data still in place the request must be there too, or the restore would
            // be lost without a word.
            EXPECT_TRUE(stillStaged) << "round " << i;
        } else {
            // Nothing is asked about the request here, because a kill may fall between replacing
            // the database and removing the request. Both outcomes are allowed.
            ++restoredSurvivors;
            EXPECT_EQ(m, "restored") << "round " << i;
            EXPECT_EQ(rows, 3000) << "round " << i;
        }
        EXPECT_EQ(db->scalar("PRAGMA integrity_check"), "ok") << "round " << i;
        db.reset();
    }
    // The kills must have landed on both sides of the replacement for the test to mean something.
    EXPECT_GT(oldSurvivors, 0);
    EXPECT_GT(restoredSurvivors, 0);
}

}  // namespace
