/*
 * Prepares and bounds JSON input: one function trims each text value and turns blank ones into
 * null, the other refuses a body that is too deep, too long or too large. The two do not call each
 * other. Both walk nested containers with a work list instead of recursion, so deep nesting in the
 * input does not use up the call stack here.
 */
#include "core/api/input/Input.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace mw {

namespace {

// Length of the UTF-8 white-space character at s[i], or 0.
std::size_t spaceAt(const std::string& s, std::size_t i) {
    // The cast matters where char is signed: a byte such as 0xC2 would be negative there and match
    // none of the tests below.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    // Positions past the end read as 0, so a sequence cut off by the end of the text does not
    // match.
    auto at = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
    if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0))
        return 2;
    if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80)
        return 3;  // U+1680
    if (c == 0xE2 && at(1) == 0x80) {
        const auto d = at(2);
        if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF)
            return 3;  // U+2000-200A, 2028, 2029, 202F
    }
    if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F)
        return 3;  // U+205F
    if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80)
        return 3;  // U+3000
    return 0;
}

// Length of the white-space character that ends at s[end-1], or 0.
std::size_t spaceBefore(const std::string& s, std::size_t begin, std::size_t end) {
    // Tries each length backwards and accepts it only if a space of exactly that length starts
    // there. For U+3000 (E3 80 80), lengths 1 and 2 land on a continuation byte and give 0, and
    // length 3 matches. The bound on begin keeps the search out of the part already trimmed.
    for (std::size_t len = 1; len <= 3 && len <= end - begin; ++len) {
        if (spaceAt(s, end - len) == len)
            return len;
    }
    return 0;
}

// U+00A0, U+2007 or U+202F at s[i]: spaces that are meant, as a thousands separator is.
std::size_t noBreakSpaceAt(const std::string& s, std::size_t i) {
    // compare clips the range at the end of the text, so a shortened sequence is simply unequal.
    if (s.compare(i, 2, "\xC2\xA0") == 0)
        return 2;
    if (s.compare(i, 3, "\xE2\x80\xAF") == 0 || s.compare(i, 3, "\xE2\x80\x87") == 0)
        return 3;
    return 0;
}

