// The protected backup file: its layout, its key derivation, and a reader that refuses every
// damaged, changed, cut or foreign file without leaving a plain copy behind.
#include "core/db/DataPaths.h"
#include "core/db/OpenDb.h"
#include "core/db/ShopDataError.h"
#include "core/db/backup/BackupFormat.h"
#include "core/db/backup/BackupService.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>

namespace fs = std::filesystem;
using mw::BackupSecrets;

namespace {

// The key text is used as text, and the expected key at the end of the HKDF test is worked out
// from these two values, so changing either one also means recomputing that literal.
const BackupSecrets kSecrets{"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", "test-salt"};
const std::string kShop = "Corner Shop";
const auto kTime = mw::TimePoint(std::chrono::seconds(1741943107));  // 2025-03-14 09:05:07

// sodium_bin2hex also writes a closing NUL, so the buffer needs one byte more than the digits and
// pop_back drops it: 8 bytes take a buffer of 17 and give 16 characters.
std::string hexOf(const std::uint8_t* p, std::size_t n) {
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), p, n);
    out.pop_back();
    return out;
}

// Expects an even number of hex digits and nothing else: the buffer is half the text's length, and
// the decoder's result is not looked at.
std::string bytesOf(const std::string& hex) {
    std::string out(hex.size() / 2, '\0');
    sodium_hex2bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), hex.data(), hex.size(), nullptr,
                   nullptr, nullptr);
    return out;
}

// Each byte goes through uint8_t first because char may be signed, and a byte of 0x80 or more
// would otherwise spread its sign over the higher bits. The bytes 00 10 00 11 give 0x100011 =
// 1048593. The caller makes sure that four bytes exist at the position.
std::uint32_t be32(const std::string& s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// The same seed gives the same bytes on each run, since the output of mt19937 is fixed by the
// standard, so a failure can be repeated. The low eight bits of each draw are kept.
std::string randomText(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(gen());
    return s;
}

// The error message of reading the backup, or "" when it reads.
std::string readError(const fs::path& backup, const fs::path& target, const std::string& shop = kShop,
                      const BackupSecrets& secrets = kSecrets) {
    // Another exception type passes through and fails the test, so the writers and readers are
    // also held to reporting trouble as ShopDataError.
    try {
        mw::readBackupFile(backup.string(), target.string(), shop, secrets);
    } catch (const mw::ShopDataError& e) {
        return e.what();
    }
    return "";
}

struct Chunk {
    std::size_t offset;  // of its length field
    // Counts the sealed bytes after the length field: the plain bytes plus 17 that the stream
    // adds, one for the tag and 16 for authentication.
    std::uint32_t length;
};

// Walks the length fields without checking them, so it is meant for files the writer made. A
// length that runs past the end is still listed and then ends the walk.
std::vector<Chunk> chunksOf(const std::string& file) {
    std::vector<Chunk> chunks;
    // The first chunk starts at 48, after 24 bytes of the format's own header and 24 bytes of
    // stream header. With 2.5 MiB of data the length fields lie at 48, 1048645 and 2097242, each 4
    // + 1048593 after the one before.
    for (std::size_t at = 48; at + 4 <= file.size();) {
        chunks.push_back({at, be32(file, at)});
        at += 4 + chunks.back().length;
    }
    return chunks;
}

// A reader written from the file layout alone: libsodium's pull over the file's own bytes.
// Returns the plain bytes and the tags of the chunks.
std::pair<std::string, std::vector<unsigned char>> independentPull(const std::string& file,
                                                                   const std::string& shop,
                                                                   const BackupSecrets& secrets) {
    // The size is checked first because the stream header is read from bytes 24 to 47 below.
    // Errors here are runtime_error, which no test catches, so they fail the test that called.
    if (file.size() < 48 || file.compare(0, 4, "QRVA") != 0)
        throw std::runtime_error("no header");
    const auto key = mw::backupKeyFor(shop, secrets);
    crypto_secretstream_xchacha20poly1305_state st;
    if (crypto_secretstream_xchacha20poly1305_init_pull(
            &st, reinterpret_cast<const unsigned char*>(file.data()) + 24, key.data()) != 0)
        throw std::runtime_error("bad stream header");
    std::string plain;
    std::vector<unsigned char> tags;
    for (const Chunk& c : chunksOf(file)) {
        // Sized for the sealed length, which is 17 more than the plain bytes need. That also keeps
        // the buffer non-empty for the chunk of an empty file.
        std::vector<unsigned char> m(c.length);
        unsigned long long mlen = 0;
        unsigned char tag = 0;
        // The state moves on with each chunk, so chunks open only in the order they were sealed.
        // The first 24 bytes of the file go in as additional data, which makes a change to any
        // header field fail the authentication of the chunks.
        if (crypto_secretstream_xchacha20poly1305_pull(
                &st, m.data(), &mlen, &tag,
                reinterpret_cast<const unsigned char*>(file.data()) + c.offset + 4, c.length,
                reinterpret_cast<const unsigned char*>(file.data()), 24) != 0)
            throw std::runtime_error("chunk fails");
        // The plain length comes from the pull and not from the buffer: a chunk of 18 sealed bytes
        // adds one byte.
        plain.append(reinterpret_cast<const char*>(m.data()), mlen);
        tags.push_back(tag);
    }
    return {plain, tags};
}

}  // namespace

