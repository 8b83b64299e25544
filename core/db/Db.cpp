/*
 * Runs SQL on one SQLite connection, turning JSON values into bound parameters and result rows
 * into JSON maps. Reads and plain statements go through prepare, which takes a kept statement from
 * a cache, binds the list and returns a Statement; the caller steps it, and its destructor makes
 * it ready for the next use. insert and update write their SQL from the keys of a row map, and
 * insert has a second cache looked up by table and column names. SQLite's error codes leave as
 * SqliteError. The transaction depth, with SQLite's autocommit state, decides whether reading
 * opens a transaction or joins one.
 */
#include "core/db/Db.h"

#include "core/db/DbRow.h"
#include "core/db/SqlName.h"

#include <sqlite3.h>

#include <cmath>

namespace mw {

namespace {

// FNV-1a over the table and column names, each ended by a NUL (names hold none).
std::uint64_t insertShapeHash(const std::string& table, const Json& values) {
    std::uint64_t h = 14695981039346656037ull;
    const auto add = [&h](const std::string& text) {
        for (const char c : text) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        // XOR with a zero byte changes nothing, so only the multiplication is left. Without it
        // table "ab" with column "c" would hash like table "a" with column "bc".
        h *= 1099511628211ull;  // the NUL that ends the name
    };
    add(table);
    for (auto it = values.begin(); it != values.end(); ++it)
        add(it.key());
    return h;
}

}  // namespace

// A cached statement in use: bound on construction, reset and unbound when it goes.
struct Db::Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3_stmt* s) : stmt(s) {}
    // The source is emptied so that its destructor does not reset the statement and clear the
    // bindings the new owner still needs.
    Statement(Statement&& o) noexcept : stmt(o.stmt) { o.stmt = nullptr; }
    ~Statement() {
        if (stmt) {
            // A query left after its first row, as in selectOne, would hold its read lock until
            // this reset. Resetting keeps the bindings, so they are cleared separately; they may
            // point into the caller's strings, which can be gone by the next use.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
};

Db::Db(sqlite3* handle, std::optional<std::string> key) : handle_(handle), key_(std::move(key)) {}

// Both caches own their statements and must give them up before the close: sqlite3_close_v2 keeps
// the connection alive for as long as a statement remains unfinalized.
Db::~Db() {
    for (auto& [sql, stmt] : cache_)
        sqlite3_finalize(stmt);
    cache_.clear();
    finalizeInserts();
    if (handle_)
        sqlite3_close_v2(handle_);
}

void Db::raise(int rc) {
    // The message and system error belong to the connection's latest failure, so call this before
    // anything else uses the handle. The exception copies the text, so the resets during unwinding
    // cannot change it.
    throw SqliteError(rc, sqlite3_errmsg(handle_), sqlite3_system_errno(handle_));
}

sqlite3_stmt* Db::prepareKept(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long. The tail pointer
    // is null, so only the first statement in the text is compiled.
    int rc = sqlite3_prepare_v3(handle_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (stmt)
            sqlite3_finalize(stmt);
        raise(rc);
    }
    if (!stmt) {
        // Only white space or a comment: nothing to run.
        throw SqliteError(SQLITE_MISUSE, "empty statement");
    }
    return stmt;
}

sqlite3_stmt* Db::cached(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end())
        return it->second;
    // Prepared before any eviction, so text that fails to compile leaves the cache as it was.
    sqlite3_stmt* stmt = prepareKept(sql);
    // Keep the cache small; statements are cheap to prepare again.
    if (cache_.size() >= 128) {
        // All entries go at once: the 129th distinct text empties the cache and starts it again.
        // No statement may be half stepped at this point, one reason why a row callback must not
        // use this Db.
        for (auto& [s, st] : cache_)
            sqlite3_finalize(st);
        cache_.clear();
    }
    cache_.emplace(sql, stmt);
    return stmt;
}

