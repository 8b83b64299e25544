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
// castRow decided once for the columns of a statement, for rows built straight from its columns:
// `hidden(i)` columns are left out, every other value is cast where it stands by `cast(i, v)`.
class StatementCasts {
  public:
    StatementCasts(std::string_view table, std::vector<std::string> columns);
    bool hidden(std::size_t column) const;
    void cast(std::size_t column, Json& value) const;
    const std::string& name(std::size_t column) const { return names_[column]; }
    std::size_t size() const { return names_.size(); }

  private:
    std::vector<std::string> names_;
    std::vector<int> kinds_;
    std::vector<int> places_;
};

// One column's output value. Throws FormatError for a non-number text in a decimal column or a
// date text shorter than ten characters, std::invalid_argument for a non-number in an integer
// column, and nlohmann::json::parse_error for a JSON column whose text does not decode.
Json castValue(const ModelCasts& casts, const std::string& column, const Json& value);

}  // namespace mw
