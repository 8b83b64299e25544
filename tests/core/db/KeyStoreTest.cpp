/*
 * Runs the database key store and the per-user protector beneath it against real files in
 * temporary folders. The fixture points XDG_CONFIG_HOME at a fresh folder before a test body runs
 * and puts the old value back afterwards, since the protector finds its master key through that
 * variable. The tests then create, replace or damage db.key, load it through a new DbKeyStore, and
 * check both the returned key or error text and the bytes left on disk. The environment is shared
 * by the whole process, so these tests cannot run side by side on threads of one process.
 */
#include "core/db/DataPaths.h"
#include "core/db/DataProtection.h"
#include "core/db/DbKeyStore.h"
#include "core/db/ShopDataError.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using mwtest::readFile;
using mwtest::TempDir;
using mwtest::writeFile;

// Compared as a whole, so changing a single character of the store's wording fails these tests.
// The same text is expected for damaged bytes, a cut file, a missing master key and a different
// master key.
const std::string kOtherAccountMessage =
    "The database key cannot be opened on this user account. Restore your latest backup, or sign in as "
    "the user who installed the app.";

// Gives the permission bits of a path. The failure value 0xFFFF lies above the largest masked
// mode, 07777, so a failed stat can never equal an expected mode.
unsigned modeOf(const fs::path& p) {
    struct stat st;
    if (::stat(p.c_str(), &st) != 0)
        return 0xFFFF;
    // Drops the file type but keeps the setuid, setgid and sticky bits, so a comparison with 0600
    // also proves that those are clear.
    return st.st_mode & 07777;
}

std::vector<std::uint8_t> keyBytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Each test gets its own user configuration folder, so the protector's master key is fresh.
class KeyStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The text is copied at once because setenv may invalidate the pointer getenv returned. An
        // unset variable leaves savedConfig_ without a value, which TearDown tells apart from one
        // set to empty text.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            savedConfig_ = old;
        useConfig(config_.str());
    }
    void TearDown() override {
        if (savedConfig_)
            ::setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    static void useConfig(const std::string& folder) { ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1); }

    // Runs loadOrCreateKey expecting a ShopDataError; gives its message.
    std::string failureOf(const std::string& folder) {
        // Only ShopDataError counts as the expected failure. Another exception type passes through
        // and fails the calling test.
        try {
            mw::DbKeyStore(folder).loadOrCreateKey();
        } catch (const mw::ShopDataError& e) {
            return e.what();
        }
        // ADD_FAILURE is used because FAIL and ASSERT contain a plain return, which does not
        // compile in a function that returns a string.
        ADD_FAILURE() << "no ShopDataError for " << folder;
        return {};
    }

    // Two separate folders, so that checks for an empty data folder are not upset by the
    // protector's own files.
    TempDir config_;
    TempDir data_;
    std::optional<std::string> savedConfig_;
};

TEST(DataPathsTest, JoinsWithASlashAndNamesTheEntries) {
    EXPECT_EQ(mw::joinPath("/srv/shop-data", "x"), "/srv/shop-data/x");
    EXPECT_EQ(mw::joinPath("rel dir", "a b"), "rel dir/a b");
    EXPECT_EQ(mw::databasePathOf("/d"), "/d/database.sqlite");
    EXPECT_EQ(mw::backupsDirOf("/d"), "/d/backups");
    EXPECT_EQ(mw::restorePendingPathOf("/d"), "/d/restore.pending");
    EXPECT_EQ(mw::tmpDirOf("/d"), "/d/tmp");
    EXPECT_EQ(mw::DbKeyStore("/d").keyFile(), "/d/db.key");
}

