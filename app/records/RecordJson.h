#pragma once
// Reading the records that screens share out of JSON maps: a required key that is missing or
// of the wrong type throws std::invalid_argument naming the key, so a whole list fails to load.
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

class RecordJson {
  public:
    static const Json& requireMap(const Json& value, const char* what);
    static std::int64_t requireInt(const Json& map, const char* key);
    static std::string requireText(const Json& map, const char* key);
    static double requireNumber(const Json& map, const char* key);
    // A number, or a text that reads whole as a decimal number (no blanks around it).
    static double requireDecimal(const Json& map, const char* key);
    // Null or missing gives none; any other type than the one asked for throws.
    static std::optional<std::int64_t> optionalInt(const Json& map, const char* key);
    static std::optional<std::string> optionalText(const Json& map, const char* key);
    // A number, or a text that reads whole as a decimal number; none when missing or null.
    static std::optional<double> optionalDecimal(const Json& map, const char* key);
    // The key's text as a form shows it: a text as it stands, any other value as JSON, empty
    // when missing or null. Never throws.
    static std::string looseText(const Json& map, const char* key);
};

}  // namespace mw
