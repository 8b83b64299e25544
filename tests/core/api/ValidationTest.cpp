/*
 * Checks input values against rule texts and pins down which values pass, the exact message for
 * each failure, and how failures are gathered into one HttpAbort with status 422. failureOf turns
 * the thrown HttpAbort into a value and errorsOf reduces that to its messages, so a passing and a
 * failing row can be compared in the same way. Tests that need the returned object or another
 * exception type call runValidation directly, and others cover its helpers for bounds, key paths,
 * booleans and echoed text. The tables run through loops of non-fatal expectations, so one bad row
 * does not hide the rest.
 */
#include "core/api/input/EchoText.h"
#include "core/api/input/Validation.h"

#include "core/api/HttpAbort.h"
#include "core/api/input/Input.h"
#include "core/values/Numbers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

using mw::Json;
using mw::RuleList;
using mw::Rules;

namespace {

// The HttpAbort that validation throws, or nothing when every rule passes.
std::optional<mw::HttpAbort> failureOf(const Json& input, const Rules& rules) {
    try {
        // The validated object is dropped because only the outcome matters here. An exception that
        // is not an HttpAbort passes the catch below and fails the calling test.
        mw::runValidation(input, rules);
    } catch (const mw::HttpAbort& e) {
        // Returns a copy, so the result outlives the exception object, which is gone once the
        // handler ends.
        return e;
    }
    return std::nullopt;
}

// Passing input gives an empty object instead of an empty optional, so rows with and without
// messages go through one comparison.
Json errorsOf(const Json& input, const Rules& rules) {
    auto failure = failureOf(input, rules);
    return failure ? failure->errors() : Json::object();
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// The summary is the first message plus a count of the others. Two messages give "(and 1 more
// error)" and three give "(and 2 more errors)", so both the singular and the plural wording are
// covered. Messages turn admin_password into words, while the keys of errors() keep the
// underscore.
TEST(Validation, GathersEveryFailureIntoOne422WithACount) {
    const Rules rules{{"name", "required|string|max:255"}, {"admin_password", "required|min:6"}};
    auto two = failureOf(Json::object(), rules);
    // ASSERT leaves the test here on failure; the lines below dereference the optional and must
    // not run when it is empty.
    ASSERT_TRUE(two);
    EXPECT_EQ(two->status(), 422);
    EXPECT_FALSE(two->code());
    EXPECT_EQ(two->message(), "The name field is required. (and 1 more error)");
    EXPECT_EQ(two->errors(), Json::parse(R"({"name": ["The name field is required."],
        "admin_password": ["The admin password field is required."]})"));

    // Every failing rule of one key reports, in rule order; the count covers all messages.
    auto three = failureOf(Json{{"code", "ab"}, {"name", 5}},
                           Rules{{"name", "required|string"}, {"code", "string|min:3|regex:^[0-9]+$"}});
    ASSERT_TRUE(three);
    EXPECT_EQ(three->message(), "The name field must be a string. (and 2 more errors)");
    // "ab" is text, so it passes string, but it is shorter than 3 and holds no digits. It
    // therefore breaks both min:3 and the pattern, and the first of these failures does not stop
    // the second.
    EXPECT_EQ(
        three->errors()["code"],
        Json::parse(
            R"(["The code field must be at least 3 characters.", "The code field format is invalid."])"));
}

// Many results depend on the other rules in the same text. A failed required reports alone, so an
// empty list under required|array|min:1 gives one message, not two. With numeric or integer
// present, min and max compare the value, so the text "-1" breaks min:0. Without them "abcd" is
// measured by length and a list by its items, while a bare number such as 1 is not measured, and
// passes min:2.
TEST(Validation, RulesOverOneField) {
    struct Case {
        const char* rule;
        Json value;  // discarded = the key is absent
        // Empty when the value passes. Otherwise it holds the full texts in rule order, since the
        // comparison is by position.
        std::vector<std::string> messages;
    };
    // Null could not mark an absent key, because a present null is a case of its own:
    // sometimes|required skips an absent key but fails a null one.
    const Json absent = Json::value_t::discarded;
    // in and not_in are not plain opposites: the number 5.0 is refused by in:5 and by not_in:5
    // alike. In the row with forty letters and a final b, the nested repetition can be split in
    // exponentially many ways, so a backtracking matcher needs a limit to finish at all.
    const Case cases[] = {
        // presence
        {"sometimes|required|string", absent, {}},
        {"sometimes|required|string", nullptr, {"The x field is required."}},
        {"required|string", absent, {"The x field is required."}},
        {"required|array|min:1", Json::array(), {"The x field is required."}},
        {"nullable|integer", nullptr, {}},
        {"integer|numeric|min:5", Json::array(), {}},
        // ...but a list is never a text, empty or not
        {"nullable|string", Json::array(), {"The x field must be a string."}},
        {"required|string", Json::array(), {"The x field is required."}},
        {"string|no_control", "a\tb \u06a9", {}},
        {"string|no_control", "a\x7f", {"The x field must not contain control characters."}},
        // types
        {"nullable|integer", "12", {}},
        {"nullable|integer", 12.5, {"The x field must be an integer."}},
        {"integer", 12.0, {}},
        {"integer", "12.0", {"The x field must be an integer."}},
        {"integer", true, {"The x field must be an integer."}},
        {"string", 5, {"The x field must be a string."}},
        {"array", Json::object(), {"The x field must be an array."}},
        {"date", "2024-09-30", {}},
        {"date", "not a date", {"The x field must be a valid date."}},
        // non-finite values are not numbers
        {"numeric", "nan", {"The x field must be a number."}},
        {"numeric", "inf", {"The x field must be a number."}},
        {"numeric", "1e999", {"The x field must be a number."}},
        {"numeric", kNaN, {"The x field must be a number."}},
        {"integer", kInf, {"The x field must be an integer."}},
        {"numeric|max:10", "-inf", {"The x field must be a number."}},
        {"numeric", " 1.5e2 ", {}},
        // min and max: number mode
        {"numeric|min:0", "-1", {"The x field must be at least 0."}},
        {"numeric|min:0", "abc", {"The x field must be a number."}},
        {"integer|max:50", 51, {"The x field must not be greater than 50."}},
        {"numeric|min:0.001", 0.001, {}},
        // min and max: lists and texts
        {"max:3", "abcd", {"The x field must not be greater than 3 characters."}},
        {"max:3", Json{1, 2, 3, 4}, {"The x field must not have more than 3 items."}},
        {"array|min:2", Json{1}, {"The x field must have at least 2 items."}},
        {"array|max:2",
         "abc",
         {"The x field must be an array.", "The x field must not be greater than 2 characters."}},
        {"min:2", 1, {}},
        {"max:2", "\xF0\x9F\x98\x80", {}},  // one emoji = 2 UTF-16 units
        {"max:1", "\xF0\x9F\x98\x80", {"The x field must not be greater than 1 characters."}},
        {"max:3", "\xC3\xA9\xC3\xA9\xC3\xA9", {}},  // "ééé": 3 units, 6 bytes
        // boolean
        {"boolean", 1, {}},
        {"boolean", "true", {}},
        {"boolean", false, {}},
        {"boolean", "0", {}},
        {"boolean", "yes", {"The x field must be true or false."}},
        {"boolean", 2, {"The x field must be true or false."}},
        // in and not_in
        {"in:cash,card", "card", {}},
        {"in:cash,card", "Card", {"The selected x is invalid."}},
        {"in:5", 5.0, {"The selected x is invalid."}},
        {"in:5", 5, {}},
        {"not_in:5", 5.0, {"The selected x is invalid."}},
        {"not_in:5", "5.00", {"The selected x is invalid."}},
        {"not_in:5", 5.5, {}},
        // digits
        {"digits:4", "1234", {}},
        {"digits:4", 1234, {}},
        {"digits:4", "12a4", {"The x field must be 4 digits."}},
        {"digits:4", "12345", {"The x field must be 4 digits."}},
        {"digits_between:4,8", "123", {"The x field must be between 4 and 8 digits."}},
        {"digits_between:4,8", "12345678", {}},
        {"digits_between:4,8", "-1234", {"The x field must be between 4 and 8 digits."}},
        // email and regex: the pattern searches, case-sensitively, anchors its own
        {"email", "a.b@shop.example", {}},
        {"email", "a b@shop.example", {"The x field must be a valid email address."}},
        {"email", "a@b@c.d", {"The x field must be a valid email address."}},
        {"email", "a@shop", {"The x field must be a valid email address."}},
        {"regex:[0-9]", "ab1cd", {}},
        {"regex:^[A-Z]{2}$", "ab", {"The x field format is invalid."}},
        {"regex:^[A-Z]{2}$", "AB", {}},
        {"regex:^(a+)+$",
         std::string(40, 'a') + "b",
         {"The x field format is invalid."}},  // gives up, no hang
        // names without a check of their own
        {"nullable|unknown_rule", "anything", {}},
    };
    for (const auto& c : cases) {
        Json input = Json::object();
        if (!c.value.is_discarded())
            input["x"] = c.value;
        // A rule given as one text is split at "|", so a pattern in this table cannot contain that
        // character.
        const Json errors = errorsOf(input, Rules{{"x", c.rule}});
        const Json expected = c.messages.empty() ? Json::object() : Json{{"x", c.messages}};
        // All rows share this line, so the rule and the input are printed to tell which row
        // failed.
        EXPECT_EQ(errors, expected) << c.rule << " over " << input.dump();
    }
}

// Numbers without a written bound are held between -1e12 and 1e12, both ends included. A written
// max replaces the upper limit, but a written min leaves it in force: 1e20 under min:0|max:100
// reports only 100, and under min:0 alone it reports 1000000000000. Whether a value is an id is
// decided by its key, so role_id accepts 5e12, which an amount could not hold.
TEST(Validation, EveryNumberIsBoundedAndIdsStayWithinExactWholeNumbers) {
    struct Case {
        const char* key;
        const char* rule;
        Json value;
        std::vector<std::string> messages;
    };
    const std::string tooBig = "must not be greater than 1000000000000.";
    // 2^53 is 9007199254740992. The next whole number, ending in 993, has no exact double and
    // rounds down to the limit itself, so a conversion to double before the comparison would let
    // it pass. The number and the text form are both listed for that reason.
    const Case cases[] = {
        {"amount", "required|numeric|min:0.01", 1e12, {}},
        {"amount", "required|numeric|min:0.01", 1e308, {"The amount field " + tooBig}},
        {"amount", "required|numeric|min:0.01", "1e20", {"The amount field " + tooBig}},
        {"quantity_delta",
         "required|numeric",
         -1e13,
         {"The quantity delta field must be at least -1000000000000."}},
        {"quantity_delta", "required|numeric", -1e12, {}},
        // A written bound speaks for itself: one message, not two.
        {"rate", "numeric|min:0|max:100", 1e20, {"The rate field must not be greater than 100."}},
        {"value", "numeric|min:0", 1e20, {"The value field " + tooBig}},
        {"terms", "integer|min:0", 1e15, {"The terms field " + tooBig}},
        // Ids: any whole number up to 2^53 may name a record; beyond it none can.
        {"role_id", "required|integer", 1e20, {"The selected role id is invalid."}},
        {"role_id", "required|integer", 9007199254740993LL, {"The selected role id is invalid."}},
        {"role_id", "required|integer", "9007199254740993", {"The selected role id is invalid."}},
        {"role_id", "required|integer", -1e17, {"The selected role id is invalid."}},
        {"role_id", "required|integer", 9007199254740992LL, {}},
        {"id", "integer", 1e16, {"The selected id is invalid."}},
        {"role_id", "required|integer", 5e12, {}},
    };
    for (const auto& c : cases) {
        // The key comes from the row too, because it selects the limit as well as the words of the
        // message.
        const Json errors = errorsOf(Json{{c.key, c.value}}, Rules{{c.key, c.rule}});
        const Json expected = c.messages.empty() ? Json::object() : Json{{c.key, c.messages}};
        EXPECT_EQ(errors, expected) << c.key << " " << c.rule << " over " << c.value.dump();
    }
    // List items: ids of "..._ids" lists and "..._id" keys of items, amounts of items.
    const Json errors =
        errorsOf(Json{{"group_ids", Json::array({1, 1e18})},
                      {"lines", Json::array({Json{{"variant_id", 1e19}, {"quantity", 1e13}}})}},
                 Rules{{"group_ids.*", "integer"},
                       {"lines.*.variant_id", "required|integer"},
                       {"lines.*.quantity", "numeric"}});
    // Paths appear in messages as they stand, such as lines.0.variant_id, where a plain role_id
    // becomes "role id". group_ids.0 holds 1 and is not reported. The quantity of 1e13 is no id,
    // so it gets the message of the general limit.
    EXPECT_EQ(errors, Json::parse(R"({"group_ids.1": ["The selected group_ids.1 is invalid."],
        "lines.0.variant_id": ["The selected lines.0.variant_id is invalid."],
        "lines.0.quantity": ["The lines.0.quantity field must not be greater than 1000000000000."]})"));
}

// No rule text is involved here, so the caller passes the key to report under and the words that
// name the figure. The limit itself, 1e12, still passes.
TEST(Validation, ComputedFiguresAreHeldToTheSameBound) {
    EXPECT_NO_THROW(mw::requireWithinBound(1e12, "lines", "order total"));
    // 1e12 + 1 is exact as a double, so it is the nearest whole number past the limit. NaN
    // compares false with everything, so a check written only as "greater than the limit" would
    // miss it.
    for (const double bad : {1e12 + 1, -1e13, kInf, kNaN}) {
        try {
            mw::requireWithinBound(bad, "lines", "order total");
            // Reached only when nothing was thrown. ADD_FAILURE does not end the test, so the
            // remaining values are still tried.
            ADD_FAILURE() << bad << " passed";
        } catch (const mw::HttpAbort& e) {
            EXPECT_EQ(e.status(), 422);
            EXPECT_EQ(e.errors()["lines"][0], e.message());
            // NaN < 0 is false, so NaN is expected to give the upper-limit message, just as
            // infinity does.
            EXPECT_EQ(e.message(), bad < 0 ? "The order total must be at least -1000000000000."
                                           : "The order total must not be greater than 1000000000000.");
        }
    }
}

// Here the rule is wrong and not the input, so the result is a FormatError instead of a 422 with
// messages. The value "1234" is present and would satisfy a well-formed digits:4, so the throw
// comes from the parameter.
TEST(Validation, MalformedRuleParametersAreFormatErrors) {
    for (const char* rule :
         {"max:abc", "min:", "min:nan", "digits:4.5", "digits_between:4", "digits_between:a,8", "regex:("}) {
        EXPECT_THROW(mw::runValidation(Json{{"x", "1234"}}, Rules{{"x", rule}}), mw::FormatError) << rule;
    }
}

// Item 0 breaks min with its 0 and numeric with "x". Item 1 is the number 5, which has no keys, so
// its quantity counts as missing. Item 2 passes: "2" is read as a number, and nullable allows the
// absent unit_price.
TEST(Validation, WildcardKeysWalkListItems) {
    const Json input = Json::parse(R"({"lines": [{"quantity": 0, "unit_price": "x"}, 5, {"quantity": "2"}],
                                       "permissions": ["a", 7]})");
    // Keys with "*" run after the others, whatever the order they are written in.
    const Rules rules{{"lines.*.quantity", "required|numeric|min:0.001"},
                      {"lines.*.unit_price", "nullable|numeric"},
                      {"permissions.*", "string"},
                      {"lines", "required|array"},
                      {"customer_name", "required"}};
    auto failure = failureOf(input, rules);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->errors(), Json::parse(R"({
        "customer_name": ["The customer name field is required."],
        "lines.0.quantity": ["The lines.0.quantity field must be at least 0.001."],
        "lines.1.quantity": ["The lines.1.quantity field is required."],
        "lines.0.unit_price": ["The lines.0.unit_price field must be a number."],
        "permissions.1": ["The permissions.1 field must be a string."]})"));
    // Five messages in all. customer_name is written last but leads the summary, because its key
    // has no "*".
    EXPECT_EQ(failure->message(), "The customer name field is required. (and 4 more errors)");

