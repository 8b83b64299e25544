/*
 * Reads the columns of a statement's current row directly from SQLite. The object holds only the
 * statement, so each step moves it to the next row without a new object. value returns copies that
 * outlast the row, while text returns a view into SQLite's memory.
 */
#include "core/db/DbRow.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace mw {

int DbRow::size() const {
    return sqlite3_column_count(stmt_);
}

const char* DbRow::name(int column) const {
    return sqlite3_column_name(stmt_, column);
}

int DbRow::column(std::string_view name) const {
    for (int i = size() - 1; i >= 0; --i) {
        if (name == sqlite3_column_name(stmt_, i))
            return i;
    }
    return -1;
}

Json DbRow::value(int i) const {
    sqlite3_stmt* stmt = stmt_;
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return Json(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return Json(sqlite3_column_double(stmt, i));
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            // The text is fetched before its size, as SQLite advises. Using the size keeps any NUL
            // inside the text.
            return Json(std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))));
        }
        case SQLITE_BLOB: {
            const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, i));
            const auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
            // For an empty blob SQLite returns a null pointer and size 0, which makes an empty
            // range.
            return Json::binary(std::vector<std::uint8_t>(p, p + n));
        }
        default:
            return Json(nullptr);
    }
}

bool DbRow::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool DbRow::isText(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_TEXT;
}

std::string_view DbRow::text(int column) const {
    // A number is converted, so 42 reads as "42". Call isNull or isText first, since the column's
    // type is undefined after a conversion.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string_view();
}

}  // namespace mw
