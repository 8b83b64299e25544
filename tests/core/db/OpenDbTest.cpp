#define SQLITE_HAS_CODEC 1
#include "core/db/OpenDb.h"

#include "core/db/ShopDataError.h"
#include "core/values/Numbers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using mw::Json;

namespace {

const std::string kKey = "k3y-with-'quote'-aaaaaaaaaaaaaaaaaaaaaaaaaa=";

// A plain database in the old layout of a take-over: some rows, one of them deleted so that
// its id must never come back.
void makePlainDb(const std::string& path, int rows) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    mw::Db db(h, std::nullopt);
    db.execute("PRAGMA journal_mode = WAL");
    db.prepareSchema();
    db.transaction([&] {
        db.insert("tenants", Json{{"name", "Old shop"}});
        for (int i = 0; i < rows; ++i) {
            db.insert("categories", Json{{"tenant_id", 1}, {"name", "Category " + std::to_string(i)}});
        }
    });
    db.execute("DELETE FROM categories WHERE id = ?", Json::array({rows}));
}

std::int64_t countCategories(mw::Db& db) {
    return mw::toInt(db.scalar("SELECT COUNT(*) FROM categories"));
}

}  // namespace

TEST(OpenDb, NewDatabaseIsEncryptedFromTheStart) {
    mwtest::TempDir dir;
    const std::string path = (dir / "database.sqlite").string();
    {
        auto db = mw::openShopDb(path, kKey);
        ASSERT_TRUE(db->key());
        EXPECT_EQ(*db->key(), kKey);
        EXPECT_EQ(db->scalar("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(db->scalar("PRAGMA foreign_keys"), 1);
        EXPECT_EQ(db->scalar("PRAGMA busy_timeout"), 5000);
        db->insert("tenants", Json{{"name", "Shop"}});
    }
    EXPECT_FALSE(mw::isPlainSqliteFile(path));
    const std::string raw = mwtest::readFile(path);
    EXPECT_EQ(raw.find("Shop"), std::string::npos);
    auto again = mw::openShopDb(path, kKey);
    EXPECT_EQ(again->scalar("SELECT name FROM tenants"), "Shop");
}

TEST(OpenDb, PlainDatabaseIsTakenOverEncryptedWithRowsAndIds) {
    mwtest::TempDir dir;
    const std::string path = (dir / "database.sqlite").string();
    makePlainDb(path, 50);
    ASSERT_TRUE(mw::isPlainSqliteFile(path));
    {
        auto db = mw::openShopDb(path, kKey);
        EXPECT_EQ(countCategories(*db), 49);
        // sqlite_sequence came along: the deleted id 50 is not handed out again.
        EXPECT_EQ(db->insert("categories", Json{{"tenant_id", 1}, {"name", "New"}}), 51);
        EXPECT_EQ(db->scalar("PRAGMA journal_mode"), "wal");
    }
    EXPECT_FALSE(mw::isPlainSqliteFile(path));
    EXPECT_FALSE(fs::exists(path + ".encrypting"));
    auto db = mw::openShopDb(path, kKey);
    EXPECT_EQ(countCategories(*db), 50);
}

TEST(OpenDb, EmptyKeyKeepsTheFilePlain) {
    mwtest::TempDir dir;
    const std::string path = (dir / "database.sqlite").string();
    auto db = mw::openShopDb(path, "");
    EXPECT_FALSE(db->key());
    db->insert("tenants", Json{{"name", "Plain"}});
    db.reset();
    EXPECT_TRUE(mw::isPlainSqliteFile(path));
}

TEST(OpenDb, WrongKeyOrForeignFileFailsAndChangesNothing) {
    mwtest::TempDir dir;
    const std::string path = (dir / "database.sqlite").string();
    mw::openShopDb(path, kKey)->insert("tenants", Json{{"name", "Shop"}});
    const std::string before = mwtest::readFile(path);

    ::testing::internal::CaptureStderr();
    try {
        mw::openShopDb(path, "another key");
        ::testing::internal::GetCapturedStderr();
        FAIL() << "a wrong key opened the database";
    } catch (const mw::SqliteError& e) {
        EXPECT_NE(std::string(e.what()).find("file is not a database"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("another key"), std::string::npos);
    }
    // SQLCipher's own log lines stay out of the program's output.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(mwtest::readFile(path), before);
    EXPECT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0);

    // A damaged file (garbage of database size) is refused with SQLite's message, left as it is.
    const std::string junk = (dir / "junk.sqlite").string();
    mwtest::writeFile(junk, std::string(8192, '\x5a'));
    EXPECT_THROW(mw::openShopDb(junk, kKey), mw::SqliteError);
    EXPECT_EQ(mwtest::readFile(junk), std::string(8192, '\x5a'));

    // The right key still opens it afterwards.
    EXPECT_EQ(mw::openShopDb(path, kKey)->scalar("SELECT name FROM tenants"), "Shop");
}

TEST(OpenDb, MissingFolderGivesOneClearError) {
    mwtest::TempDir dir;
    const std::string path = (dir / "no-such-folder" / "database.sqlite").string();
    try {
        mw::openShopDb(path, kKey);
        FAIL();
    } catch (const mw::SqliteError& e) {
        EXPECT_NE(std::string(e.what()).find("unable to open database file"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
}

TEST(OpenDb, HelpersPlainTestQuoteAndShortLivedConnection) {
    mwtest::TempDir dir;
    EXPECT_FALSE(mw::isPlainSqliteFile((dir / "missing").string()));
    mwtest::writeFile(dir / "short", "SQLite format 3");  // ten to fifteen bytes: too short
    EXPECT_FALSE(mw::isPlainSqliteFile((dir / "short").string()));

    try {
        mw::openDbFile((dir / "database.sqlite").string(), kKey);
        FAIL();
    } catch (const mw::ShopDataError& e) {
        EXPECT_STREQ(e.what(), "There is no shop set up yet.");
    }
    EXPECT_FALSE(fs::exists(dir / "database.sqlite"));

    const std::string path = (dir / "database.sqlite").string();
    mw::openShopDb(path, kKey)->insert("tenants", Json{{"name", "Shop"}});
    sqlite3* h = mw::openDbFile(path, kKey);
    {
        mw::Db side(h, kKey);  // closes the connection
        EXPECT_EQ(side.scalar("SELECT COUNT(*) FROM tenants"), 1);
    }
}

// A crash at any moment of the take-over leaves the old plain file or the new encrypted one
// at the path, and either opens with all its rows.
TEST(OpenDb, KilledEncryptionNeverLosesTheDatabase) {
    mwtest::TempDir dir;
    const std::string templ = (dir / "template.sqlite").string();
    makePlainDb(templ, 20000);
    const std::string path = (dir / "database.sqlite").string();

    // Measure how long one take-over runs, to spread the kills across it.
    fs::copy_file(templ, path);
    const auto start = std::chrono::steady_clock::now();
    mw::openShopDb(path, kKey).reset();
    const auto full =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    int plainSurvivors = 0, encryptedSurvivors = 0;
    // Kills the take-over after `delay`; whatever it leaves must open with every row.
    const auto killAfter = [&](std::chrono::microseconds delay, int round) {
        fs::remove(path);
        fs::copy_file(templ, path);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                mw::openShopDb(path, kKey).reset();
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        if (mw::isPlainSqliteFile(path)) {
            ++plainSurvivors;
        } else {
            ++encryptedSurvivors;
        }
        auto db = mw::openShopDb(path, kKey);
        EXPECT_EQ(countCategories(*db), 19999) << "round " << round;
        EXPECT_EQ(db->scalar("SELECT seq FROM sqlite_sequence WHERE name = 'categories'"), 20000);
    };
    const int rounds = 16;
    for (int i = 0; i < rounds; ++i)
        killAfter(full * (i + 1) / (rounds + 2), i);
    // A loaded machine can run the child slower than the measured take-over, so that every kill
    // lands before the rename (or, rarely, after it). Longer and shorter kills make up for it.
    for (int i = 1; encryptedSurvivors == 0 && i <= 8; ++i)
        killAfter(full * (1 << i), rounds + i);
    for (int i = 1; plainSurvivors == 0 && i <= 8; ++i)
        killAfter(full / (8 << i), rounds + 8 + i);
    // The kills must have hit both sides of the rename for the test to mean something.
    EXPECT_GT(plainSurvivors, 0);
    EXPECT_GT(encryptedSurvivors, 0);
}