TEST_F(KeyStoreTest, NewFolderGetsAProtectedKeyThatLaterStartsReadBack) {
    // Neither level exists yet, so the store has to create the whole chain of folders.
    const std::string folder = (data_ / "nested" / "shop-data").string();
    mw::DbKeyStore store(folder);
    const std::string key = store.loadOrCreateKey();

    // The size fits 32 bytes in padded base64: ten groups of three bytes give 40 characters, and
    // the last two bytes give three more plus one '='.
    ASSERT_EQ(key.size(), 44u);
    EXPECT_EQ(key.back(), '=');
    // The alphabet is the URL-safe one, with '-' and '_'. The first character outside it must be
    // the padding at index 43, the last of the 44.
    EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), 43u);

    const std::string file = readFile(store.keyFile());
    ASSERT_FALSE(file.empty());
    // The first byte tells the kind of file: 'D' for a protected key, 'P' for a plain one.
    EXPECT_EQ(file[0], 'D');
    EXPECT_EQ(file.find(key), std::string::npos) << "the key is stored in the clear";
    EXPECT_EQ(modeOf(store.keyFile()), 0600u);
    // Nothing but the key file is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    EXPECT_EQ(mw::DbKeyStore(folder).loadOrCreateKey(), key);
    // Sealing uses a fresh nonce, so equal bytes show that the second load did not seal and write
    // the key again.
    EXPECT_EQ(readFile(store.keyFile()), file);
    EXPECT_NE(mw::DbKeyStore(data_.str()).loadOrCreateKey(), key) << "each data folder has its own key";
}

TEST_F(KeyStoreTest, PlainKeyFileIsReadAndLeftAsItIs) {
    struct Case {
        std::string file;
        std::string key;
    };
    // What follows the 'P' is the key exactly as stored, with its leading blank and final newline
    // kept. A lone 'P' therefore gives an empty key, not an error.
    const Case cases[] = {
        {"Pplain-key-text", "plain-key-text"},
        {"P", ""},
        {"P caf\xc3\xa9 'quoted'\n", " caf\xc3\xa9 'quoted'\n"},
    };
    for (const auto& c : cases) {
        writeFile(data_ / "db.key", c.file);
        EXPECT_EQ(mw::DbKeyStore(data_.str()).loadOrCreateKey(), c.key) << c.file;
        EXPECT_EQ(readFile(data_ / "db.key"), c.file);
    }
}

TEST_F(KeyStoreTest, UnreadableKeyFileIsReportedAndNeverReplaced) {
    const std::string path = (data_ / "db.key").string();
    // The text that starts with a zero byte needs its explicit length, or the string would end at
    // that byte and merely repeat the empty case.
    const std::string cases[] = {
        std::string(),             // empty
        std::string("X") + "abc",  // unknown kind
        std::string("\0Pkey", 4),  // kind byte zero
        "Pbad\xff\xfeutf8",        // not UTF-8
        "P\xc0\xafoverlong",       // overlong form
        "P\xed\xa0\x80surrogate",  // UTF-16 surrogate
    };
    for (const auto& content : cases) {
        writeFile(path, content);
        const std::string message = failureOf(data_.str());
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("Restore your latest backup"), std::string::npos) << message;
        EXPECT_EQ(readFile(path), content);
        // The fourth case has "utf8" in its key text, so finding it in the message would mean that
        // file contents leak into errors.
        EXPECT_EQ(message.find("utf8"), std::string::npos) << "key text in the message: " << message;
    }
}

TEST_F(KeyStoreTest, ProtectedFileThatDoesNotOpenHereIsRefusedUnchanged) {
    const std::string key = mw::DbKeyStore(data_.str()).loadOrCreateKey();
    const std::string path = (data_ / "db.key").string();
    const std::string good = readFile(path);

    // Flipping the lowest bit of the last byte keeps the length and the leading bytes intact, so
    // only a check over the sealed content can notice it. The next case changes just the byte
    // after 'D'.
    std::string tampered = good;
    tampered.back() = static_cast<char>(tampered.back() ^ 0x01);
    std::string wrongVersion = good;
    wrongVersion[1] = static_cast<char>(wrongVersion[1] + 1);
    const std::string cases[] = {tampered, wrongVersion, good.substr(0, 20), "D"};
    for (const auto& content : cases) {
        writeFile(path, content);
        EXPECT_EQ(failureOf(data_.str()), kOtherAccountMessage);
        EXPECT_EQ(readFile(path), content);
    }

    // Another user: a configuration folder with no master key, then one with its own.
    writeFile(path, good);
    TempDir otherUser;
    useConfig(otherUser.str());
    EXPECT_EQ(failureOf(data_.str()), kOtherAccountMessage);
    EXPECT_FALSE(fs::exists(otherUser / "mirrowen" / "protector.key"))
        << "opening must not make a master key";
    // Sealing any data makes a master key in this folder. The next refusal thus comes from a
    // different key, where the one before came from having none.
    ASSERT_TRUE(mw::userDataProtection(keyBytesOf("something"), true));
    EXPECT_EQ(failureOf(data_.str()), kOtherAccountMessage);
    EXPECT_EQ(readFile(path), good);

    useConfig(config_.str());
    EXPECT_EQ(mw::DbKeyStore(data_.str()).loadOrCreateKey(), key);
}

