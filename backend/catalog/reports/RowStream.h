#pragma once
// One statement stepped row by row, its columns read in place. For the reports that read
// hundreds of thousands of sale lines and keep only their sums: Db::select would build a row
// map for each of them first.
#include "core/values/Json.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3_stmt;

namespace mw {

class Db;

class RowStream {
  public:
    // params: whole numbers, reals, texts or null, bound to the "?" in order. Raises
    // SqliteError as Db does.
    RowStream(Db& db, const std::string& sql, const Json& params);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // Steps to the next row; false when there is none left.
    bool next();
    // A number column read once: whole numbers stay whole, anything else is read as a real.
    struct Number {
        bool isInteger;
        std::int64_t whole;
        double real;
    };
    Number number(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    // A text column's bytes in place, valid until the next step.
    std::string_view textView(int column) const;
    // A blob column's bytes, valid until the next step; null and 0 for an empty one.
    std::pair<const unsigned char*, std::size_t> blob(int column) const;

  private:
    Db& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace mw