TEST(BackupFormat, HkdfMatchesRfc5869) {
    // RFC 5869 test cases 1 to 3 (first 32 bytes of each OKM: one expand block).
    struct Case {
        std::string ikm, salt, info, okm;
    } cases[] = {
        {std::string(22, '\x0b'), bytesOf("000102030405060708090a0b0c"), bytesOf("f0f1f2f3f4f5f6f7f8f9"),
         "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf"},
        {bytesOf("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2"
                 "d2e2f"
                 "303132333435363738393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f"),
         bytesOf("606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f808182838485868788898a8b8c8"
                 "d8e8f"
                 "909192939495969798999a9b9c9d9e9fa0a1a2a3a4a5a6a7a8a9aaabacadaeaf"),
         bytesOf("b0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcd"
                 "ddedf"
                 "e0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff"),
         "b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19afa97c"},
        {std::string(22, '\x0b'), "", "", "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d"},
    };
    for (const auto& c : cases) {
        // The function takes the info before the salt, while the cases list the salt first.
        // Swapping them here would still compile, as both are strings.
        const auto okm = mw::hkdfSha256(c.ikm, c.info, c.salt);
        EXPECT_EQ(hexOf(okm.data(), okm.size()), c.okm);
    }
    // The backup key: the key text as 64 bytes of text, the salt text, "qrva-v1|" and the name.
    const auto key = mw::backupKeyFor(kShop, kSecrets);
    // Pins the derivation as a whole. If this value moves, files sealed earlier get a different
    // key and no longer open, even when the HKDF cases above still pass.
    EXPECT_EQ(hexOf(key.data(), key.size()),
              "f3579450cf1ac327d03d140c24769ca2a55ecbc15741982c3c9b44aa07984399");
    // The salt depends on the shop name alone, with no secrets passed in. It is stored in the
    // file's header, so a reader can tell a file of another shop from a damaged one.
    const auto salt = mw::backupSalt(kShop);
    EXPECT_EQ(hexOf(salt.data(), salt.size()), "61867ba9e08d52f0");
}

