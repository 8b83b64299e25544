#include "app/records/RecordJson.h"

#include "core/values/NumberText.h"

#include <cmath>
#include <stdexcept>

namespace mw {

namespace {

[[noreturn]] void refuse(const char* key, const char* problem) {
    throw std::invalid_argument(std::string("\"") + key + "\" " + problem);
}

const Json* find(const Json& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

}  // namespace

const Json& RecordJson::requireMap(const Json& value, const char* what) {
    if (!value.is_object())
        refuse(what, "is not a map");
    return value;
}

std::int64_t RecordJson::requireInt(const Json& map, const char* key) {
    const Json* v = find(map, key);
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
    auto number = decimalOf(*v);
    if (!number)
        refuse(key, "must be a number");
    return number;
}

std::optional<double> RecordJson::decimalOf(const Json& value) {
    if (value.is_number()) {
        const double d = value.get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    // Plain decimal notation only: no blanks, no hex, no "inf"/"nan".
    if (text.empty() || text.size() > 64)
        return std::nullopt;
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    double number = 0;
    if (!readDecimal(text, number))
        return std::nullopt;
    return number;
}

std::string RecordJson::looseText(const Json& map, const char* key) {
    if (!map.is_object())
        return {};
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace mw
