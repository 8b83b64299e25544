#pragma once
// The value type that crosses the backend: rows, bodies, replies, audit meta.
// ordered_json keeps key order and keeps integers apart from reals.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace mw {

using Json = nlohmann::ordered_json;

// Compact JSON text, no blanks. Invalid UTF-8 in texts is replaced rather than thrown on.
std::string encodeJson(const Json& value);
// The same text as written by nlohmann's own serializer, which encodeJson must always equal.
std::string libraryEncodeJson(const Json& value);
// Parses JSON text; throws nlohmann::json::parse_error on bad text.
Json decodeJson(const std::string& text);
// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF): the texts the library reads and writes unchanged.
bool wellFormedUtf8(const unsigned char* s, std::size_t n);

}  // namespace mw
