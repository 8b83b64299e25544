/*
 * Turns stored rows into reply rows by the casts listed for their table. Rows already held as JSON
 * are cast by copy or in place, while a select is cast straight from the statement's columns. Both
 * ways look columns up in an index built once from the cast table, which settles a single cast per
 * column. castValue works from the cast sets instead, so its order of tests and the index's order
 * of filling have to stay the same.
 */
#include "core/api/casts/CastRow.h"

#include "core/db/Db.h"
#include "core/db/DbRow.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace mw {

namespace {

// Each set of ModelCasts has to be named here: a table using only a set that is left out would
// have its rows returned uncast.
bool isEmpty(const ModelCasts& c) {
    return c.booleans.empty() && c.decimals.empty() && c.timestamps.empty() && c.dates.empty() &&
           c.jsonColumns.empty() && c.hidden.empty() && c.integers.empty();
}

// Only true, the number 1 and the text "1" count as set; 2, "true" and "01" all give false.
bool flagValue(const Json& v) {
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() == 1.0;
    return v.is_string() && v.get_ref<const std::string&>() == "1";
}

// Keeps the first ten characters and drops any time: "2024-03-05 14:30:00" gives
// "2024-03-05T00:00:00.000000Z". Only the length is checked, not that the characters form a date.
Json dateValue(const Json& v) {
    const std::string text = asText(v);
    if (text.size() < 10)
        throw FormatError("Invalid date: " + text);
    return Json(text.substr(0, 10) + "T00:00:00.000000Z");
}

Json integerValue(const std::string& column, const Json& v) {
    if (!v.is_number())
        throw std::invalid_argument("Column " + column + " does not hold a number");
    return Json(toInt(v));
}

// What castValue does to one column, decided once per table and column rather than by asking
// each cast set in turn for every value.
enum class Cast { none, hidden, boolean, decimal, timestamp, date, json, integer };
struct ColumnCast {
    Cast cast = Cast::none;
    int places = 0;
};

// The is_transparent mark, together with std::equal_to<>, lets the map be searched by a
// string_view without building a std::string for each lookup.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using ColumnCasts = std::unordered_map<std::string, ColumnCast, TextHash, std::equal_to<>>;

// The same order of precedence as castValue, with hidden columns first as castRow drops them.
ColumnCasts columnCastsOf(const ModelCasts& c) {
    ColumnCasts out;
    // try_emplace keeps the first cast given to a column, so the order of the loops below is the
    // precedence: a column listed as both hidden and a timestamp stays hidden.
    const auto put = [&](const std::string& column, ColumnCast cast) { out.try_emplace(column, cast); };
    for (const auto& column : c.hidden)
        put(column, {Cast::hidden});
    for (const auto& column : c.booleans)
        put(column, {Cast::boolean});
    for (const auto& [column, places] : c.decimals)
        put(column, {Cast::decimal, places});
    for (const auto& column : c.timestamps)
        put(column, {Cast::timestamp});
    for (const auto& column : c.dates)
        put(column, {Cast::date});
    for (const auto& column : c.jsonColumns)
        put(column, {Cast::json});
    for (const auto& column : c.integers)
        put(column, {Cast::integer});
    return out;
}

// The index is keyed by the address of the casts, not by their content. Callers must pass the very
// reference modelCastsFor returned; a copy of it would find nothing, and its columns would go out
// uncast and unhidden.
const ColumnCasts& columnCastsFor(const ModelCasts& casts) {
    // Built once for every table: rows are cast by the thousand.
    static const std::unordered_map<const ModelCasts*, ColumnCasts> byTable = [] {
        std::unordered_map<const ModelCasts*, ColumnCasts> index;
        for (const auto& entry : modelCastTable())
            index.emplace(&modelCastsFor(entry.table), columnCastsOf(entry.casts));
        return index;
    }();
    static const ColumnCasts none;
    const auto it = byTable.find(&casts);
    return it == byTable.end() ? none : it->second;
}

// A column without a cast, such as one from a join, gets Cast::none and so passes unchanged.
ColumnCast castOf(const ColumnCasts& casts, std::string_view column) {
    const auto it = casts.find(column);
    return it == casts.end() ? ColumnCast{} : it->second;
}

// castValue for a column whose cast is known; `value` is not null.
Json castKnown(ColumnCast c, const std::string& column, const Json& value) {
    switch (c.cast) {
        case Cast::boolean:
            return Json(flagValue(value));
        case Cast::decimal:
            // The money marker is resolved at each cast, not when the index is built, because the
            // index outlives a request and the money places belong to the current one.
            return decimalText(value, c.places == kMoneyPlacesCast ? moneyPlaces() : c.places);
        case Cast::timestamp:
            return isoTimestamp(value);
        case Cast::date:
            return dateValue(value);
        case Cast::json:
            // Only a text is decoded; a value that is already structured passes as it is.
            return value.is_string() ? decodeJson(value.get_ref<const std::string&>()) : value;
        case Cast::integer:
            return integerValue(column, value);
        // Hidden columns are dropped by the callers, so reaching this case just returns the value.
        case Cast::none:
        case Cast::hidden:
            break;
    }
    return value;
}

// The output text of a stored time or date (what isoTimestamp and dateValue answer for a
// text), built at its final size.
Json storedTimeText(Cast cast, std::string_view stored) {
    constexpr std::string_view midnight = "T00:00:00.000000Z";
    std::string out;
    if (cast == Cast::date) {
        if (stored.size() < 10)
            throw FormatError("Invalid date: " + std::string(stored));
        out.reserve(10 + midnight.size());
        out.append(stored.substr(0, 10)).append(midnight);
        return Json(std::move(out));
    }
    // A text holding a 'T' is taken to be in output form already and is passed on unchanged.
    if (stored.find('T') != std::string_view::npos)
        return Json(std::string(stored));
    constexpr std::string_view fraction = ".000000Z";
    // Room for the longest case: 9 characters for " 00:00:00" and then the fraction, so the
    // appends below do not reallocate.
    out.reserve(stored.size() + 9 + fraction.size());
    out.append(stored);
    // A bare date gets midnight first: "2024-03-05" becomes "2024-03-05 00:00:00", then
    // "2024-03-05T00:00:00.000000Z".
    if (out.size() == 10)
        out += " 00:00:00";
    if (const auto blank = out.find(' '); blank != std::string::npos)
        out[blank] = 'T';
    out.append(fraction);
    return Json(std::move(out));
}

// castKnown on the value where it stands.
void castInPlace(ColumnCast c, const std::string& column, Json& value) {
    // Null stays null whatever the cast; without this test an integer column holding null would
    // throw.
    if (value.is_null() || c.cast == Cast::none)
        return;
    if (value.is_string() && (c.cast == Cast::timestamp || c.cast == Cast::date)) {
        // The view points into the value's own text. This works because the new text is complete
        // before the assignment releases the old one.
        value = storedTimeText(c.cast, value.get_ref<const std::string&>());
        return;
    }
    value = castKnown(c, column, value);
}

Json castObject(const ColumnCasts& casts, const Json& row) {
    Json out = Json::object();
    auto& fields = out.get_ref<Json::object_t&>();
    const auto& source = row.get_ref<const Json::object_t&>();
    fields.reserve(source.size());
    for (const auto& [column, value] : source) {
        const ColumnCast c = castOf(casts, column);
        if (c.cast == Cast::hidden)
            continue;
        // The source keys are unique, so appending skips ordered_map's per-key search.
        fields.emplace_back(column, value.is_null() ? Json(nullptr) : castKnown(c, column, value));
    }
    return out;
}

void castObjectInPlace(const ColumnCasts& casts, Json& row) {
    auto& fields = row.get_ref<Json::object_t&>();
    // Hidden columns are only noted in this pass and erased in a second one, so erasing does not
    // disturb the loop, and a row without them skips the second pass.
    bool hides = false;
    for (auto& [column, value] : fields) {
        const ColumnCast c = castOf(casts, column);
        if (c.cast == Cast::hidden)
            hides = true;
        else
            castInPlace(c, column, value);
    }
    if (!hides)
        return;
    for (auto it = fields.begin(); it != fields.end();) {
        if (castOf(casts, it->first).cast == Cast::hidden)
            it = fields.erase(it);
        else
            ++it;
    }
}

}  // namespace