void Db::bindValue(sqlite3_stmt* stmt, int idx, const Json& v) {
    int rc = SQLITE_OK;
    switch (v.type()) {
        case Json::value_t::null:
            rc = sqlite3_bind_null(stmt, idx);
            break;
        case Json::value_t::boolean:
            rc = sqlite3_bind_int64(stmt, idx, v.get<bool>() ? 1 : 0);
            break;
        case Json::value_t::number_integer:
            rc = sqlite3_bind_int64(stmt, idx, v.get<std::int64_t>());
            break;
        case Json::value_t::number_unsigned: {
            auto u = v.get<std::uint64_t>();
            // SQLite integers are signed 64-bit. 9223372036854775808 would turn negative in the
            // cast, so it is stored as a floating-point number, with the rounding that brings.
            if (u > static_cast<std::uint64_t>(INT64_MAX)) {
                rc = sqlite3_bind_double(stmt, idx, static_cast<double>(u));
            } else {
                rc = sqlite3_bind_int64(stmt, idx, static_cast<std::int64_t>(u));
            }
            break;
        }
        case Json::value_t::number_float: {
            double d = v.get<double>();
            // JSON has no form for NaN or infinity, so both are stored as NULL.
            rc = std::isfinite(d) ? sqlite3_bind_double(stmt, idx, d) : sqlite3_bind_null(stmt, idx);
            break;
        }
        // Texts and blobs are bound in place: every value bound here outlives the Statement
        // that holds it, which clears its bindings when it goes.
        case Json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            rc = sqlite3_bind_text64(stmt, idx, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
        case Json::value_t::binary: {
            const auto& b = v.get_binary();
            rc = sqlite3_bind_blob64(stmt, idx, b.data(), b.size(), SQLITE_STATIC);
            break;
        }
        default: {
            // Lists and maps are stored as their JSON text.
            const std::string s = encodeJson(v);
            // The text dies at the end of this block, so SQLite must take its own copy here.
            rc = sqlite3_bind_text64(stmt, idx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
    }
    if (rc != SQLITE_OK)
        raise(rc);
}

Db::Statement Db::prepare(const std::string& sql, const Json& params) {
    // Held before the checks, so that a throw below, even halfway through the binding, still
    // leaves the cached statement reset and unbound.
    Statement st(cached(sql));
    if (!params.is_null() && !params.is_array()) {
        throw std::invalid_argument("statement parameters must be a list");
    }
    const int given = params.is_array() ? static_cast<int>(params.size()) : 0;
    // Too many values are refused, but too few are accepted: "SELECT ?, ?" with the list [7] gives
    // 7 and NULL, since unbound parameters read as NULL.
    if (given > sqlite3_bind_parameter_count(st.stmt)) {
        throw SqliteError(SQLITE_RANGE, "too many parameters for statement");
    }
    for (int i = 0; i < given; ++i)
        bindValue(st.stmt, i + 1, params[static_cast<std::size_t>(i)]);
    return st;
}

void Db::run(Statement& st) {
    for (;;) {
        int rc = sqlite3_step(st.stmt);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            raise(rc);
    }
}

namespace {

Json columnValue(sqlite3_stmt* stmt, int i) {
    return DbRow(stmt).value(i);
}

// Column names of one result, with whether any name repeats (SQLite allows "SELECT a, a").
struct ColumnNames {
    std::vector<std::string> names;
    bool repeats = false;
    explicit ColumnNames(sqlite3_stmt* stmt) {
        const int n = sqlite3_column_count(stmt);
        names.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            names.emplace_back(sqlite3_column_name(stmt, i));
            for (int j = 0; j < i && !repeats; ++j)
                repeats = names[static_cast<std::size_t>(j)] == names.back();
        }
    }
};

// A row map in column order; a repeated name keeps its first place and the later value. The map
// has room for `room` more fields.
Json readRow(sqlite3_stmt* stmt, const ColumnNames& cols, std::size_t room = 0) {
    Json row = Json::object();
    auto& fields = row.get_ref<Json::object_t&>();
    fields.reserve(cols.names.size() + room);
    for (std::size_t i = 0; i < cols.names.size(); ++i) {
        Json value = columnValue(stmt, static_cast<int>(i));
        // A repeated name needs the lookup: "SELECT 1 AS a, 2 AS b, 3 AS a" gives {a: 3, b: 2}.
        // Without repeats the field is appended directly, which spares a key search for each
        // column.
        if (cols.repeats) {
            fields[cols.names[i]] = std::move(value);
        } else {
            fields.emplace_back(cols.names[i], std::move(value));
        }
    }
    return row;
}

}  // namespace

// onRow runs while the row is current. When a later step fails, the earlier rows have already been
// handed over: select drops its unfinished list, but a caller of eachRow may have used part of the
// result.
void Db::stepRows(Statement& st, const std::function<void()>& onRow) {
    for (;;) {
        int rc = sqlite3_step(st.stmt);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            raise(rc);
        onRow();
    }
}

Json Db::select(const std::string& sql, const Json& params, std::size_t roomPerRow) {
    Statement st = prepare(sql, params);
    Json rows = Json::array();
    const ColumnNames names(st.stmt);
    stepRows(st, [&] { rows.push_back(readRow(st.stmt, names, roomPerRow)); });
    return rows;
}

void Db::eachRow(const std::string& sql, const Json& params, const std::function<void(const DbRow&)>& onRow) {
    Statement st = prepare(sql, params);
    // One object serves the whole result, since it holds just the statement and reads whichever
    // row that stands on.
    const DbRow row(st.stmt);
    stepRows(st, [&] { onRow(row); });
}

Json Db::selectOne(const std::string& sql, const Json& params) {
    Statement st = prepare(sql, params);
    int rc = sqlite3_step(st.stmt);
    if (rc == SQLITE_DONE)
        return Json(nullptr);
    if (rc != SQLITE_ROW)
        raise(rc);
    // The map is built before the Statement is destroyed; after the reset the columns could no
    // longer be read.
    return readRow(st.stmt, ColumnNames(st.stmt));
}

// Gives null both for no row and for a NULL in the first column, so a caller cannot tell the two
// apart.
Json Db::scalar(const std::string& sql, const Json& params) {
    Statement st = prepare(sql, params);
    int rc = sqlite3_step(st.stmt);
    if (rc == SQLITE_DONE)
        return Json(nullptr);
    if (rc != SQLITE_ROW)
        raise(rc);
    if (sqlite3_column_count(st.stmt) == 0)
        return Json(nullptr);
    return columnValue(st.stmt, 0);
}

Json Db::find(const std::string& table, const Json& id) {
    // "id = NULL" is never true in SQL, so the query could find nothing.
    if (id.is_null())
        return Json(nullptr);
    // A table name cannot be a bound parameter, so it is quoted into the text. The temporary list
    // lives until this full expression ends, longer than the Statement inside selectOne, as text
    // bound in place requires.
    return selectOne("SELECT * FROM " + quotedSqlName(table) + " WHERE id = ?", Json::array({id}));
}

void Db::finalizeInserts() {
    for (auto& [hash, shape] : inserts_)
        sqlite3_finalize(shape.stmt);
    inserts_.clear();
}

// Column order is part of the shape, because values are bound by position: the same columns in
// another order get their own statement.
sqlite3_stmt* Db::cachedInsert(const std::string& table, const Json& values) {
    const std::uint64_t hash = insertShapeHash(table, values);
    const auto [from, to] = inserts_.equal_range(hash);
    for (auto it = from; it != to; ++it) {
        const InsertShape& shape = it->second;
        // Different names can share a hash, so a match counts only once the table and every column
        // agree.
        if (shape.table != table || shape.columns.size() != values.size())
            continue;
        bool same = true;
        std::size_t i = 0;
        for (auto v = values.begin(); same && v != values.end(); ++v, ++i)
            same = shape.columns[i] == v.key();
        if (same)
            return shape.stmt;
    }
    // For table t and {a: 1, b: 2} this gives INSERT INTO t (a,b) VALUES (?,?), with the names
    // quoted. The map needs at least one column, as SQLite rejects empty parentheses here.
    std::string sql = "INSERT INTO " + quotedSqlName(table) + " (";
    std::string marks;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!marks.empty()) {
            sql += ',';
            marks += ',';
        }
        sql += quotedSqlName(it.key());
        marks += '?';
    }
    sql += ") VALUES (" + marks + ")";
    InsertShape shape{table, {}, nullptr};
    shape.columns.reserve(values.size());
    for (auto it = values.begin(); it != values.end(); ++it)
        shape.columns.push_back(it.key());
    shape.stmt = prepareKept(sql);
    // A shop writes a few dozen kinds of row; a caller inventing column sets cannot grow this.
    if (inserts_.size() >= 128)
        finalizeInserts();
    return inserts_.emplace(hash, std::move(shape))->second.stmt;
}

