/*
 * Runs one SQLite statement forward, handing out the current row's columns without building a row
 * object. The constructor prepares and binds, so a stream that exists is ready to step; next()
 * must return true before a column is read, and each step ends the life of the views and blob
 * pointers taken before it. The destructor finalizes the statement.
 */
#include "backend/catalog/reports/RowStream.h"

#include "core/db/Db.h"

#include <sqlite3.h>

#include <stdexcept>

namespace mw {

namespace {

[[noreturn]] void raise(Db& db, int rc) {
    throw SqliteError(rc, sqlite3_errmsg(db.handle()));
}

}  // namespace

RowStream::RowStream(Db& db, const std::string& sql, const Json& params) : db_(db) {
    const int rc =
        sqlite3_prepare_v2(db.handle(), sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        raise(db, rc);
    // SQLite prepares blank or comment-only text without an error but yields no statement.
    if (!stmt_)
        throw SqliteError(SQLITE_MISUSE, "empty statement");
    try {
        // Fewer values than "?" pass: SQLite reads the unbound ones as NULL.
        if (!params.is_array() || static_cast<int>(params.size()) > sqlite3_bind_parameter_count(stmt_))
            throw SqliteError(SQLITE_RANGE, "too many parameters for statement");
        int at = 0;
        for (const Json& p : params) {
            ++at;
            int bound;
            // Tested before is_number(), which holds for whole numbers too and would bind them as
            // reals.
            if (p.is_number_integer()) {
                bound = sqlite3_bind_int64(stmt_, at, p.get<std::int64_t>());
            } else if (p.is_number()) {
                bound = sqlite3_bind_double(stmt_, at, p.get<double>());
            } else if (p.is_string()) {
                const auto& s = p.get_ref<const std::string&>();
                // SQLITE_TRANSIENT has SQLite copy the text, so params need not outlive the
                // constructor.
                bound = sqlite3_bind_text64(stmt_, at, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            } else if (p.is_null()) {
                bound = sqlite3_bind_null(stmt_, at);
            } else {
                throw std::invalid_argument("a streamed statement binds numbers and texts only");
            }
            if (bound != SQLITE_OK)
                raise(db, bound);
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the statement is released
        // here.
        sqlite3_finalize(stmt_);
        throw;
    }
}

RowStream::~RowStream() {
    sqlite3_finalize(stmt_);
}

bool RowStream::next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    raise(db_, rc);
}

RowStream::Number RowStream::number(int column) const {
    // One call into the statement; the value's own readers take no lock.
    sqlite3_value* v = sqlite3_column_value(stmt_, column);
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        const std::int64_t whole = sqlite3_value_int64(v);
        return Number{true, whole, static_cast<double>(whole)};
    }
    // NULL comes out as 0.0 and the text "12" as 12.0, both with isInteger false.
    return Number{false, 0, sqlite3_value_double(v)};
}

std::int64_t RowStream::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string RowStream::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length is asked for after the text, since fetching it may convert the value and change
    // its size; NULL gives an empty string.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::string_view RowStream::textView(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string_view();
}

std::pair<const unsigned char*, std::size_t> RowStream::blob(int column) const {
    const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
    return {p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

}  // namespace mw
