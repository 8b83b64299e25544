/*
 * Checks a JSON input against rules and returns the checked part of it, or throws HttpAbort 422
 * with the messages. runValidation turns each rule into a list of items and its key into path
 * segments; expandRuleKey walks the input along them and yields targets, and checkRules judges one
 * target at a time, passing its messages to the AddError callback. The items run in their written
 * order, then checkNumberBound adds a general limit. A failing value does not stop the walk, so
 * one reply covers all fields, but a malformed rule throws FormatError at once. PatternCache keeps
 * compiled patterns between calls.
 */
#include "core/api/input/Validation.h"

#include "core/api/HttpAbort.h"
#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace mw {

namespace {

// ---- patterns ---------------------------------------------------------------------------

// Rule patterns are written by the program, so the cache stays small; each is compiled once.
// A match that runs into the limits (a pattern that backtracks without end, or a subject
// that is not valid UTF-8) counts as no match, which fails the rule instead of hanging.
class PatternCache {
  public:
    static PatternCache& instance() {
        static PatternCache cache;
        return cache;
    }

    // Searches anywhere in the subject, so a rule that means the whole text must carry its own ^
    // and $. Each call makes its own match data, since that block is written during a match, while
    // the compiled pattern is only read and can serve several threads at once. PCRE2 reports
    // errors as negative results, so "rc >= 0" folds no match and a limit that was hit into the
    // same answer.
    bool contains(const std::string& pattern, const std::string& subject) {
        const std::shared_ptr<pcre2_code> code = compiled(pattern);
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(code.get(), nullptr), &pcre2_match_data_free);
        if (!data)
            return false;
        const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                                   0, 0, data.get(), context_.get());
        return rc >= 0;
    }

  private:
    PatternCache() : context_(pcre2_match_context_create(nullptr), &pcre2_match_context_free) {
        if (context_) {
            pcre2_set_match_limit(context_.get(), 1'000'000);
            pcre2_set_depth_limit(context_.get(), 10'000);
            pcre2_set_heap_limit(context_.get(), 20'000);  // KiB
        }
    }

    std::shared_ptr<pcre2_code> compiled(const std::string& pattern) {
        // The lock covers the lookup, the compilation and the insertion, so two threads asking for
        // a new pattern compile it once. It is released before the match runs, and the shared_ptr
        // keeps the code alive meanwhile. A pattern that fails to compile is not stored, so it
        // throws on every use.
        std::lock_guard lock(mutex_);
        if (auto it = codes_.find(pattern); it != codes_.end())
            return it->second;
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                         PCRE2_UTF, &error, &offset, nullptr);
        if (!code)
            throw FormatError("Invalid rule pattern: " + pattern);
        std::shared_ptr<pcre2_code> shared(code, &pcre2_code_free);
        codes_.emplace(pattern, shared);
        return shared;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<pcre2_code>> codes_;
    std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context_;
};

// The same language as ^[^@\s]+@[^@\s]+\.[^@\s]+$, written so that a long text cannot make it
// backtrack quadratically: the look-ahead settles that the rest holds no "@" or blank before
// the domain part searches for its dot.
constexpr const char* kEmailPattern = R"(^[^@\s]++@(?=[^@\s]++$)[^@\s]+\.[^@\s]+$)";

// ---- value readers ----------------------------------------------------------------------

// A finite number, or a text that reads as one. NaN, infinities and "1e999" are not numbers.
bool readNumber(const Json& v, double& out) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d))
            return false;
        out = d;
        return true;
    }
    if (v.is_string())
        return parseDoubleText(v.get_ref<const std::string&>(), out);
    return false;
}

// Accepts 5, 5.0 and a text that parseIntText can read, but not 5.5. Size is not judged here:
// 1e300 counts as whole, and its size is left to checkNumberBound, which the "integer" rule
// switches on through numberMode.
bool isWholeNumber(const Json& v) {
    if (v.is_number_integer())
        return true;
    if (v.is_number_float()) {
        const double d = v.get<double>();
        return std::isfinite(d) && std::trunc(d) == d;
    }
    std::int64_t ignored = 0;
    return v.is_string() && parseIntText(v.get_ref<const std::string&>(), ignored);
}

