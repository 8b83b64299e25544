/*
 * Turns JSON values into compact text and back; a deep copy is made by going through that text.
 */
#include "core/db/Json.h"

namespace mw {

std::string encodeJson(const Json& value) {
    // Bytes that are not valid UTF-8 come out as the replacement character; the library's default
    // handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json decodeJson(const std::string& text) { return Json::parse(text); }

Json deepCopyJson(const Json& value) { return decodeJson(encodeJson(value)); }

}  // namespace mw