    // No list, no targets: the list needs a rule of its own.
    EXPECT_FALSE(failureOf(Json::object(), Rules{{"lines.*.quantity", "required"}}));
    // A null or a text where the list should be expands to no items, just like a missing key, so
    // even required has nothing to report.
    EXPECT_FALSE(failureOf(Json{{"lines", nullptr}}, Rules{{"lines.*.quantity", "required"}}));
    EXPECT_FALSE(failureOf(Json{{"lines", "text"}}, Rules{{"lines.*", "required"}}));
}

TEST(Validation, ExpandRuleKeyReportsPathsAndPresence) {
    const Json input = Json::parse(R"({"a": {"b": null}, "l": [{"q": 1}, 3, []]})");
    // Flattens each target to path, presence and value. Presence has to be listed separately,
    // because an absent target reads as null and would otherwise look the same as a.b, which is
    // present and null.
    const auto expand = [&input](std::vector<std::string> segments) {
        Json out = Json::array();
        for (const auto& t : mw::expandRuleKey(input, segments))
            out.push_back({t.path, t.present, t.value()});
        return out;
    };
    EXPECT_EQ(expand({"a", "b"}), Json::parse(R"([["a.b", true, null]])"));
    // The walk already fails at c, yet the full path is reported once as absent. This is what lets
    // required name a nested key whose parent is missing.
    EXPECT_EQ(expand({"a", "c", "d"}), Json::parse(R"([["a.c.d", false, null]])"));
    // A "*" differs from a plain segment: over a null it yields no target at all, not an absent
    // one.
    EXPECT_EQ(expand({"a", "b", "*"}), Json::array());
    // The items 3 and [] cannot hold q but still yield a target each, with their own index.
    // Skipping them would let a malformed item slip past required.
    EXPECT_EQ(expand({"l", "*", "q"}),
              Json::parse(R"([["l.0.q", true, 1], ["l.1.q", false, null], ["l.2.q", false, null]])"));
    EXPECT_EQ(expand({"l", "*"}),
              Json::parse(R"([["l.0", true, {"q": 1}], ["l.1", true, 3], ["l.2", true, []]])"));
    EXPECT_EQ(expand({}), Json::array());
}

