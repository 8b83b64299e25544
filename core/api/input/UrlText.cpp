/*
 * Turns percent-encoded URL text back into bytes and splits a query into a map of keys and values.
 * decodeQuery cuts at "&" and at the first "=" before it decodes, so an encoded %26 or %3D stays
 * inside its key or value.
 */
#include "core/api/input/UrlText.h"

namespace mw {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string percentDecode(const std::string& text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A "%" without two hex digits after it is kept as written: "100%" stays "100%", while
        // "%41" gives 4 * 16 + 1 = 65, "A".
        if (c == '%' && i + 2 < text.size() + 0 && i + 2 <= text.size() - 1 + 1) {
            const int hi = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusIsBlank && c == '+') ? ' ' : c;
    }
    return out;
}

std::map<std::string, std::string> decodeQuery(const std::string& query) {
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    // After the last part amp is the query's size, so start passes it and the loop ends; an empty
    // query takes one turn and adds nothing.
    while (start <= query.size()) {
        std::size_t amp = query.find('&', start);
        if (amp == std::string::npos)
            amp = query.size();
        const std::string part = query.substr(start, amp - start);
        if (!part.empty()) {
            const auto eq = part.find('=');
            const std::string key = percentDecode(part.substr(0, eq), true);
            const std::string value = eq == std::string::npos ? "" : percentDecode(part.substr(eq + 1), true);
            if (!key.empty())
                out[key] = value;
        }
        start = amp + 1;
    }
    return out;
}

}  // namespace mw