TEST(BackupFormat, LayoutChunksAndTags) {
    mwtest::TempDir dir;
    const std::size_t mib = 1048576;
    // Each expected length is the plain size of the chunk plus 17. An empty file still gets one
    // chunk of 17, exactly 1 MiB stays a single chunk with no empty one after it, one byte more
    // adds a chunk of 18, and 2.5 MiB ends in 524288 + 17 = 524305.
    struct Case {
        std::size_t size;
        std::vector<std::uint32_t> lengths;
    } cases[] = {
        {0, {17}},
        {5, {22}},
        {mib, {1048593}},
        {mib + 1, {1048593, 18}},
        {mib * 5 / 2, {1048593, 1048593, 524305}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string data = randomText(c.size, static_cast<unsigned>(c.size));
        mwtest::writeFile(dir / "plain", data);
        mw::protectBackupFile((dir / "plain").string(), (dir / "b.qrva").string(), kShop, kTime, kSecrets);
        const std::string file = mwtest::readFile(dir / "b.qrva");
        // Backups may be read and written by their owner alone, whatever the umask of the process
        // would have allowed.
        EXPECT_EQ(fs::status(dir / "b.qrva").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);

        // The length of 8 is passed because the literal holds NUL bytes, at which the plain
        // constructor would stop.
        EXPECT_EQ(file.substr(0, 8), std::string("QRVA\x01\x01\x00\x00", 8));
        EXPECT_EQ(hexOf(reinterpret_cast<const std::uint8_t*>(file.data()) + 8, 8), "61867ba9e08d52f0");
        EXPECT_EQ(be32(file, 16), 1741943107u);
        // The header names the plain size of a full chunk, not the sealed size of 1048593 that the
        // length fields carry.
        EXPECT_EQ(be32(file, 20), 1048576u);
        std::vector<std::uint32_t> lengths;
        for (const auto& ch : chunksOf(file))
            lengths.push_back(ch.length);
        EXPECT_EQ(lengths, c.lengths);

        const auto [plain, tags] = independentPull(file, kShop, kSecrets);
        // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of random bytes.
        EXPECT_TRUE(plain == data);
        // The last chunk alone is tagged FINAL. That is how a reader knows that the file ends
        // where it should, so a file of one chunk has FINAL and no MESSAGE.
        std::vector<unsigned char> expectedTags(c.lengths.size(),
                                                crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        expectedTags.back() = crypto_secretstream_xchacha20poly1305_TAG_FINAL;
        EXPECT_EQ(tags, expectedTags);

        // From the second size on, the target still exists from the round before, so the reader
        // must replace an existing file, and the shorter or longer content must match exactly.
        EXPECT_EQ(readError(dir / "b.qrva", dir / "out"), "");
        EXPECT_TRUE(mwtest::readFile(dir / "out") == data);
        EXPECT_EQ(fs::status(dir / "out").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
}

// Data, time, name and secrets are the same for both files, so what differs can come only from the
// random stream header that libsodium makes for each stream.
TEST(BackupFormat, TwoBackupsOfTheSameDataShareNoChunk) {
    mwtest::TempDir dir;
    mwtest::writeFile(dir / "plain", randomText(1048576 * 2, 7));
    mw::protectBackupFile((dir / "plain").string(), (dir / "a").string(), kShop, kTime, kSecrets);
    mw::protectBackupFile((dir / "plain").string(), (dir / "b").string(), kShop, kTime, kSecrets);
    const std::string a = mwtest::readFile(dir / "a"), b = mwtest::readFile(dir / "b");
    // Must hold before the loop below, which uses the chunk positions of the first file to cut
    // pieces out of the second.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.substr(0, 24), b.substr(0, 24));
    EXPECT_NE(a.substr(24, 24), b.substr(24, 24));
    // The first 64 sealed bytes of each chunk are enough: equal plain bytes under an equal key
    // stream would show up as equal bytes here.
    for (const auto& c : chunksOf(a))
        EXPECT_NE(a.substr(c.offset + 4, 64), b.substr(c.offset + 4, 64));
}

TEST(BackupFormat, EverySingleByteChangeIsDetected) {
    mwtest::TempDir dir;
    // A small database spread over three chunks.
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "plain.sqlite").c_str(), &h), SQLITE_OK);
        sqlite3_exec(h,
                     "CREATE TABLE t(v BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                     "WHERE i < 2200) INSERT INTO t SELECT randomblob(1000) FROM n;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    mw::protectBackupFile((dir / "plain.sqlite").string(), (dir / "b.qrva").string(), kShop, kTime, kSecrets);
    const std::string original = mwtest::readFile(dir / "b.qrva");
    const auto chunks = chunksOf(original);
    // 2200 rows of 1000 bytes are more than 2 MiB, hence three chunks. A different count would
    // mean that the first, inner and last chunk are no longer all covered.
    ASSERT_EQ(chunks.size(), 3u);

    const std::string notBackup = "This is not a backup made by Mirrowen.";
    const std::string otherVersion = "This backup was made by a different version and cannot be opened here.";
    const std::string otherShop = "This backup belongs to a different shop.";
    const std::string damaged = "The backup file is damaged.";
    const std::string changed = "The backup file is damaged or has been changed.";

    // Every byte of both headers, every byte of the length fields, and a spread of bytes in
    // every sealed chunk (its tag byte, its start, its middle and its authentication tag).
    std::vector<std::pair<std::size_t, std::string>> cases;
    // The magic, the version bytes and the salt each have their own message. Bytes 6, 7 and 16 to
    // 23 are found through the additional data of the first chunk, and bytes 24 to 47 because a
    // changed stream header gives another key stream.
    for (std::size_t i = 0; i < 48; ++i) {
        cases.push_back({i, i < 4                ? notBackup
                            : i < 6              ? otherVersion
                            : (i >= 8 && i < 16) ? otherShop
                                                 : changed});
    }
    for (const auto& c : chunks) {
        for (std::size_t i = 0; i < 4; ++i)
            cases.push_back({c.offset + i, ""});  // worked out below
        // Byte 0 holds the sealed tag and the data follows from byte 1. The position length - 17
        // is the last data byte, just before the 16 authentication bytes, and length - 1 is the
        // last of those.
        for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{c.length / 2},
                               std::size_t{c.length - 17}, std::size_t{c.length - 1}})
            cases.push_back({c.offset + 4 + at, changed});
    }
    const fs::path target = dir / "restored";
    for (auto [offset, expected] : cases) {
        std::string file = original;
        // Flipping one bit guarantees that the byte really differs, whatever it held. The change
        // is made to a copy, so changes never add up.
        file[offset] = static_cast<char>(file[offset] ^ 0x01);
        if (expected.empty()) {
            // A changed length: out of range, or longer than the file, is damage; otherwise the
            // chunk read with the wrong length fails authentication.
            std::size_t start = 0;
            for (const auto& c : chunks)
                if (offset >= c.offset && offset < c.offset + 4)
                    start = c.offset;
            // Read from the changed file. For a full chunk, 0x00100011, a flip in the first three
            // bytes gives 0x01100011, 0x00110011 or 0x00100111, all above 1048640 and so damage. A
            // flip in the last gives 1048592, which is in range and fails authentication instead.
            const std::uint32_t l = be32(file, start);
            expected = (l < 17 || l > 1048640 || start + 4 + l > file.size()) ? damaged : changed;
        }
        mwtest::writeFile(dir / "b.qrva", file);
        EXPECT_EQ(readError(dir / "b.qrva", target), expected) << "byte " << offset;
        // A change in the third chunk shows up only after the first two have opened, so the reader
        // must also take back plain bytes it has already produced.
        EXPECT_FALSE(fs::exists(target)) << "byte " << offset;
    }
}

