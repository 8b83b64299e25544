/*
 * Gives body values as text, counts characters and raises ASCII letters, each function working on
 * its argument alone.
 */
#include "core/api/input/ValueText.h"

#include "core/values/Numbers.h"

namespace mw {

std::string valueText(const Json& v) {
    if (v.is_null())
        return std::string();
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_boolean())
        return v.get<bool>() ? "true" : "false";
    return asText(v);
}

std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (const unsigned char c : text) {
        // Skips continuation bytes (10xxxxxx), so a four-byte emoji counts 1 here.
        if ((c & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

std::string upperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

}  // namespace mw