TEST_F(KeyStoreTest, ProtectorThatCannotKeepItsKeyRefusesAndNoKeyFileIsWritten) {
    // The configuration folder is a plain file: the master key cannot be made.
    writeFile(config_ / "blocked", "x");
    useConfig((config_ / "blocked").string());
    const std::string message = failureOf(data_.str());
    EXPECT_NE(message.find("no key file was written"), std::string::npos) << message;
    EXPECT_NE(message.find((config_ / "blocked" / "mirrowen" / "protector.key").string()), std::string::npos);
    // The key must be sealed before anything is written here. A key file left behind by a failed
    // start would stand in the way of the next one.
    EXPECT_TRUE(fs::is_empty(data_.path()));

    // A damaged master key is never replaced: what it sealed would be lost.
    useConfig(config_.str());
    fs::create_directories(config_ / "mirrowen");
    writeFile(config_ / "mirrowen" / "protector.key", "short");
    EXPECT_NE(failureOf(data_.str()).find("no key file was written"), std::string::npos);
    EXPECT_EQ(readFile(config_ / "mirrowen" / "protector.key"), "short");
    EXPECT_TRUE(fs::is_empty(data_.path()));
}

TEST_F(KeyStoreTest, FileSystemFailuresNameThePath) {
    writeFile(data_ / "not-a-folder", "x");
    const std::string folder = (data_ / "not-a-folder").string();
    const std::string message = failureOf(folder);
    EXPECT_NE(message.find("Could not create the data folder " + folder), std::string::npos) << message;

    // The entry exists but cannot be read as a file. It has to be reported, not taken for a
    // missing key that may be created.
    fs::create_directories(data_ / "shop" / "db.key");  // a folder where the key file belongs
    const std::string readMessage = failureOf((data_ / "shop").string());
    EXPECT_NE(
        readMessage.find("Could not read the database key file " + (data_ / "shop" / "db.key").string()),
        std::string::npos)
        << readMessage;
}

TEST_F(KeyStoreTest, ProtectorSealsPerUserAndKeepsItsKeyPrivate) {
    const auto secret = keyBytesOf("the secret");
    // The second argument picks the direction: true seals, false opens. Opening gives no value on
    // failure.
    EXPECT_FALSE(mw::userDataProtection(secret, false)) << "no master key yet";

    const auto first = mw::userDataProtection(secret, true);
    const auto second = mw::userDataProtection(secret, true);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second) << "a fresh nonce each time";
    EXPECT_EQ(mw::userDataProtection(*first, false), secret);
    EXPECT_EQ(mw::userDataProtection(*second, false), secret);
    const auto empty = mw::userDataProtection({}, true);
    ASSERT_TRUE(empty);
    // Sealed empty data opens to an empty vector inside the optional, which differs from the
    // missing value of a failure.
    EXPECT_EQ(mw::userDataProtection(*empty, false), std::vector<std::uint8_t>{});

    const fs::path keyPath = config_ / "mirrowen" / "protector.key";
    EXPECT_EQ(mw::userProtectorKeyPath(), keyPath.string());
    EXPECT_EQ(fs::file_size(keyPath), 32u);
    EXPECT_EQ(modeOf(keyPath), 0600u);
    EXPECT_EQ(modeOf(config_ / "mirrowen"), 0700u);

    // Without XDG_CONFIG_HOME (or with a relative one) the key lives under HOME.
    const char* home = std::getenv("HOME");
    // Copied before setenv for the same reason as in SetUp. HOME is put back at the end of this
    // test because TearDown restores only XDG_CONFIG_HOME.
    const std::string savedHome = home ? home : "";
    ::setenv("HOME", data_.str().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(mw::userProtectorKeyPath(), (data_ / ".config" / "mirrowen" / "protector.key").string());
    useConfig("relative/config");
    EXPECT_EQ(mw::userProtectorKeyPath(), (data_ / ".config" / "mirrowen" / "protector.key").string());
    // The lookup now leads to the data folder, where no master key has been made, so data sealed
    // under the first folder does not open.
    EXPECT_FALSE(mw::userDataProtection(*first, false)) << "another user's master key";
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
