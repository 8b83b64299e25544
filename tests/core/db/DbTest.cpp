#include "core/db/Db.h"
#include "core/db/DbRow.h"
#include "core/db/OpenDb.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using mw::Db;
using mw::Json;

namespace {

std::unique_ptr<Db> memoryDb() {
    sqlite3* h = nullptr;
    sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto db = std::make_unique<Db>(h, std::nullopt);
    db->execute(
        "CREATE TABLE roles (id integer primary key autoincrement not null, name varchar not null, "
        "tenant_id integer, permissions text, created_at datetime, updated_at datetime)");
    db->execute("CREATE TABLE blobs (id integer primary key autoincrement, data blob, r real)");
    return db;
}

}  // namespace

TEST(Db, RowsKeepColumnOrderAndValueKinds) {
    auto db = memoryDb();
    const auto id = db->insert("roles", Json{{"name", "Cashier"}, {"tenant_id", 7}});
    EXPECT_EQ(id, 1);
    Json row = db->find("roles", id);
    ASSERT_TRUE(row.is_object());
    std::vector<std::string> keys;
    for (auto it = row.begin(); it != row.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "tenant_id", "permissions", "created_at",
                                              "updated_at"}));
    EXPECT_TRUE(row["tenant_id"].is_number_integer());
    EXPECT_TRUE(row["permissions"].is_null());

    db->insert("blobs", Json{{"data", Json::binary({0, 1, 2, 255})}, {"r", 2.5}});
    Json b = db->selectOne("SELECT data, r FROM blobs");
    EXPECT_TRUE(b["data"].is_binary());
    EXPECT_EQ(b["data"].get_binary().size(), 4u);
    EXPECT_TRUE(b["r"].is_number_float());
    EXPECT_DOUBLE_EQ(b["r"].get<double>(), 2.5);
}

// Inserts are kept as statements by table and column names: each row must still land in its own
// table with each value in its own column, whatever order the names come in and however many
// kinds of insert pass through (more than are kept at once).
TEST(Db, KeptInsertsBindEachValueToItsOwnColumn) {
    auto db = memoryDb();
    db->execute("CREATE TABLE wide (id integer primary key, a text, b text, c text, d text, e text)");
    db->execute("CREATE TABLE other (id integer primary key, a text, b text, c text, d text, e text)");
    std::vector<std::string> names{"a", "b", "c", "d", "e"};
    int made = 0;
    do {
        for (const std::string table : {"wide", "other"}) {
            Json values = Json::object();
            for (const auto& n : names)
                values[n] = n + std::to_string(made);
            const auto id = db->insert(table, values);
            const Json row = db->find(table, id);
            for (const auto& n : names)
                EXPECT_EQ(row[n], n + std::to_string(made)) << table << " " << n;
            ++made;
        }
    } while (std::next_permutation(names.begin(), names.end()));
    EXPECT_EQ(made, 240);
    // The same names again, after the kept statements were dropped and made anew.
    for (int round = 0; round < 2; ++round) {
        const auto id = db->insert("wide", Json{{"e", "last"}, {"a", "first"}});
        EXPECT_EQ(db->selectOne("SELECT a, b, e FROM wide WHERE id = ?", Json::array({id})),
                  (Json{{"a", "first"}, {"b", nullptr}, {"e", "last"}}));
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM wide"), 122);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM other"), 120);
    // A refused insert keeps nothing that a later, sound one of the same table could pick up.
    EXPECT_THROW(db->insert("wide", Json{{"a", "x"}, {"zz", 1}}), mw::SqliteError);
    EXPECT_THROW(db->insert("wide", Json{{"a", "x"}, {"zz", 1}}), mw::SqliteError);
    EXPECT_EQ(db->find("wide", db->insert("wide", Json{{"a", "x"}}))["a"], "x");
}

