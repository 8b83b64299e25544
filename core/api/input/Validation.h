#pragma once
// Request-body validation by rule texts such as "required|string|max:255", with dotted keys
// ("lines.*.quantity") that reach into maps and, through "*", every item of a list.
//
//   Json input = runValidation(body, Rules{
//       {"name", "required|string|max:255"},
//       {"pin", RuleList{"nullable", validPin}},
//       {"lines", "required|array|min:1"},
//       {"lines.*.quantity", "required|numeric|min:0.001"},
//   });
//
// Failures are gathered and thrown together as HttpAbort 422: the first message with the count of
// the others, and the messages by path (of the first hundred failures).
#include "core/values/Json.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace mw {

// The largest amount or quantity an input or a figure computed from inputs may hold, and the
// largest id: every number rule refuses values beyond them even when its rules name no bound.
inline constexpr double kLargestAmount = 1'000'000'000'000.0;
inline constexpr double kLargestId = 9'007'199'254'740'992.0;  // 2^53

// A check written in code: gives the message when the value fails, nothing when it passes.
using RuleFunction = std::function<std::optional<std::string>(const Json& value)>;

// One rule: a single rule text ("max:255", never split at "|") or a rule function.
using RuleItem = std::variant<std::string, RuleFunction>;
using RuleList = std::vector<RuleItem>;

// The rule of one key: a rule text split at "|", a list of items, or one function.
using Rule = std::variant<std::string, RuleList, RuleFunction>;

// Rule key -> rule, in the order the handler writes them.
using Rules = std::vector<std::pair<std::string, Rule>>;

// Called with a target's path and one of its messages.
using AddError = std::function<void(const std::string& path, const std::string& message)>;

// One attribute that a rule key reaches in the input.
struct RuleTarget {
    std::string path;             // concrete dotted path, list indexes as numbers: "lines.0.quantity"
    bool present = false;         // the last key exists in its parent map (always true for a list item)
    const Json* found = nullptr;  // points into the input; nullptr when nothing is there

    const Json& value() const;  // the value found, or null
};

// The validated map: for each rule key in order, the input's value under the key's first
// segment when the input has it. Throws HttpAbort 422 when any rule fails.
Json runValidation(const Json& input, const Rules& rules);

// The targets of one rule key (already split at "."), in order. The targets point into
// `value`, which must outlive them.
std::vector<RuleTarget> expandRuleKey(const Json& value, std::span<const std::string> segments,
                                      const std::string& prefix = "");

// Applies the rules of one key to one target; each failing rule adds its message.
// Throws FormatError for a malformed rule parameter ("max:abc", "digits:x").
void checkRules(const std::string& path, bool present, const Json& value, const RuleList& rules,
                const AddError& addError, bool wildcard);

// The value as "not_in" compares it: whole numbers, and texts that read as whole numbers,
// without decimals ("5.0" and 5.0 give "5"); anything else its usual text.
std::string ruleValueText(const Json& value);

// The bound as a message writes it ("1000000000000").
std::string amountBoundText(double bound);

// For a figure computed from bounded inputs (quantity x price, a new balance): throws HttpAbort
// 422 "The <name> must not be greater than 1000000000000." under `key` when it is beyond the
// bound or not finite, so it is never stored.
void requireWithinBound(double value, const std::string& key, const std::string& name);

// Reads a boolean input the way the "boolean" rule accepts it: true for true, 1, "1" and
// "true"; false for everything else.
bool booleanInput(const Json& v);

// The id when the value is a whole number in any of the forms the "integer" rule accepts.
std::optional<std::int64_t> wholeNumberOf(const Json& value);

// A rule that refuses a text holding a NUL character (a password, which the hash would cut).
RuleFunction noNulCharacter(const std::string& field);

}  // namespace mw