// Only the names and number of columns are taken from this row, not its values, so the result
// serves each later row of the same statement.
StatementCasts::StatementCasts(std::string_view table, const DbRow& row) {
    const ColumnCasts& byColumn = columnCastsFor(modelCastsFor(table));
    for (int i = 0; i < row.size(); ++i) {
        names_.emplace_back(row.name(i));
        // A name maps to one index, so in the columns id, name, id at least one of the two id
        // positions differs from it and sets the flag.
        repeats_ = repeats_ || row.column(names_.back()) != i;
        const ColumnCast c = castOf(byColumn, names_.back());
        // Kept as an int because the Cast enum is local to this source file and the header cannot
        // name it.
        kinds_.push_back(static_cast<int>(c.cast));
        places_.push_back(c.places);
    }
}

// Casts are matched by position, so the row must come from the statement the object was built for.
// Names are appended without a search for duplicates, which is why repeats() has to be false.
Json StatementCasts::row(const DbRow& row, std::size_t room) const {
    Json out = Json::object();
    auto& fields = out.get_ref<Json::object_t&>();
    fields.reserve(names_.size() + room);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const ColumnCast c{static_cast<Cast>(kinds_[i]), places_[i]};
        if (c.cast == Cast::hidden)
            continue;
        const int column = static_cast<int>(i);
        if ((c.cast == Cast::timestamp || c.cast == Cast::date) && row.isText(column)) {
            // A stored time is written in its output form straight from the column's bytes:
            // one text made at its final size instead of a copy that then grows.
            fields.emplace_back(names_[i], storedTimeText(c.cast, row.text(column)));
            continue;
        }
        Json value = row.value(column);
        castInPlace(c, names_[i], value);
        fields.emplace_back(names_[i], std::move(value));
    }
    return out;
}

