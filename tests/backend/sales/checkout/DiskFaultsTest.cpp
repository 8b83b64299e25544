// Writes on a disk that fills up under the program: each is refused with a sentence the owner can
// act on, nothing is half-written, and all of them work again once space is freed. The shop lives
// on a small memory disk of its own, which only root may mount.
#include "../SalesFixture.h"
#include "core/db/Db.h"
#include "core/db/StorageFault.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

using mw::Json;

namespace {

class DiskFaults : public mwtest::SalesFixture {
  protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting the small disk this test fills needs root";
        if (::mount("tmpfs", dir.str().c_str(), "tmpfs", 0, "size=24m,mode=0700") != 0)
            GTEST_SKIP() << "could not mount a small disk: " << std::strerror(errno);
        mounted = true;
        SalesFixture::SetUp();
        openTill(owner);
        hundred = stocked("Hundred", 100);
    }
    void TearDown() override {
        api.reset();
        db.reset();
        if (mounted)
            ::umount2(dir.str().c_str(), MNT_DETACH);
    }

    // Fills what is left of the disk.
    void fill() {
        std::ofstream out(filler(), std::ios::binary);
        const std::vector<char> block(65536, 'x');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())))
            out.flush();
    }
    std::string filler() const { return dir.str() + "/filler"; }

    struct Write {
        const char* method;
        const char* path;
        Json body;
    };
    std::vector<Write> writes() const {
        return {
            {"POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}}},
            {"POST", "/sales", Json{{"lines", {line(hundred, 1)}}, {"payments", {card(100)}}}},
            {"PUT", "/settings",
             Json{{"name", "Corner Shop"},
                  {"currency_symbol", "$"},
                  {"currency_code", "USD"},
                  {"default_tax_rate", 0}}},
            {"POST", "/expenses",
             Json{{"category", "Rent"}, {"amount", 250.5}, {"expense_date", "2025-06-10"}}},
            {"POST", "/gift-cards", Json{{"amount", 10}, {"paid_by", "card"}}},
        };
    }

    bool mounted = false;
    std::int64_t hundred = 0;
};

TEST_F(DiskFaults, AFullDiskIsToldInWordsAndAllWorksAgainOnceSpaceIsFreed) {
    fill();
    for (const Write& w : writes()) {
        SCOPED_TRACE(w.path);
        const std::int64_t salesBefore = db->scalar("SELECT COUNT(*) FROM sales").get<std::int64_t>();
        // Pages freed earlier may still take a few writes; the disk runs out within a few hundred.
        std::optional<mw::ApiError> refused;
        for (int i = 0; i < 400 && !refused; ++i) {
            try {
                call(w.method, w.path, w.body, owner);
            } catch (const mw::ApiError& e) {
                refused = e;
            }
        }
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->status, 500);
        EXPECT_EQ(refused->message, "The disk is full. Free some space and try again.");
        // A refused sale left no part of itself: every stored one has its lines and payments.
        EXPECT_GE(db->scalar("SELECT COUNT(*) FROM sales").get<std::int64_t>(), salesBefore);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM sales WHERE id NOT IN (SELECT sale_id FROM payments)"), 0);
    }
    std::filesystem::remove(filler());
    for (const Write& w : writes()) {
        SCOPED_TRACE(w.path);
        EXPECT_NO_THROW(call(w.method, w.path, w.body, owner));
    }
    EXPECT_EQ(db->scalar("PRAGMA integrity_check"), "ok");
}

TEST(StorageFault, TheDisksRefusalsAreToldAndOtherFailuresPassAsTheyCame) {
    const std::string full = mw::kDiskFullText, readOnly = mw::kFolderReadOnlyText;
    const struct {
        std::exception_ptr failure;
        std::optional<std::string> text;
    } cases[] = {
        {std::make_exception_ptr(mw::SqliteError(SQLITE_FULL, "database or disk is full")), full},
        {std::make_exception_ptr(mw::SqliteError(SQLITE_IOERR_WRITE, "disk I/O error", ENOSPC)), full},
        {std::make_exception_ptr(mw::SqliteError(SQLITE_READONLY, "attempt to write a readonly database")),
         readOnly},
        {std::make_exception_ptr(mw::SqliteError(SQLITE_CANTOPEN, "unable to open database file")), readOnly},
        {std::make_exception_ptr(mw::SqliteError(SQLITE_IOERR_FSYNC, "disk I/O error", EROFS)), readOnly},
        {std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category())), full},
        {std::make_exception_ptr(std::filesystem::filesystem_error(
             "rename", std::make_error_code(std::errc::read_only_file_system))),
         readOnly},
        {std::make_exception_ptr(mw::SqliteError(SQLITE_IOERR_READ, "disk I/O error", EIO)), std::nullopt},
        {std::make_exception_ptr(mw::SqliteError(SQLITE_CONSTRAINT, "UNIQUE constraint failed")),
         std::nullopt},
        {std::make_exception_ptr(std::runtime_error("no space")), std::nullopt},
    };
    for (const auto& c : cases) {
        try {
            std::rethrow_exception(c.failure);
        } catch (const std::exception& e) {
            SCOPED_TRACE(e.what());
            EXPECT_EQ(mw::storageFaultText(e), c.text);
        }
    }
}

}  // namespace
