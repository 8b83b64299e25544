#include "core/api/casts/CastRow.h"

#include "core/db/Numbers.h"
#include "core/db/Times.h"

#include <stdexcept>

namespace mw {

namespace {

bool isEmpty(const ModelCasts& c) {
    return c.booleans.empty() && c.decimals.empty() && c.timestamps.empty() && c.dates.empty() &&
           c.jsonColumns.empty() && c.hidden.empty() && c.integers.empty();
}

bool flagValue(const Json& v) {
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() == 1.0;
    return v.is_string() && v.get_ref<const std::string&>() == "1";
}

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

Json castObject(const ModelCasts& casts, const Json& row) {
    Json out = Json::object();
    auto& fields = out.get_ref<Json::object_t&>();
    const auto& source = row.get_ref<const Json::object_t&>();
    fields.reserve(source.size());
    for (const auto& [column, value] : source) {
        if (casts.hidden.contains(column))
            continue;
        // The source keys are unique, so appending skips ordered_map's per-key search.
        fields.emplace_back(column, castValue(casts, column, value));
    }
    return out;
}

}  // namespace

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
    return castObject(casts, row);
}

Json castRows(std::string_view table, const Json& rows) {
    if (!rows.is_array())
        return rows;
    const ModelCasts& casts = modelCastsFor(table);
    if (isEmpty(casts))
        return rows;
    Json out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    items.reserve(rows.size());
    for (const auto& row : rows)
        items.push_back(row.is_object() ? castObject(casts, row) : row);
    return out;
}

}  // namespace mw