// Rows read where they stand give what select gives, and a caller that stops part way (by
// throwing) leaves the statement ready for the next run.
TEST(Db, EachRowReadsWhatSelectReads) {
    auto db = memoryDb();
    db->insert("roles", Json{{"name", "A\xC3\xA9"}, {"tenant_id", 1}, {"permissions", ""}});
    db->insert("roles", Json{{"name", "B"}});
    db->insert("blobs", Json{{"data", Json::binary({0, 255})}, {"r", 3.0}});
    const std::string sql =
        "SELECT r.*, b.data, b.r, r.name AS name FROM roles r LEFT JOIN blobs b ON b.id = r.id "
        "WHERE r.id >= ? ORDER BY r.id";
    const Json rows = db->select(sql, Json::array({1}));
    std::vector<Json> read;
    db->eachRow(sql, Json::array({1}), [&](const mw::DbRow& row) {
        Json r = Json::object();
        const int nameAt = row.column("name");
        EXPECT_EQ(nameAt, row.size() - 1);  // the repeated name's last place
        EXPECT_EQ(row.text(nameAt), row.isNull(nameAt) ? "" : row.value(nameAt).get<std::string>());
        EXPECT_EQ(row.column("no_such_column"), -1);
        for (auto it = rows[read.size()].begin(); it != rows[read.size()].end(); ++it)
            r[it.key()] = row.value(row.column(it.key()));
        read.push_back(r);
    });
    ASSERT_EQ(read.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(read[i], rows[i]);
    EXPECT_TRUE(read[0]["data"].is_binary());
    EXPECT_TRUE(read[0]["r"].is_number_float());
    EXPECT_TRUE(read[1]["data"].is_null());

    int seen = 0;
    EXPECT_THROW(db->eachRow(sql, Json::array({1}),
                             [&](const mw::DbRow&) {
                                 ++seen;
                                 throw std::runtime_error("stop");
                             }),
                 std::runtime_error);
    EXPECT_EQ(seen, 1);
    seen = 0;
    db->eachRow(sql, Json::array({2}), [&](const mw::DbRow& row) {
        ++seen;
        EXPECT_EQ(row.text(row.column("name")), "B");
    });
    EXPECT_EQ(seen, 1);
    EXPECT_THROW(db->eachRow("SELECT nothing FROM nowhere", Json::array(), [](const mw::DbRow&) {}),
                 mw::SqliteError);
}

TEST(Db, UpdateFindScalarAndEmptyCases) {
    auto db = memoryDb();
    const auto id = db->insert("roles", Json{{"name", "A"}, {"tenant_id", 1}});
    db->update("roles", id, Json{{"name", "B"}, {"updated_at", "2024-01-01 00:00:00"}});
    EXPECT_EQ(db->find("roles", id)["name"], "B");

    // An empty update runs nothing, so even a missing table is not an error.
    EXPECT_NO_THROW(db->update("no_such_table", 1, Json::object()));
    EXPECT_TRUE(db->find("roles", nullptr).is_null());
    EXPECT_TRUE(db->find("roles", 99).is_null());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM roles WHERE tenant_id = ?", Json::array({42})), 0);
    EXPECT_TRUE(db->scalar("SELECT name FROM roles WHERE id = ?", Json::array({99})).is_null());
    EXPECT_TRUE(db->selectOne("SELECT * FROM roles WHERE id = 99").is_null());
    EXPECT_EQ(db->select("SELECT * FROM roles").size(), 1u);
}

TEST(Db, IdentifiersAreQuotedAndValuesBound) {
    auto db = memoryDb();
    // A value that looks like SQL stays a value.
    const std::string hostile = "x'); DROP TABLE roles; --";
    const auto id = db->insert("roles", Json{{"name", hostile}});
    EXPECT_EQ(db->find("roles", id)["name"], hostile);
    EXPECT_THROW(db->insert("roles\"; DROP TABLE roles; --", Json{{"name", "x"}}), mw::SqliteError);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM roles"), 1);
}

TEST(Db, SqliteErrorsCarryTheirMessage) {
    auto db = memoryDb();
    try {
        db->select("SELECT * FROM missing_table");
        FAIL();
    } catch (const mw::SqliteError& e) {
        EXPECT_NE(std::string(e.what()).find("no such table"), std::string::npos);
    }
    EXPECT_THROW(db->insert("roles", Json{{"tenant_id", 1}}), mw::SqliteError);  // name is not null
}

TEST(Db, NestedTransactionFailureRollsBackEverything) {
    auto db = memoryDb();
    EXPECT_THROW(db->transaction([&] {
        db->insert("roles", Json{{"name", "outer"}});
        db->transaction([&] {
            db->insert("roles", Json{{"name", "inner"}});
            EXPECT_EQ(db->transactionDepth(), 1);
            throw std::runtime_error("boom");
        });
    }),
                 std::runtime_error);
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM roles"), 0);

    // An SQLite error inside also rolls back and is raised as it is.
    EXPECT_THROW(db->transaction([&] {
        db->insert("roles", Json{{"name", "ok"}});
        db->insert("roles", Json{{"tenant_id", 1}});
    }),
                 mw::SqliteError);
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM roles"), 0);

    // And the handle is usable afterwards: a good transaction commits and returns its value.
    const auto id = db->transaction([&] { return db->insert("roles", Json{{"name", "kept"}}); });
    EXPECT_EQ(db->find("roles", id)["name"], "kept");
    EXPECT_EQ(db->transactionDepth(), 0);
}

TEST(Db, TransactionTakesTheWriteLockAtTheStart) {
    auto db = memoryDb();
    db->transaction([&] {
        EXPECT_EQ(sqlite3_get_autocommit(db->handle()), 0);
        EXPECT_EQ(db->transactionDepth(), 1);
    });
    EXPECT_NE(sqlite3_get_autocommit(db->handle()), 0);
}

// Reads run together see the database as it was at the first of them, whatever another
// connection commits in between; an error ends the read transaction and passes on, and inside
// a write transaction the reads are part of it.
TEST(Db, ReadingSharesOneSnapshotAndLeavesNoTransactionOpen) {
    mwtest::TempDir dir;
    auto db = mw::openShopDb((dir / "shop.sqlite").string(), "");
    auto other = mw::openShopDb((dir / "shop.sqlite").string(), "");
    db->execute("CREATE TABLE notes (id integer primary key, text varchar)");
    db->execute("INSERT INTO notes (text) VALUES ('first')");
    Json before, after;
    db->reading([&] {
        before = db->scalar("SELECT COUNT(*) FROM notes");
        other->transaction([&] { other->execute("INSERT INTO notes (text) VALUES ('second')"); });
        after = db->scalar("SELECT COUNT(*) FROM notes");
    });
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_NE(sqlite3_get_autocommit(db->handle()), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM notes"), 2);

    EXPECT_THROW(db->reading([&] { db->scalar("SELECT nothing FROM notes"); }), mw::SqliteError);
    EXPECT_NE(sqlite3_get_autocommit(db->handle()), 0);
    EXPECT_THROW(db->reading([&] {
        db->scalar("SELECT COUNT(*) FROM notes");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_NE(sqlite3_get_autocommit(db->handle()), 0);
    // The other connection can still write: no lock was left behind.
    other->transaction([&] { other->execute("INSERT INTO notes (text) VALUES ('third')"); });

    db->transaction([&] {
        db->execute("INSERT INTO notes (text) VALUES ('fourth')");
        db->reading([&] { EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM notes"), 4); });
        EXPECT_EQ(db->transactionDepth(), 1);
    });
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM notes"), 4);
}