bool isBooleanValue(const Json& v) {
    if (v.is_boolean())
        return true;
    if (v.is_number()) {
        const double d = v.get<double>();
        return d == 0.0 || d == 1.0;
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        return s == "0" || s == "1" || s == "true" || s == "false";
    }
    return false;
}

// Length as the client's text fields count it: UTF-16 code units.
std::size_t utf16Length(const std::string& s) {
    std::size_t n = 0;
    for (const unsigned char c : s) {
        // Bytes of the form 10xxxxxx continue a character and add nothing. A lead byte from 0xF0
        // up starts a four-byte character, which takes a surrogate pair in UTF-16: "é" (C3 A9)
        // counts 1, an emoji starting with F0 counts 2.
        if ((c & 0xC0) != 0x80)
            n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

bool allDigits(const std::string& s) {
    if (s.empty())
        return false;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::vector<std::string> splitText(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Whether `option` is one of the comma-separated `options`, read in place: a list of ten
// thousand items checked against the permission catalogue would otherwise split it each time.
bool listsOption(std::string_view options, std::string_view option) {
    for (std::size_t start = 0;;) {
        const std::size_t comma = options.find(',', start);
        // Whole items are compared, never parts: for options "a,bc" the option "b" meets "a", then
        // "bc", and is not listed. An empty option is listed only where an item is empty, as in
        // "a,,b" or an empty list.
        if (options.substr(start, comma == std::string_view::npos ? comma : comma - start) == option)
            return true;
        if (comma == std::string_view::npos)
            return false;
        start = comma + 1;
    }
}

// Whether the attribute at `path` names a record: "id", "..._id", or an item of "..._ids".
bool namesRecord(const std::string& path) {
    const auto endsWith = [](const std::string& s, const char* tail) {
        const std::size_t n = std::char_traits<char>::length(tail);
        return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
    };
    const std::size_t dot = path.rfind('.');
    const std::string last = dot == std::string::npos ? path : path.substr(dot + 1);
    if (last == "id" || endsWith(last, "_id"))
        return true;
    // A number as the last segment is a list index, so the parent's name decides: "tag_ids.3" and
    // "order.ids.0" name records, "lines.0" does not. Testing for ".ids" with its dot keeps a name
    // such as "bids" from matching.
    if (dot == std::string::npos || !allDigits(last))
        return false;
    const std::string parent = path.substr(0, dot);
    return endsWith(parent, "_ids") || parent == "ids" || endsWith(parent, ".ids");
}

// ---- rule parameters --------------------------------------------------------------------

double numberParam(const std::string& rule, const std::string& arg) {
    double x = 0;
    if (!parseDoubleText(arg, x))
        throw FormatError("Rule " + rule + " needs a number, not \"" + arg + "\"");
    return x;
}

std::int64_t wholeParam(const std::string& rule, const std::string& arg) {
    std::int64_t n = 0;
    if (!parseIntText(arg, n))
        throw FormatError("Rule " + rule + " needs a whole number, not \"" + arg + "\"");
    return n;
}

const Json& nullJson() {
    static const Json null;
    return null;
}

std::string joinPath(const std::string& prefix, const std::string& segment) {
    return prefix.empty() ? segment : prefix + "." + segment;
}

// `value` nullptr stands for null (nothing there).
void expandInto(const Json* value, std::span<const std::string> segments, const std::string& prefix,
                std::vector<RuleTarget>& out) {
    // Takes one segment per call, so the recursion goes as deep as the rule key is long, however
    // deep the input nests. front() needs at least one segment, which expandRuleKey checks first.
    // For "lines.*.quantity" and a list of two lines the calls go through "lines", then "lines.0"
    // and "lines.1", and push "lines.0.quantity" and "lines.1.quantity".
    const std::string& segment = segments.front();
    const auto rest = segments.subspan(1);
    if (segment == "*") {
        // Anything but a list gives no targets here, so a "*" rule says nothing about a missing or
        // mistyped list; the list needs a rule under its own key.
        if (!value || !value->is_array())
            return;
        for (std::size_t j = 0; j < value->size(); ++j) {
            const Json& item = (*value)[j];
            std::string path = joinPath(prefix, std::to_string(j));
            if (rest.empty()) {
                out.push_back(RuleTarget{std::move(path), true, &item});
            } else {
                expandInto(&item, rest, path, out);
            }
        }
        return;
    }
    std::string path = joinPath(prefix, segment);
    const Json* found = nullptr;
    bool present = false;
    if (value && value->is_object()) {
        if (auto it = value->find(segment); it != value->end()) {
            present = true;
            found = &*it;
        }
    }
    if (rest.empty()) {
        out.push_back(RuleTarget{std::move(path), present, found});
        return;
    }
    // A missing or null parent still yields a target for a named child: with no "address", the key
    // "address.city" gives an absent target, so "required" on it fails. Before a "*" there are no
    // items to name, so nothing is added.
    if (!found || found->is_null()) {
        if (rest.front() == "*")
            return;
        expandInto(nullptr, rest, path, out);
        return;
    }
    expandInto(found, rest, path, out);
}

// Brings the three forms of a rule to one list. Only the text form is split at "|", so a regex
// that holds a "|" has to come as an item of a RuleList; empty parts, as in "a||b", are dropped.
RuleList ruleListOf(const Rule& rule) {
    if (const auto* text = std::get_if<std::string>(&rule)) {
        RuleList list;
        for (auto& part : splitText(*text, '|')) {
            if (!part.empty())
                list.emplace_back(std::move(part));
        }
        return list;
    }
    if (const auto* list = std::get_if<RuleList>(&rule))
        return *list;
    return RuleList{std::get<RuleFunction>(rule)};
}

}  // namespace

const Json& RuleTarget::value() const {
    return found ? *found : nullJson();
}

std::vector<RuleTarget> expandRuleKey(const Json& value, std::span<const std::string> segments,
                                      const std::string& prefix) {
    std::vector<RuleTarget> out;
    if (!segments.empty())
        expandInto(&value, segments, prefix, out);
    return out;
}

std::string ruleValueText(const Json& value) {
    double d = 0;
    bool number = false;
    if (value.is_number_float()) {
        d = value.get<double>();
        number = std::isfinite(d);
    } else if (value.is_string()) {
        number = parseDoubleText(value.get_ref<const std::string&>(), d);
    }
    // The comparison with trunc holds for whole numbers only. -0.0 passes it and equals 0, so the
    // early return drops its sign. 5.5, a text that is no number and JSON integers go on to
    // asText.
    if (number && std::trunc(d) == d) {
        if (d == 0)
            return "0";  // never "-0"
        return fixedText(d, 0);
    }
    return asText(value);
}

bool booleanInput(const Json& v) {
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() == 1.0;
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        return s == "1" || s == "true";
    }
    return false;
}

namespace {

bool hasRule(const RuleList& rules, const char* text) {
    for (const auto& item : rules) {
        if (const auto* t = std::get_if<std::string>(&item); t && *t == text)
            return true;
    }
    return false;
}

// The messages of one field: its key and the name its messages call it by.
struct FieldErrors {
    const std::string& path;
    const std::string& name;
    const AddError& addError;
    void fail(const std::string& message) const { addError(path, message); }
    void field(const std::string& rest) const { fail("The " + name + " field " + rest); }
};

// One rule written as text ("min:3", "in:a,b") checked against a present value.
void checkTextRule(const std::string& text, const Json& value, bool listMode, bool numberMode,
                   const FieldErrors& errors) {
    const std::size_t colon = text.find(':');
    const std::string rule = text.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    double number = 0;

    if (rule == "string") {
        if (!value.is_string())
            errors.field("must be a string.");
    } else if (rule == "no_control") {
        // A one-line text (a name, a code, a reason) holds no control character but the tab:
        // a NUL cuts it short in C strings, and a line break or escape garbles every list,
        // receipt and printer that shows it.
        if (value.is_string()) {
            const auto& s = value.get_ref<const std::string&>();
            if (std::any_of(s.begin(), s.end(), [](char c) {
                    const auto b = static_cast<unsigned char>(c);
                    return (b < 0x20 && b != '\t') || b == 0x7f;
                }))
                errors.field("must not contain control characters.");
        }
    } else if (rule == "integer") {
        if (!isWholeNumber(value))
            errors.field("must be an integer.");
    } else if (rule == "numeric") {
        if (!readNumber(value, number))
            errors.field("must be a number.");
    } else if (rule == "boolean") {
        if (!isBooleanValue(value))
            errors.field("must be true or false.");
    } else if (rule == "array") {
        if (!value.is_array())
            errors.field("must be an array.");
    } else if (rule == "date") {
        if (!parseDateOrNull(asText(value)))
            errors.field("must be a valid date.");
    } else if (rule == "email") {
        if (!PatternCache::instance().contains(kEmailPattern, asText(value))) {
            errors.field("must be a valid email address.");
        }
    } else if (rule == "in" || rule == "not_in") {
        // "in" compares the text as sent, "not_in" the normalised number, so "5.0" does not get
        // past "not_in:5" by its spelling. The test below serves both rules: "in" fails when the
        // value is not listed (false != true), "not_in" when it is (true != false).
        const std::string compared = rule == "in" ? asText(value) : ruleValueText(value);
        if (listsOption(arg, compared) != (rule == "in"))
            errors.fail("The selected " + errors.name + " is invalid.");
    } else if (rule == "digits") {
        const std::int64_t n = wholeParam(text, arg);
        const std::string s = asText(value);
        if (!allDigits(s) || static_cast<std::int64_t>(s.size()) != n)
            errors.field("must be " + arg + " digits.");
    } else if (rule == "digits_between") {
        const std::size_t comma = arg.find(',');
        if (comma == std::string::npos)
            throw FormatError("Rule " + text + " needs two bounds");
        // For "digits_between:4,6" low is 4 and high is 6, both allowed: "1234" passes, "123" is
        // too short and "12a45" is not all digits.
        const std::int64_t low = wholeParam(text, arg.substr(0, comma));
        const std::int64_t high = wholeParam(text, arg.substr(comma + 1));
        const std::string s = asText(value);
        const auto length = static_cast<std::int64_t>(s.size());
        if (!allDigits(s) || length < low || length > high) {
            errors.field("must be between " + std::to_string(low) + " and " + std::to_string(high) +
                         " digits.");
        }
    } else if (rule == "regex") {
        if (!PatternCache::instance().contains(arg, asText(value)))
            errors.field("format is invalid.");
    } else if (rule == "min" || rule == "max") {
        const double x = numberParam(text, arg);
        const bool isMin = rule == "min";
        // What min and max measure depends on the field: the item count of a list, the value under
        // "numeric" or "integer", the UTF-16 length of a text. So "12" with "min:3" passes as a
        // number, and fails as a text because it has two characters.
        if (listMode && value.is_array()) {
            const auto count = static_cast<double>(value.size());
            if (isMin && count < x)
                errors.field("must have at least " + arg + " items.");
            if (!isMin && count > x)
                errors.field("must not have more than " + arg + " items.");
        } else if (numberMode) {
            if (readNumber(value, number)) {
                if (isMin && number < x)
                    errors.field("must be at least " + arg + ".");
                if (!isMin && number > x)
                    errors.field("must not be greater than " + arg + ".");
            }
        } else if (value.is_string()) {
            const auto length = static_cast<double>(utf16Length(value.get_ref<const std::string&>()));
            if (isMin && length < x)
                errors.field("must be at least " + arg + " characters.");
            if (!isMin && length > x)
                errors.field("must not be greater than " + arg + " characters.");
        }
    }
    // Any other name ("required", "nullable", "sometimes") has no check of its own.
}

// Every number has a bound, written or not: beyond it sums and products lose their cents
// or become infinite, and beyond 2^53 an id no longer reads back as itself.
void checkNumberBound(const std::string& path, const Json& value, const RuleList& rules, bool numberMode,
                      const FieldErrors& errors) {
    double number = 0;
    if (!numberMode || value.is_array() || !readNumber(value, number))
        return;
    if (hasRule(rules, "integer") && namesRecord(path)) {
        // Whole numbers compared as such: 2^53 + 1 reads as 2^53 in a double.
        constexpr auto largest = static_cast<std::int64_t>(kLargestId);
        const auto id = wholeNumberOf(value);
        // An empty id means, for example, a fraction or a float too large for 64 bits; the double
        // then decides, and 1e19 is refused. The return that follows keeps ids away from the
        // amount bound below, which is far smaller than 2^53.
        if (id ? *id > largest || *id < -largest : std::fabs(number) > kLargestId)
            errors.fail("The selected " + errors.name + " is invalid.");
        return;
    }
    // Both start one step outside the general bound, meaning that nothing tighter was written.
    // With "max:100" writtenMax becomes 100, and 2e12 gets only that rule's own message; with
    // "max:5000000000000" std::min keeps 1e12 + 1, so the general bound still reports 2e12.
    double writtenMax = kLargestAmount + 1, writtenMin = -kLargestAmount - 1;
    for (const auto& item : rules) {
        const auto* t = std::get_if<std::string>(&item);
        if (!t)
            continue;
        if (t->rfind("max:", 0) == 0)
            writtenMax = std::min(writtenMax, numberParam(*t, t->substr(4)));
        if (t->rfind("min:", 0) == 0)
            writtenMin = std::max(writtenMin, numberParam(*t, t->substr(4)));
    }
    if (number > kLargestAmount && writtenMax > kLargestAmount)
        errors.field("must not be greater than " + amountBoundText(kLargestAmount) + ".");
    if (number < -kLargestAmount && writtenMin < -kLargestAmount)
        errors.field("must be at least " + amountBoundText(-kLargestAmount) + ".");
}

}  // namespace

void checkRules(const std::string& path, bool present, const Json& value, const RuleList& rules,
                const AddError& addError, bool wildcard) {
    std::string name = path;
    if (!wildcard) {
        for (char& c : name) {
            if (c == '_')
                c = ' ';
        }
    }
    // "sometimes" looks at presence, not at the value: a key that is there with null goes on, and
    // "sometimes|required" then fails.
    if (hasRule(rules, "sometimes") && !present)
        return;
    // An empty list is no value, except where a text is asked for: a list is never a text, and a
    // handler reading the key as one must never meet it.
    const bool noValue = value.is_null() || (value.is_array() && value.empty() &&
                                             !(hasRule(rules, "string") && !hasRule(rules, "required")));
    // Values that count as nothing stop here, so no other rule and no rule function sees them: []
    // under "array|min:1" passes unless "required" is there too. [] under "nullable|string" goes
    // on and fails as not being a string. An empty text counts as a value, so "required" does not
    // refuse it.
    if (noValue) {
        if (hasRule(rules, "required"))
            addError(path, "The " + name + " field is required.");
        return;
    }

    const bool listMode = hasRule(rules, "array") || value.is_array();
    const bool numberMode = hasRule(rules, "numeric") || hasRule(rules, "integer");
    const FieldErrors errors{path, name, addError};

    for (const auto& item : rules) {
        if (const auto* fn = std::get_if<RuleFunction>(&item)) {
            if (*fn) {
                if (auto message = (*fn)(value))
                    errors.fail(*message);
            }
            continue;
        }
        checkTextRule(std::get<std::string>(item), value, listMode, numberMode, errors);
    }
    checkNumberBound(path, value, rules, numberMode, errors);
}

std::string amountBoundText(double bound) {
    return fixedText(bound, 0);
}

void requireWithinBound(double value, const std::string& key, const std::string& name) {
    // The bound itself is allowed. NaN is refused too, and since NaN < 0 is false it gets the
    // "greater than" wording, while minus infinity gets "at least".
    if (std::isfinite(value) && std::fabs(value) <= kLargestAmount)
        return;
    const std::string message =
        value < 0 ? "The " + name + " must be at least " + amountBoundText(-kLargestAmount) + "."
                  : "The " + name + " must not be greater than " + amountBoundText(kLargestAmount) + ".";
    throw HttpAbort(422, message, Json{{key, Json::array({message})}});
}

Json runValidation(const Json& input, const Rules& rules) {
    // Holds pointers into rules, so no rule is copied for the sorting. Keys without "*" come
    // first: plain fields then record their messages before a long bad list can use up the number
    // that is kept.
    std::vector<const std::pair<std::string, Rule>*> order;
    order.reserve(rules.size());
    for (const auto& entry : rules) {
        if (entry.first.find('*') == std::string::npos)
            order.push_back(&entry);
    }
    for (const auto& entry : rules) {
        if (entry.first.find('*') != std::string::npos)
            order.push_back(&entry);
    }

    // The reply shows the first message and how many more there are; the messages by path are
    // kept for the first ones only, enough for every field of a form. Keeping them all would
    // cost a search of the map per message: minutes for a list of 100,000 bad lines.
    constexpr std::size_t kKeptMessages = 100;
    Json errors = Json::object();
    std::size_t count = 0;
    const AddError addError = [&errors, &count](const std::string& path, const std::string& message) {
        // The count runs on past the kept messages, so 250 failures keep 100 of them but still end
        // in "(and 249 more errors)".
        if (++count <= kKeptMessages)
            errors[path].push_back(message);
    };
    for (const auto* entry : order) {
        const RuleList list = ruleListOf(entry->second);
        const std::vector<std::string> segments = splitText(entry->first, '.');
        const bool wildcard = entry->first.find('*') != std::string::npos;
        for (const auto& target : expandRuleKey(input, segments)) {
            checkRules(target.path, target.present, target.value(), list, addError, wildcard);
        }
    }

    if (count > 0) {
        // The message is copied out before errors is moved into the exception. A count above zero
        // means that at least one message was kept, so begin() and front() have something to read.
        std::string message = errors.begin().value().front().get<std::string>();
        if (count > 1) {
            const std::size_t more = count - 1;
            message += " (and " + std::to_string(more) + " more error" + (more == 1 ? "" : "s") + ")";
        }
        throw HttpAbort(422, message, std::move(errors));
    }

    Json validated = Json::object();
    if (input.is_object()) {
        for (const auto& [key, rule] : rules) {
            // Several keys can share a first segment: "lines" and "lines.*.quantity" both give
            // "lines", which is copied once and whole, including members that no rule names.
            // Top-level keys without a rule are left out, and an input that is not a map gives an
            // empty result.
            const std::string first = key.substr(0, key.find('.'));
            if (validated.contains(first))
                continue;
            if (auto it = input.find(first); it != input.end())
                validated[first] = *it;
        }
    }
    return validated;
}

std::optional<std::int64_t> wholeNumberOf(const Json& v) {
    std::int64_t id = 0;
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 9e18 lies below 2^63 (about 9.22e18), so the cast stays in range; casting a double
        // beyond that range to std::int64_t is undefined behaviour.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9e18)
            return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    if (v.is_string() && parseIntText(v.get_ref<const std::string&>(), id))
        return id;
    return std::nullopt;
}

RuleFunction noNulCharacter(const std::string& field) {
    // The field name is captured by value because the returned function outlives this call. find
    // sees a NUL anywhere in the text, since std::string carries its length; values that are not
    // texts pass.
    return [field](const Json& v) -> std::optional<std::string> {
        if (v.is_string() && v.get_ref<const std::string&>().find('\0') != std::string::npos) {
            return "The " + field + " field must not contain a NUL character.";
        }
        return std::nullopt;
    };
}

}  // namespace mw