TEST(BackupFormat, CutSwappedExtendedAndForeignFilesAreRefused) {
    mwtest::TempDir dir;
    mwtest::writeFile(dir / "plain", randomText(1048576 * 5 / 2, 3));
    mw::protectBackupFile((dir / "plain").string(), (dir / "b.qrva").string(), kShop, kTime, kSecrets);
    const std::string good = mwtest::readFile(dir / "b.qrva");
    const auto c = chunksOf(good);
    ASSERT_EQ(c.size(), 3u);
    const std::string head = good.substr(0, 48);
    // Returns a chunk with its length field, so pieces can be put together in any order and still
    // form a readable sequence of chunks.
    auto chunk = [&](std::size_t i) { return good.substr(c[i].offset, 4 + c[i].length); };

    const std::string changed = "The backup file is damaged or has been changed.";
    // Swapped or dropped chunks fail authentication because the stream expects another chunk at
    // that place. A cut between chunks leaves whole chunks but no FINAL, hence incomplete, while a
    // cut inside a chunk or length is damage. The 17 extra bytes after FINAL have a valid smallest
    // length and are refused all the same. 47 bytes is one short of both headers.
    struct Case {
        const char* what;
        std::string file;
        std::string shop;
        std::string expected;
    } cases[] = {
        {"chunks swapped", head + chunk(1) + chunk(0) + chunk(2), kShop, changed},
        {"a chunk left out", head + chunk(0) + chunk(2), kShop, changed},
        {"cut after a MESSAGE chunk", head + chunk(0), kShop, "The backup file is incomplete."},
        {"cut after the headers", head, kShop, "The backup file is incomplete."},
        {"cut inside a chunk", good.substr(0, c[1].offset + 1000), kShop, "The backup file is damaged."},
        {"cut inside a length", good.substr(0, c[1].offset + 2), kShop, "The backup file is damaged."},
        {"bytes after FINAL", good + std::string("\0\0\0\x11", 4) + std::string(17, 'x'), kShop,
         "The backup file is damaged."},
        {"one byte after FINAL", good + "x", kShop, "The backup file is damaged."},
        {"another shop's name", good, "Other Shop", "This backup belongs to a different shop."},
        {"a shop name that differs in case", good, "corner shop", "This backup belongs to a different shop."},
        {"foreign magic", "SQLite format 3" + good.substr(15), kShop,
         "This is not a backup made by Mirrowen."},
        {"shorter than the headers", good.substr(0, 47), kShop, "This is not a backup made by Mirrowen."},
        {"empty", "", kShop, "This is not a backup made by Mirrowen."},
        {"version 2", good.substr(0, 4) + "\x02" + good.substr(5), kShop,
         "This backup was made by a different version and cannot be opened here."},
    };
    const fs::path target = dir / "restored";
    for (const auto& k : cases) {
        mwtest::writeFile(dir / "case.qrva", k.file);
        EXPECT_EQ(readError(dir / "case.qrva", target, k.shop), k.expected) << k.what;
        EXPECT_FALSE(fs::exists(target)) << k.what;
    }
    // Another build's settings: the salt of the name matches, the key does not.
    EXPECT_EQ(readError(dir / "b.qrva", target, kShop, BackupSecrets{kSecrets.keyText, "other-salt"}),
              changed);
    EXPECT_FALSE(fs::exists(target));
    // A file that cannot be opened is reported apart from one with bad content, and a target that
    // cannot be made apart from both.
    EXPECT_EQ(readError(dir / "missing.qrva", target), "The backup file cannot be read.");
    EXPECT_EQ(readError(dir / "b.qrva", dir / "no-folder" / "restored"), "Cannot write the restored file.");
    // The unchanged file opens with the same target, so the refusals above came from the changes
    // and not from the setup.
    EXPECT_EQ(readError(dir / "b.qrva", target), "");
}