Json selectCast(Db& db, std::string_view table, const std::string& sql, const Json& params,
                std::size_t room) {
    Json out = Json::array();
    auto& rows = out.get_ref<Json::array_t&>();
    std::optional<StatementCasts> casts;
    db.eachRow(sql, params, [&](const DbRow& row) {
        // Built at the first row, when the column names are at hand; a select without rows never
        // builds it and answers an empty list.
        if (!casts)
            casts.emplace(table, row);
        if (!casts->repeats())
            rows.push_back(casts->row(row, room));
    });
    // With repeated names the rows were skipped above, since appending would put one key twice in
    // a map. The statement is then run a second time through select, and its rows are cast as
    // temporaries, in place.
    if (casts && casts->repeats())
        return castRows(table, db.select(sql, params, room));
    return out;
}

// The hidden set is not consulted here: a column listed only there comes back unchanged, and
// leaving it out is up to the caller.
Json castValue(const ModelCasts& casts, const std::string& column, const Json& value) {
    if (value.is_null())
        return Json(nullptr);
    if (casts.booleans.contains(column))
        return Json(flagValue(value));
    if (const auto it = casts.decimals.find(column); it != casts.decimals.end()) {
        return decimalText(value, it->second == kMoneyPlacesCast ? moneyPlaces() : it->second);
    }
    if (casts.timestamps.contains(column))
        return isoTimestamp(value);
    if (casts.dates.contains(column))
        return dateValue(value);
    if (casts.jsonColumns.contains(column)) {
        return value.is_string() ? decodeJson(value.get_ref<const std::string&>()) : value;
    }
    if (casts.integers.contains(column))
        return integerValue(column, value);
    return value;
}

Json castRow(std::string_view table, const Json& row) {
    const ModelCasts& casts = modelCastsFor(table);
    if (!row.is_object() || isEmpty(casts))
        return row;
    return castObject(columnCastsFor(casts), row);
}

Json castRow(std::string_view table, Json&& row) {
    const ModelCasts& casts = modelCastsFor(table);
    if (row.is_object() && !isEmpty(casts))
        castObjectInPlace(columnCastsFor(casts), row);
    // Moves the row's storage into the result, so the caller's row must not be relied on for its
    // old content afterwards.
    return std::move(row);
}

Json castRows(std::string_view table, const Json& rows) {
    if (!rows.is_array())
        return rows;
    const ModelCasts& casts = modelCastsFor(table);
    if (isEmpty(casts))
        return rows;
    // The table's casts are looked up once for the whole list, leaving one hash lookup per column
    // in each row.
    const ColumnCasts& columns = columnCastsFor(casts);
    Json out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    items.reserve(rows.size());
    for (const auto& row : rows)
        items.push_back(row.is_object() ? castObject(columns, row) : row);
    return out;
}

Json castRows(std::string_view table, Json&& rows) {
    const ModelCasts& casts = modelCastsFor(table);
    if (rows.is_array() && !isEmpty(casts)) {
        const ColumnCasts& columns = columnCastsFor(casts);
        // Items that are not maps stay in their places untouched, so the list keeps its length and
        // order.
        for (auto& row : rows.get_ref<Json::array_t&>()) {
            if (row.is_object())
                castObjectInPlace(columns, row);
        }
    }
    return std::move(rows);
}

}  // namespace mw