TEST(Validation, ValidatedResultHoldsTheRuledTopLevelKeysAsGiven) {
    const Json input = Json::parse(R"({"extra": 1, "lines": [{"quantity": "2", "note": "x"}], "n": null,
                                       "name": "A", "price": "12.50"})");
    // Only the first segment of a key selects what is returned, and that value is taken whole. So
    // note survives inside lines without a rule, while extra, which no rule names, is dropped. In
    // the expected text lines stands before n, because lines.*.quantity is written earlier than
    // the rule for n.
    const Json validated = mw::runValidation(input, Rules{{"name", "required|string"},
                                                          {"price", "numeric"},
                                                          {"lines.*.quantity", "numeric"},
                                                          {"missing", "nullable"},
                                                          {"n", "nullable|integer"},
                                                          {"lines", "array"}});
    // Rule order, values unconverted, explicit nulls kept, absent keys left out.
    EXPECT_EQ(validated.dump(),
              Json::parse(
                  R"({"name": "A", "price": "12.50", "lines": [{"quantity": "2", "note": "x"}], "n": null})")
                  .dump());
}

TEST(Validation, RuleFunctionsRunOnlyOnValuesThatArePresent) {
    std::vector<Json> seen;
    // A rule function returns the message of its failure, or nothing when the value passes. It
    // records the value before judging it, so failed calls show up in seen as well.
    const mw::RuleFunction notZero = [&seen](const Json& v) -> std::optional<std::string> {
        seen.push_back(v);
        if (mw::toDouble(v) == 0)
            return "The selected quantity delta is invalid.";
        return std::nullopt;
    };
    EXPECT_EQ(errorsOf(Json{{"d", "0"}}, Rules{{"d", RuleList{"required", "numeric", notZero}}}),
              Json::parse(R"({"d": ["The selected quantity delta is invalid."]})"));
    // The null ends at nullable and notZero is not called. If it were, seen would hold a third
    // entry and the comparison below would fail.
    EXPECT_FALSE(failureOf(Json{{"d", nullptr}}, Rules{{"d", RuleList{"nullable", notZero}}}));
    EXPECT_FALSE(failureOf(Json{{"d", 3}}, Rules{{"d", notZero}}));
    // The first entry is the text "0" and not a number: a function gets the value as given, even
    // after numeric has accepted it.
    EXPECT_EQ(seen, (std::vector<Json>{"0", 3}));

    // Items of a list are single rules, never split at "|".
    EXPECT_FALSE(failureOf(Json{{"d", "x|y"}}, Rules{{"d", RuleList{"in:x|y"}}}));
}

