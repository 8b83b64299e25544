#pragma once
// The backend's one database handle: row maps in and out, generated INSERT/UPDATE with
// bound parameters, and nested transactions that begin with BEGIN IMMEDIATE.
#include "core/values/Json.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mw {

class DbRow;

// An error reported by SQLite, with SQLite's own message.
class SqliteError : public std::runtime_error {
  public:
    SqliteError(int code, const std::string& message, int systemErrno = 0)
        : std::runtime_error(message), code_(code), systemErrno_(systemErrno) {}
    int code() const { return code_; }
    // The system's error behind an I/O error (ENOSPC, EROFS...), or 0.
    int systemErrno() const { return systemErrno_; }

  private:
    int code_;
    int systemErrno_;
};

class Db {
  public:
    // Takes ownership of an open connection.
    Db(sqlite3* handle, std::optional<std::string> key);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // The key text, or nothing when the database is not encrypted.
    const std::optional<std::string>& key() const { return key_; }
    sqlite3* handle() const { return handle_; }
    int transactionDepth() const { return transactionDepth_; }
    // Whether a transaction is open on the connection, ours or one begun by a plain BEGIN.
    bool inTransaction() const;

    // params: a JSON array bound to the "?" placeholders in order. roomPerRow: how many fields
    // the caller will add to each row map; reserving them up front keeps the first added field
    // from reallocating the row, which copies every field (a map's key is const, so its fields
    // cannot be moved).
    Json select(const std::string& sql, const Json& params = Json::array(), std::size_t roomPerRow = 0);
    // Steps the statement and hands each row to onRow, read where it stands (see DbRow), for
    // long replies built straight from the columns. onRow must not use this Db.
    void eachRow(const std::string& sql, const Json& params, const std::function<void(const DbRow&)>& onRow);
    Json selectOne(const std::string& sql, const Json& params = Json::array());
    Json scalar(const std::string& sql, const Json& params = Json::array());
    Json find(const std::string& table, const Json& id);
    std::int64_t insert(const std::string& table, const Json& values);
    void update(const std::string& table, const Json& id, const Json& values);
    void execute(const std::string& sql, const Json& params = Json::array());

    // Runs body inside a transaction; inside another transaction it simply runs as part of it.
    template <class F>
    auto transaction(F&& body) -> std::invoke_result_t<F&> {
        using R = std::invoke_result_t<F&>;
        if (transactionDepth_ > 0) {
            return body();
        }
        execute("BEGIN IMMEDIATE");
        ++transactionDepth_;
        try {
            if constexpr (std::is_void_v<R>) {
                body();
                execute("COMMIT");
                --transactionDepth_;
                return;
            } else {
                R result = body();
                execute("COMMIT");
                --transactionDepth_;
                return result;
            }
        } catch (...) {
            rollbackAfterFailure();
            throw;
        }
    }

    // Runs body, which only reads, inside one read transaction, so that its reads share one
    // lock of the file where each would take and drop its own; inside another transaction it
    // simply runs as part of it.
    void reading(const std::function<void()>& body);

    // A number that changes whenever the main database changes, through this connection or
    // any other: equal numbers mean the same content. Takes the read lock first (inside a read
    // transaction it is then held), since another connection's writes show only then.
    std::uint32_t dataVersion();

    // Schema: base tables when the database has none, then the idempotent migrations.
    void prepareSchema();
    void migrate();
    void addColumnIfMissing(const std::string& table, const std::string& column, const std::string& type);

  private:
    struct Statement;
    // A generated INSERT, known by its table and column names.
    struct InsertShape {
        std::string table;
        std::vector<std::string> columns;
        sqlite3_stmt* stmt = nullptr;
    };
    sqlite3_stmt* prepareKept(const std::string& sql);
    sqlite3_stmt* cached(const std::string& sql);
    sqlite3_stmt* cachedInsert(const std::string& table, const Json& values);
    void finalizeInserts();
    void bindValue(sqlite3_stmt* stmt, int index, const Json& value);
    Statement prepare(const std::string& sql, const Json& params);
    void run(Statement& st);
    void stepRows(Statement& st, const std::function<void()>& onRow);
    void rollbackAfterFailure();
    [[noreturn]] void raise(int rc);

    sqlite3* handle_;
    std::optional<std::string> key_;
    int transactionDepth_ = 0;
    // Prepared statements by SQL text: generated INSERTs and hot queries are prepared once.
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    // Inserts by a hash of their table and column names: a row is stored without first writing
    // out and hashing its whole statement text.
    std::unordered_multimap<std::uint64_t, InsertShape> inserts_;
};

}  // namespace mw
