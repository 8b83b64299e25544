#pragma once
// One row of a statement that Db::eachRow is stepping, read where it stands: for long replies
// built straight from their columns, without a row map for each row first.
#include "core/values/Json.h"

#include <cstdint>
#include <string_view>

struct sqlite3_stmt;

namespace mw {

class DbRow {
  public:
    explicit DbRow(sqlite3_stmt* stmt) : stmt_(stmt) {}

    int size() const;
    const char* name(int column) const;
    // The place of the column called `name`, or -1. A repeated name gives its last place, whose
    // value is the one a row map holds.
    int column(std::string_view name) const;
    // The column's value as Db::select gives it.
    Json value(int column) const;
    bool isNull(int column) const;
    bool isText(int column) const;
    // The column's bytes read as text, valid until the next row; empty for null.
    std::string_view text(int column) const;

  private:
    sqlite3_stmt* stmt_;
};

}  // namespace mw