TEST(Validation, EveryFailureIsCountedButOnlyTheFirstHundredAreKept) {
    Json lines = Json::array();
    // Fills the underlying array in one step. Each of the 50,000 empty objects lacks quantity, so
    // each yields exactly one message.
    lines.get_ref<Json::array_t&>().assign(50'000, Json::object());
    // Started after the list is built, so that mostly validation is timed. The limit is multiplied
    // by a factor for sanitized builds, which run slower.
    const auto started = std::chrono::steady_clock::now();
    const auto failure =
        failureOf(Json{{"lines", std::move(lines)}},
                  Rules{{"lines", "required|array"}, {"lines.*.quantity", "required|numeric"}});
    // Keeping every message searched the map of messages once for each: seconds, then minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::seconds(2) * mwtest::kSanitizedSlowdown);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), "The lines.0.quantity field is required. (and 49999 more errors)");
    // Items 0 to 99 keep their messages, so lines.99.quantity is the last one that can be looked
    // up, while the summary above still counts all 50,000.
    EXPECT_EQ(failure->errors().size(), 100u);
    EXPECT_EQ(failure->errors()["lines.99.quantity"],
              Json::array({"The lines.99.quantity field is required."}));
}

// Each text is about 100,000 characters long and aims at a place where a matcher might try again
// from many positions: no "@", no dot after it, or a long run of dots spoiled only by the last
// character. Time quadratic in the length would mean some ten billion steps.
TEST(Validation, LongEmailTextsAreJudgedQuickly) {
    const auto started = std::chrono::steady_clock::now();
    std::string dots;
    for (int i = 0; i < 50'000; ++i)
        dots += "b.";
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {std::string(100'000, 'a'), false}, {"a@" + std::string(100'000, 'b'), false},
        {"a@" + dots + "c", true},          {"a@" + dots + " ", false},
        {"a@" + dots + "@", false},         {std::string(100'000, 'a') + "@b.c", true},
    };
    for (const auto& c : cases) {
        // An empty optional means the text passed, hence the negation. Only the first 40
        // characters are printed, to keep a failure readable.
        EXPECT_EQ(!failureOf(Json{{"email", c.text}}, Rules{{"email", "email"}}), c.valid)
            << c.text.substr(0, 40);
    }
    // One limit covers all six texts together.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(Validation, DeeplyNestedInputDoesNotExhaustTheStack) {
    // As deep as a body may reach the rules: the dispatcher refuses deeper ones, and the library
    // copies a value by recursion, so a deeper fixture overflows the stack of a sanitized build.
    Json deep = Json::array();
    // The innermost list is level 1 and the enclosing object adds one more, so counting from 2
    // makes the whole input exactly kMaxBodyDepth deep. With a limit of 5, for example, three
    // wraps give four lists inside the object.
    for (std::size_t i = 2; i < mw::kMaxBodyDepth; ++i)
        deep = Json::array({std::move(deep)});
    const Json input{{"data", std::move(deep)}, {"name", "A"}};
    // max:5 counts the items of data, which has one, and not its depth. The key data.*.* makes the
    // wildcard walk enter the nested lists, where required also needs the list it finds to be
    // non-empty.
    const Json validated = mw::runValidation(
        input, Rules{{"data", "required|array|max:5"}, {"data.*.*", "required|array"}, {"name", "string"}});
    EXPECT_TRUE(validated["data"].is_array());
    EXPECT_EQ(validated["name"], "A");
}

// The rule and the reader must agree on the same eight values. If the rule accepted a form that
// booleanInput does not know, validated input would silently read as false.
TEST(Validation, BooleanInputReadsWhatTheBooleanRuleAccepts) {
    const struct {
        Json value;
        bool reads;
    } accepted[] = {{true, true}, {false, false}, {1, true},      {0, false},
                    {"1", true},  {"0", false},   {"true", true}, {"false", false}};
    for (const auto& c : accepted) {
        EXPECT_FALSE(failureOf(Json{{"f", c.value}}, Rules{{"f", "boolean"}})) << c.value.dump();
        EXPECT_EQ(mw::booleanInput(c.value), c.reads) << c.value.dump();
    }
    // Values that the reader does not recognise give false and no exception, so a false result
    // alone does not prove that the input was a valid boolean.
    for (const Json& other : {Json(nullptr), Json("yes"), Json(2), Json(kNaN), Json::array({1})}) {
        EXPECT_FALSE(mw::booleanInput(other)) << other.dump();
    }
}

// Text that reads as a whole number is normalised too: " 7.000 " loses its spaces and decimals.
// Other text stays as typed, so "5.50" keeps its final zero. Negative zero loses its sign, and
// 1e20, too large for a 64-bit integer, is still written out in full.
TEST(Validation, RuleValueTextWritesWholeNumbersWithoutDecimals) {
    const struct {
        Json value;
        const char* text;
    } cases[] = {
        {5.0, "5"},    {"5.0", "5"}, {" 7.000 ", "7"}, {-0.0, "0"},    {1e20, "100000000000000000000"},
        {5, "5"},      {5.5, "5.5"}, {"5.50", "5.50"}, {"abc", "abc"}, {true, "true"},
        {"nan", "nan"}};
    for (const auto& c : cases)
        EXPECT_EQ(mw::ruleValueText(c.value), c.text) << c.value.dump();
}

TEST(Validation, EchoedTextIsCutAtAWholeCharacter) {
    // 57 one-byte letters and three two-byte letters make 60 characters in 63 bytes. A cut after
    // 60 bytes would split the second of the three.
    const std::string urdu60 = std::string(57, 'a') + "\u06a9\u06a9\u06a9";
    // Up to 60 characters are shown unchanged; longer text keeps its first 60 and gains an
    // ellipsis. The emoji row shows that whole code points are counted: 59 letters and one emoji
    // are kept, although that is 61 UTF-16 units. The max rule counts differently, with one emoji
    // as 2.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"GIFT-1", "GIFT-1"},
        {std::string(60, 'a'), std::string(60, 'a')},
        {std::string(61, 'a'), std::string(60, 'a') + "\u2026"},
        {urdu60, urdu60},
        {urdu60 + "\u06a9", urdu60 + "\u2026"},
        {std::string(59, 'a') + "\U0001F600\U0001F600", std::string(59, 'a') + "\U0001F600\u2026"},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(mw::echoText(typed), shown) << typed;
}
