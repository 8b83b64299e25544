#include "core/values/Json.h"

#include <array>
#include <charconv>
#include <cmath>

namespace mw {

bool wellFormedUtf8(const unsigned char* s, std::size_t n) {
    std::size_t i = 0;
    const auto cont = [&](std::size_t k) { return i + k < n && (s[i + k] & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!cont(1))
                return false;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (!cont(1) || !cont(2))
                return false;
            const unsigned char d = s[i + 1];
            if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F))
                return false;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3))
                return false;
            const unsigned char d = s[i + 1];
            if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F))
                return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

namespace {

// nlohmann's own text of a value: the reference every path below must match byte for byte.
std::string libraryText(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Bytes a text can carry as they are: not a control character, quote, backslash or a byte of a
// multi-byte character (those need the UTF-8 check first).
constexpr auto plainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

void writeString(std::string& out, const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Most texts (keys, numbers, names) need no escape: they are found in one pass and copied
    // whole.
    std::size_t first = 0;
    while (first < n && plainBytes[s[first]])
        ++first;
    if (first == n) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    bool ascii = true;
    for (std::size_t i = first; i < n; ++i)
        ascii &= s[i] < 0x80;
    if (!ascii && !wellFormedUtf8(s + first, n - first)) {
        // Damaged text: the library's replacement rules, kept exactly.
        out += libraryText(Json(text));
        return;
    }
    out += '"';
    std::size_t run = 0;  // start of the bytes not yet written
    for (std::size_t i = first; i < n; ++i) {
        const unsigned char c = s[i];
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text, run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default: {
                static const char* hex = "0123456789abcdef";
                const char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                out.append(escaped, 6);
            }
        }
    }
    out.append(text, run, n - run);
    out += '"';
}

template <class Int>
void writeInteger(std::string& out, Int v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

void writeValue(std::string& out, const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            out += "null";
            return;
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::number_integer:
            writeInteger(out, v.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned:
            writeInteger(out, v.get<std::uint64_t>());
            return;
        case Json::value_t::number_float: {
            const double d = v.get<double>();
            if (!std::isfinite(d)) {
                out += "null";
                return;
            }
            // The library's shortest round-trip form (Grisu2), "2.0" for a whole real.
            char buf[64];
            const char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
            out.append(buf, static_cast<std::size_t>(end - buf));
            return;
        }
        case Json::value_t::string:
            writeString(out, v.get_ref<const std::string&>());
            return;
        case Json::value_t::array: {
            const auto& items = v.get_ref<const Json::array_t&>();
            out += '[';
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0)
                    out += ',';
                writeValue(out, items[i]);
            }
            out += ']';
            return;
        }
        case Json::value_t::object: {
            const auto& fields = v.get_ref<const Json::object_t&>();
            out += '{';
            bool first = true;
            for (const auto& [key, value] : fields) {
                if (!first)
                    out += ',';
                first = false;
                writeString(out, key);
                out += ':';
                writeValue(out, value);
            }
            out += '}';
            return;
        }
        default:
            // Binary and discarded values are rare: the library writes them.
            out += libraryText(v);
            return;
    }
}

}  // namespace

// The library's serializer writes through a virtual output adapter one character at a time and
// runs a UTF-8 decoder over every text; replies of many megabytes spent most of their encoding
// there. This writer gives the same bytes (the tests compare both on random values).
std::string encodeJson(const Json& value) {
    // The text grows as it is written: sizing it first would take a walk of its own over the
    // whole tree, which costs more than the few copies of doubling.
    std::string out;
    writeValue(out, value);
    return out;
}

std::string libraryEncodeJson(const Json& value) {
    return libraryText(value);
}

Json decodeJson(const std::string& text) {
    return Json::parse(text);
}

}  // namespace mw