bool onlyNoBreakSpaces(const std::string& s) {
    // An empty text is not a separator; answering false lets normalizeText turn it into null.
    if (s.empty())
        return false;
    for (std::size_t i = 0; i < s.size();) {
        const auto n = noBreakSpaceAt(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

Json normalizeText(const std::string& s) {
    // A text of nothing but no-break spaces is a chosen separator ("1 234"), not a blank field.
    if (onlyNoBreakSpaces(s))
        return Json(s);
    // b and e close in on the text from both sides: for two spaces, "AB" and one space, b stops at
    // 2 and e at 4, giving "AB". Spaces inside the text are kept.
    std::size_t b = 0, e = s.size();
    while (b < e) {
        const auto n = spaceAt(s, b);
        if (n == 0)
            break;
        b += n;
    }
    while (e > b) {
        const auto n = spaceBefore(s, b, e);
        if (n == 0)
            break;
        e -= n;
    }
    // Reached when the text is empty or the first loop has consumed all of it as white space.
    if (b >= e)
        return Json(nullptr);
    return Json(s.substr(b, e - b));
}

}  // namespace

Json normalizeInput(const Json& value) {
    if (value.is_string())
        return normalizeText(value.get_ref<const std::string&>());
    if (!value.is_array() && !value.is_object())
        return value;
    Json root = value.is_array() ? Json::array() : Json::object();
    // Work list of (source, destination) containers.
    std::vector<std::pair<const Json*, Json*>> work{{&value, &root}};
    while (!work.empty()) {
        // The pair is copied out, not referenced, because pop_back destroys the item.
        auto [src, dst] = work.back();
        work.pop_back();
        // Fill this container completely before descending: adding to it later would move
        // its items and invalidate the pointers kept in the work list.
        std::vector<std::size_t> nested;
        std::size_t index = 0;
        // Only values are normalized; the keys of a map are copied as they are.
        for (auto it = src->begin(); it != src->end(); ++it, ++index) {
            const Json& item = it.value();
            Json copy;
            if (item.is_string()) {
                copy = normalizeText(item.get_ref<const std::string&>());
            } else if (item.is_array()) {
                // An empty container holds the place for now and is filled when its own turn on
                // the work list comes.
                copy = Json::array();
                nested.push_back(index);
            } else if (item.is_object()) {
                copy = Json::object();
                nested.push_back(index);
            } else {
                copy = item;
            }
            if (dst->is_array()) {
                dst->push_back(std::move(copy));
            } else {
                (*dst)[it.key()] = std::move(copy);
            }
        }
        // Source and destination are matched by position, which works because items were added in
        // source order and Json keeps the order of its keys.
        for (std::size_t i : nested) {
            auto srcIt = std::next(src->begin(), static_cast<std::ptrdiff_t>(i));
            auto dstIt = std::next(dst->begin(), static_cast<std::ptrdiff_t>(i));
            work.emplace_back(&srcIt.value(), &dstIt.value());
        }
    }
    return root;
}

// Answers the first limit found broken, or nothing when the body passes. A body that is neither a
// list nor a map has nothing to walk and passes. The container added last is looked at first, so
// of two oversized siblings the later one is reported.
std::optional<BodyRefusal> refusedBody(const Json& body) {
    struct Container {
        const Json* value;
        std::size_t depth;
        std::string path;  // dotted, list items by index; empty for the body itself
    };
    const auto tooMany = [](const std::string& path, std::size_t bound, const char* what) {
        // Only a top-level name has its underscores replaced: "sale_lines" reads "sale lines",
        // while "items.0.tax_ids" stays as it is. The error map is keyed by the unchanged path in
        // both cases.
        std::string name = path;
        // A key of the body is named as the validation messages name it.
        if (name.find('.') == std::string::npos)
            std::replace(name.begin(), name.end(), '_', ' ');
        const std::string message =
            "The " + name + " field must not have more than " + std::to_string(bound) + " " + what + ".";
        return BodyRefusal{422, message, Json{{path, Json::array({message})}}};
    };
    std::size_t values = 0;
    std::vector<Container> work;
    if (body.is_array() || body.is_object())
        work.push_back(Container{&body, 1, std::string()});
    while (!work.empty()) {
        const Container c = std::move(work.back());
        work.pop_back();
        // The body itself counts as depth 1, and a container exactly at the limit is still
        // accepted.
        if (c.depth > kMaxBodyDepth)
            return BodyRefusal{400, "The request body is nested too deeply.", Json()};
        const std::size_t size = c.value->size();
        if (c.value->is_array() && size > kMaxBodyListItems)
            return tooMany(c.path, kMaxBodyListItems, "items");
        if (c.value->is_object() && size > kMaxBodyKeys) {
            if (c.path.empty()) {
                return BodyRefusal{
                    422,
                    "The request body must not have more than " + std::to_string(kMaxBodyKeys) + " keys.",
                    Json()};
            }
            return tooMany(c.path, kMaxBodyKeys, "keys");
        }
        // Each container adds its direct items, nested containers included: {"a": [1, 2]} counts 1
        // and then 2, so 3. Checking before the children are added also keeps the work list within
        // the same limit.
        values += size;
        if (values > kMaxBodyValues) {
            return BodyRefusal{
                422,
                "The request body must not hold more than " + std::to_string(kMaxBodyValues) + " values.",
                Json()};
        }
        std::size_t index = 0;
        for (auto it = c.value->begin(); it != c.value->end(); ++it, ++index) {
            if (!it->is_array() && !it->is_object())
                continue;
            // Builds the dotted path for messages: a list under "tags" in the first item of
            // "items" becomes "items.0.tags".
            const std::string key = c.value->is_array() ? std::to_string(index) : it.key();
            work.push_back(Container{&*it, c.depth + 1, c.path.empty() ? key : c.path + "." + key});
        }
    }
    return std::nullopt;
}

}  // namespace mw
