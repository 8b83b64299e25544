#pragma once
// The one step every row takes before it leaves the backend: flags as booleans, money and
// quantities as fixed-decimal texts, stored times in output form, JSON texts decoded, secret
// and internal columns dropped.
#include "core/api/casts/ModelCasts.h"
#include "core/values/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Db;
class DbRow;

// A new map with the row's columns in the row's order, hidden columns left out and every other
// column cast by castValue. Columns the table does not know (joins, computed keys) pass as they
// are. A value that is not a map is returned unchanged.
Json castRow(std::string_view table, const Json& row);
// The same, casting the row's own values where they stand: for rows the caller is done with
// (a fresh select), it saves copying every key and value.
Json castRow(std::string_view table, Json&& row);
// castRow of each item of a list, in order; a value that is not a list is returned unchanged.
Json castRows(std::string_view table, const Json& rows);
Json castRows(std::string_view table, Json&& rows);
// castRow decided once for the columns of a statement, for rows built straight from its columns
// (whose names do not repeat): hidden columns are left out, every other value is cast.
class StatementCasts {
  public:
    StatementCasts(std::string_view table, const DbRow& row);
    // The row's map, with room for `room` more keys.
    Json row(const DbRow& row, std::size_t room = 0) const;
    // Whether a column name repeats (a row map keeps its first place and its last value).
    bool repeats() const { return repeats_; }

  private:
    std::vector<std::string> names_;
    std::vector<int> kinds_;
    std::vector<int> places_;
    bool repeats_ = false;
};

// The rows of `sql`, each as castRow(table) gives it, built straight from the statement's
// columns; each row map has room for `room` more keys, so that adding them never moves it.
Json selectCast(Db& db, std::string_view table, const std::string& sql, const Json& params,
                std::size_t room = 0);

// One column's output value. Throws FormatError for a non-number text in a decimal column or a
// date text shorter than ten characters, std::invalid_argument for a non-number in an integer
// column, and nlohmann::json::parse_error for a JSON column whose text does not decode.
Json castValue(const ModelCasts& casts, const std::string& column, const Json& value);

}  // namespace mw