std::int64_t Db::insert(const std::string& table, const Json& values) {
    Statement st(cachedInsert(table, values));
    // Parameters count from 1 and follow the map's order, the order in which cachedInsert wrote
    // the columns.
    int idx = 1;
    for (auto it = values.begin(); it != values.end(); ++it)
        bindValue(st.stmt, idx++, it.value());
    run(st);
    return sqlite3_last_insert_rowid(handle_);
}

void Db::update(const std::string& table, const Json& id, const Json& values) {
    // An empty SET list is not valid SQL, so there is nothing to run; whether the row exists is
    // not checked.
    if (values.empty())
        return;
    std::string sql = "UPDATE " + quotedSqlName(table) + " SET ";
    bool first = true;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!first)
            sql += ',';
        first = false;
        sql += quotedSqlName(it.key()) + " = ?";
    }
    sql += " WHERE id = ?";
    Statement st(cached(sql));
    int idx = 1;
    for (auto it = values.begin(); it != values.end(); ++it)
        bindValue(st.stmt, idx++, it.value());
    // After the loop idx stands one past the values: {a: 5, b: 6} fills parameters 1 and 2, and id
    // takes 3. An id that matches no row changes nothing and raises no error.
    bindValue(st.stmt, idx, id);
    run(st);
}

void Db::execute(const std::string& sql, const Json& params) {
    Statement st = prepare(sql, params);
    run(st);
}