TEST(BackupFormat, AShopKnownBySeveralNamesOpensABackupUnderTheOneItWasMadeAs) {
    mwtest::TempDir dir;
    const std::string plain = randomText(70000, 5);
    mwtest::writeFile(dir / "plain", plain);
    mw::protectBackupFile((dir / "plain").string(), (dir / "b.qrva").string(), "Corner Shp", kTime, kSecrets);
    // 55 bytes are longer than both headers, so it is the magic that rules this file out and not
    // its size.
    mwtest::writeFile(dir / "not-a-backup.qrva", "SQLite format 3" + std::string(40, '\0'));
    const fs::path target = dir / "restored";

    // Given several names, the reader returns the one that fits. Here it is the second, so it must
    // go on after the first does not match.
    EXPECT_EQ(mw::readBackupFile((dir / "b.qrva").string(), target.string(), {kShop, "Corner Shp"}, kSecrets),
              "Corner Shp");
    EXPECT_EQ(mwtest::readFile(target), plain);
    // Removed so that the check after the refused read shows that nothing was written, and does
    // not find the file of the good read.
    fs::remove(target);
    try {
        mw::readBackupFile((dir / "b.qrva").string(), target.string(), {kShop, "Other Shop"}, kSecrets);
        ADD_FAILURE() << "a backup of none of the names was read";
    } catch (const mw::ShopDataError& e) {
        EXPECT_STREQ(e.what(), "This backup belongs to a different shop.");
    }
    EXPECT_FALSE(fs::exists(target));

    // The header alone tells which name a backup was made as.
    const struct {
        fs::path file;
        std::vector<std::string> names;
        std::optional<std::string> sealedAs;
    } cases[] = {
        {dir / "b.qrva", {kShop, "Corner Shp"}, "Corner Shp"},
        {dir / "b.qrva", {"Corner Shp", kShop}, "Corner Shp"},
        {dir / "b.qrva", {kShop, "corner shp"}, std::nullopt},
        {dir / "b.qrva", {}, std::nullopt},
        {dir / "not-a-backup.qrva", {kShop, "Corner Shp"}, std::nullopt},
        {dir / "missing.qrva", {"Corner Shp"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mw::backupSealedUnder(c.file.string(), c.names), c.sealedAs)
            << c.file << " " << c.names.size();
}

TEST(BackupFormat, WriterRefusesFilesItCannotOpen) {
    mwtest::TempDir dir;
    mwtest::writeFile(dir / "plain", "data");
    // Returns an empty string when the file was written, so a case that should fail but succeeds
    // shows up as a mismatch.
    auto writeError = [&](const fs::path& source, const fs::path& target) -> std::string {
        try {
            mw::protectBackupFile(source.string(), target.string(), kShop, kTime, kSecrets);
        } catch (const mw::ShopDataError& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(writeError(dir / "missing", dir / "b.qrva"), "Cannot read the file to protect.");
    EXPECT_EQ(writeError(dir / "plain", dir / "no-folder" / "b.qrva"), "Cannot write the backup file.");
}

TEST(BackupFormat, IndependentReaderOpensABackupOfAnEncryptedDatabase) {
    mwtest::TempDir dir;
    const std::string data = (dir / "shop-data").string();
    fs::create_directories(data);
    // A raw key skips the key derivation of a keyed open; the file is encrypted all the same.
    const std::string key = "x'2DD29CA851E7B56E4697B0E1F08507293D761A05CE4D1B628663F411A8086D99'";
    auto db = mw::openShopDb(mw::databasePathOf(data), key);
    db->execute("INSERT INTO tenants (name) VALUES (?)", mw::Json::array({kShop}));
    db->execute("PRAGMA user_version = 5");
    // Checked before the backup: if the database were plain on disk, finding plain SQLite in the
    // backup would prove nothing about decrypting it.
    ASSERT_FALSE(mw::isPlainSqliteFile(mw::databasePathOf(data)));
    const auto result = mw::BackupService(data, kSecrets).createBackup(*db);

    const auto [plain, tags] =
        independentPull(mwtest::readFile(fs::path(result.folder) / result.name), kShop, kSecrets);
    mwtest::writeFile(dir / "plain.sqlite", plain);
    // The sealed content is a plain SQLite database although its source was encrypted, so a backup
    // can be opened with the backup secrets without knowing the database key.
    ASSERT_TRUE(mw::isPlainSqliteFile((dir / "plain.sqlite").string()));
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "plain.sqlite").c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Gives the first column of the first row as text, or an empty string without a row. The text
    // is copied into the string before the statement is finalized, because SQLite's pointer ends
    // with the statement.
    auto first = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        std::string v =
            sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        return v;
    };
    EXPECT_EQ(first("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(first("SELECT name FROM tenants"), kShop);
    // The version lives in the database header and not in a table, so this shows that the copy
    // carries more than the rows.
    EXPECT_EQ(first("PRAGMA user_version"), "5");
    sqlite3_close(h);
}
