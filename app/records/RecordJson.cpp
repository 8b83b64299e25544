/*
 * Checks a key's JSON type before converting, so a wrong value throws with the key's name rather
 * than being coerced. The require calls refuse a missing key or null, the optional ones turn both
 * into none, and looseText takes what it finds. The two decimal readers share recordDecimal, which
 * also accepts numbers written as text; requireNumber and the integer readers do not.
 */
#include "app/records/RecordJson.h"

#include "core/values/NumberText.h"
#include "core/values/Numbers.h"

#include <stdexcept>

namespace mw {

namespace {

[[noreturn]] void refuse(const char* key, const char* problem) {
    throw std::invalid_argument(std::string("\"") + key + "\" " + problem);
}

// The pointer leads into the map, so it holds only while the map lives unchanged. A value that is
// not a map has no keys and comes back as missing.
const Json* find(const Json& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

// A record's number as a reply gives it, but a text padded with blanks is refused: a record
// holds its numbers as the server wrote them.
std::optional<double> recordDecimal(const Json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Trimming is used only as a test: "12.5" goes on to replyNumber, " 12.5" is refused here.
        if (trimBlanks(text).size() != text.size())
            return std::nullopt;
    }
    return replyNumber(value);
}

}  // namespace

const Json& RecordJson::requireMap(const Json& value, const char* what) {
    if (!value.is_object())
        refuse(what, "is not a map");
    return value;
}

std::int64_t RecordJson::requireInt(const Json& map, const char* key) {
    const Json* v = find(map, key);
    // A whole number written with a fraction, such as 5.0, is a float to the JSON parser and is
    // refused; null fails the same test.
    if (!v || !v->is_number_integer())
        refuse(key, "must be an integer");
    return v->get<std::int64_t>();
}

std::string RecordJson::requireText(const Json& map, const char* key) {
    const Json* v = find(map, key);
    if (!v || !v->is_string())
        refuse(key, "must be a text");
    return v->get<std::string>();
}

double RecordJson::requireNumber(const Json& map, const char* key) {
    const Json* v = find(map, key);
    if (!v || !v->is_number())
        refuse(key, "must be a number");
    return v->get<double>();
}

std::optional<std::int64_t> RecordJson::optionalInt(const Json& map, const char* key) {
    const Json* v = find(map, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_number_integer())
        refuse(key, "must be an integer");
    return v->get<std::int64_t>();
}

std::optional<std::string> RecordJson::optionalText(const Json& map, const char* key) {
    const Json* v = find(map, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string())
        refuse(key, "must be a text");
    return v->get<std::string>();
}

std::optional<double> RecordJson::optionalDecimal(const Json& map, const char* key) {
    const Json* v = find(map, key);
    if (!v || v->is_null())
        return std::nullopt;
    auto number = recordDecimal(*v);
    if (!number)
        refuse(key, "must be a number");
    return number;
}

double RecordJson::requireDecimal(const Json& map, const char* key) {
    const Json* v = find(map, key);
    const std::optional<double> number = v ? recordDecimal(*v) : std::nullopt;
    if (!number)
        refuse(key, "must be a number");
    return *number;
}

std::string RecordJson::looseText(const Json& map, const char* key) {
    if (!map.is_object())
        return {};
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return {};
    // A number 5 gives 5 and true gives true, while a text skips dump, which would put quotes
    // around it.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace mw
