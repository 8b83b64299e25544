/*
 * Builds a Json value straight from the library's parse events, dropping or refusing what goes
 * past the bounds while the text is still being read. Scalar events go to add; the start of a list
 * or map goes through open, which places it with add and then pushes it on open_, and its end goes
 * to close. Dropped containers are only counted in skipping_, so starts and ends still pair up
 * without anything being built.
 */
#include "tools/BoundedJsonReader.h"

#include "core/api/input/Input.h"

namespace mw {

BoundedJsonReader::Result BoundedJsonReader::read(const std::string& text) {
    BoundedJsonReader reader;
    const bool read = Json::sax_parse(text, &reader);
    // Any handler returning false makes sax_parse return false too, and so does text after the
    // first value. The value may then be partly built, so valid must be checked first.
    reader.result_.valid = read && !reader.result_.tooDeep;
    return std::move(reader.result_);
}

Json* BoundedJsonReader::add(Json&& value) {
    if (skipping_ > 0)
        return nullptr;
    // Nothing is open only for the outermost value, which is not counted in values_.
    if (open_.empty()) {
        result_.value = std::move(value);
        return &result_.value;
    }
    Open& top = open_.back();
    const std::size_t bound = top.container->is_array() ? kMaxBodyListItems : kMaxBodyKeys;
    // Values are counted over the whole line, the entries of its own map (at most one more than
    // a map may hold) among them: whatever the cut leaves, the body still holds too many.
    if (top.items > bound || values_ > kMaxBodyValues + kMaxBodyKeys + 1) {
        result_.cut = true;
        return nullptr;
    }
    ++top.items;
    ++values_;
    if (top.container->is_array()) {
        top.container->push_back(std::move(value));
        return &top.container->back();
    }
    // A repeated key overwrites the earlier value but still counts as another item.
    Json& placed = (*top.container)[key_];
    placed = std::move(value);
    return &placed;
}

bool BoundedJsonReader::open(Json&& container) {
    if (skipping_ > 0) {
        ++skipping_;
        return true;
    }
    // The line's own map holds the body, one level above it.
    if (open_.size() > kMaxBodyDepth) {
        result_.tooDeep = true;
        return false;
    }
    Json* placed = add(std::move(container));
    if (!placed) {
        // For a dropped [[1], 2] the count goes 1, 2, 1, 0, and storing resumes after the last
        // end.
        skipping_ = 1;
        return true;
    }
    // The pointer stays good because only the innermost container grows: appending may move its
    // earlier items, but those are closed by then.
    open_.push_back(Open{placed});
    return true;
}

bool BoundedJsonReader::close() {
    if (skipping_ > 0)
        --skipping_;
    else
        open_.pop_back();
    return true;
}

bool BoundedJsonReader::null() {
    add(Json(nullptr));
    return true;
}

bool BoundedJsonReader::boolean(bool value) {
    add(Json(value));
    return true;
}

bool BoundedJsonReader::number_integer(Json::number_integer_t value) {
    add(Json(value));
    return true;
}

bool BoundedJsonReader::number_unsigned(Json::number_unsigned_t value) {
    add(Json(value));
    return true;
}

bool BoundedJsonReader::number_float(Json::number_float_t value, const std::string&) {
    add(Json(value));
    return true;
}

bool BoundedJsonReader::string(std::string& value) {
    add(Json(std::move(value)));
    return true;
}

bool BoundedJsonReader::binary(Json::binary_t& value) {
    add(Json(std::move(value)));
    return true;
}

bool BoundedJsonReader::start_object(std::size_t) {
    return open(Json::object());
}

bool BoundedJsonReader::key(std::string& value) {
    key_ = std::move(value);
    return true;
}

bool BoundedJsonReader::end_object() {
    return close();
}

bool BoundedJsonReader::start_array(std::size_t) {
    return open(Json::array());
}

bool BoundedJsonReader::end_array() {
    return close();
}

bool BoundedJsonReader::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
}

}  // namespace mw
