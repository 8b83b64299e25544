/*
 * Reads single values out of loosely typed JSON. Lookups go through fieldOf, which turns a missing
 * key or a non-object into null, so calls can be nested without checks. The typed readers then
 * decide whether null is allowed, and a wrong type ends in the exception from damaged.
 */
#include "output/receipt/DocumentValues.h"

#include "core/api/input/ValueText.h"
#include "core/values/Times.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace mw::docvalues {

namespace {

const Json& nullJson() {
    // Static, because fieldOf returns it by reference.
    static const Json null;
    return null;
}

[[noreturn]] void damaged(const char* key, const char* what) {
    throw std::runtime_error(std::string("The document data is damaged: \"") + key + "\" is not " + what +
                             ".");
}

}  // namespace

// The result refers into map and is valid only as long as map is.
const Json& fieldOf(const Json& map, const char* key) {
    if (!map.is_object())
        return nullJson();
    const auto it = map.find(key);
    return it == map.end() ? nullJson() : *it;
}

QString printedText(const Json& value) {
    return QString::fromStdString(valueText(value));
}

QString trimmedText(const Json& value) {
    return printedText(value).trimmed();
}

double numberOf(const Json& map, const char* key) {
    const Json& v = fieldOf(map, key);
    if (!v.is_number())
        damaged(key, "a number");
    return v.get<double>();
}

std::optional<double> optionalNumberOf(const Json& map, const char* key) {
    // Only null counts as nothing: a text such as "5" goes on to numberOf and throws.
    if (fieldOf(map, key).is_null())
        return std::nullopt;
    return numberOf(map, key);
}

const Json& listOf(const Json& map, const char* key) {
    static const Json empty = Json::array();
    const Json& v = fieldOf(map, key);
    if (v.is_null())
        return empty;
    if (!v.is_array())
        damaged(key, "a list");
    return v;
}

std::optional<QDateTime> localDateTimeOf(const Json& value) {
    // Unreadable dates give nothing instead of throwing.
    if (!value.is_string())
        return std::nullopt;
    const auto t = parseDateOrNull(value.get<std::string>());
    if (!t)
        return std::nullopt;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t->time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
}

}  // namespace mw::docvalues