std::uint32_t Db::dataVersion() {
    // Reading the schema cookie takes the read lock, when the pager looks for other writers.
    execute("PRAGMA schema_version");
    unsigned int version = 0;
    const int rc = sqlite3_file_control(handle_, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    if (rc != SQLITE_OK)
        raise(rc);
    return version;
}

bool Db::inTransaction() const {
    // The autocommit test finds a transaction begun by a plain BEGIN. The depth still counts when
    // SQLite has ended ours after an error while its body is running.
    return transactionDepth_ > 0 || !sqlite3_get_autocommit(handle_);
}

void Db::reading(const std::function<void()>& body) {
    if (inTransaction()) {
        body();
        return;
    }
    // A plain BEGIN takes no lock until the first read. It leaves transactionDepth_ at 0, so body
    // must not call transaction(), whose own BEGIN would fail inside this one.
    execute("BEGIN");
    try {
        body();
    } catch (...) {
        // A read transaction has nothing to undo; ending it cannot lose the reads' error.
        if (!sqlite3_get_autocommit(handle_))
            sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    execute("COMMIT");
}

void Db::rollbackAfterFailure() {
    // Lowered first, so the count is right again even if the ROLLBACK throws. Only the outermost
    // transaction raises it, so it goes from 1 to 0.
    --transactionDepth_;
    // The failed statement may have ended the transaction already (SQLite does so on some
    // errors); a ROLLBACK then has nothing to undo.
    if (sqlite3_get_autocommit(handle_))
        return;
    execute("ROLLBACK");
}

}  // namespace mw
