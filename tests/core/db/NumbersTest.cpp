/*
 * Checks the rounding, conversion and formatting of numbers that arrive as doubles or JSON values.
 * The conversions differ in how they treat bad input: some give 0, some no value or a fallback,
 * and decimalText throws. Money formatting depends on a process-wide number of places, so tests
 * that change it hold a PlacesGuard.
 */
#include "core/values/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using mw::Json;

namespace {
// Remembers the setting when constructed and restores it on leaving the scope, even if a test ends
// early. It must be declared before the first setMoneyPlaces call, or it would save the changed
// value.
struct PlacesGuard {
    int saved = mw::moneyPlaces();
    ~PlacesGuard() { mw::setMoneyPlaces(saved); }
};
}  // namespace

TEST(Numbers, RoundPlacesIsHalfAwayFromZeroWithGuard) {
    struct Case {
        int places;
        double x, expected;
    };
    // 2.675 is stored as a double slightly below the tie, so plain rounding would give 2.67. The
    // guard lifts such values over the half, while 1.004 still goes down. Places below zero count
    // as zero.
    const Case cases[] = {
        {2, 2.675, 2.68}, {2, 0.125, 0.13},       {2, -1.005, -1.01}, {0, 2.5, 3},
        {0, -2.5, -3},    {2, 1.004, 1.0},        {2, 0.0, 0.0},      {3, 1.0005, 1.001},
        {0, 0.49, 0.0},   {4, 12.34565, 12.3457}, {-1, 2.5, 3},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(mw::roundPlaces(c.places, c.x), c.expected) << c.places << " " << c.x;
    }
    // A small negative amount must round to positive zero, or it could be printed as "-0.00".
    EXPECT_FALSE(std::signbit(mw::roundPlaces(2, -0.001)));
}

TEST(Numbers, RoundMoneyUsesMoneyPlaces) {
    PlacesGuard g;
    mw::setMoneyPlaces(2);
    EXPECT_DOUBLE_EQ(mw::roundMoney(2.675), 2.68);
    mw::setMoneyPlaces(0);
    EXPECT_DOUBLE_EQ(mw::roundMoney(2.675), 3);
    // An explicit number of places wins over the setting, which is 0 at this point.
    EXPECT_DOUBLE_EQ(mw::roundMoney(2.675, 1), 2.7);
}

TEST(Numbers, ToIntAndToDouble) {
    // Numbers are cut toward zero, so -3.7 gives -3, but a text must be a whole number: "12.9"
    // gives 0, not 12. A finite value beyond the range is held at the largest integer, while
    // infinity gives 0.
    const std::pair<Json, std::int64_t> ints[] = {
        {"12", 12},         {" 12 ", 12},
        {12.9, 12},         {"12.9", 0},
        {"abc", 0},         {-3.7, -3},
        {"-4", -4},         {nullptr, 0},
        {Json::array(), 0}, {std::numeric_limits<double>::infinity(), 0},
        {1e300, INT64_MAX},
    };
    for (const auto& [v, expected] : ints)
        EXPECT_EQ(mw::toInt(v), expected) << v.dump();

    // Texts for infinity, NaN or an overflowing number give 0, so they cannot spread through later
    // sums.
    const std::pair<Json, double> doubles[] = {
        {nullptr, 0}, {"3.5", 3.5}, {"x", 0},         {" 2.25 ", 2.25}, {7, 7},        {"nan", 0},
        {"inf", 0},   {"1e999", 0}, {"-infinity", 0}, {"0x10", 0},      {"1e3", 1000},
    };
    for (const auto& [v, expected] : doubles)
        EXPECT_DOUBLE_EQ(mw::toDouble(v), expected) << v.dump();
}

TEST(Numbers, ReplyNumbersReadNumbersAndTextsAlike) {
    const std::optional<double> none;
    // Unreadable input gives no value here, which lets a caller tell it from a real 0. A boolean
    // does not count as a number.
    const std::pair<Json, std::optional<double>> cases[] = {
        {Json(12.5), 12.5},     {Json(3), 3.0},        {Json("12.50"), 12.5}, {Json(" 3 "), 3.0},
        {Json("-0.25"), -0.25}, {Json("1e3"), 1000.0}, {Json("12,50"), none}, {Json("12..5"), none},
        {Json("abc"), none},    {Json(""), none},      {Json("nan"), none},   {Json("1e999"), none},
        {Json(nullptr), none},  {Json(true), none},    {Json::array(), none}, {Json::object(), none},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(mw::replyNumber(value), expected) << value.dump();
    const Json row{{"price", "4.75"}, {"qty", 2}, {"note", "x"}, {"gone", nullptr}};
    EXPECT_EQ(mw::replyNumberAt(row, "price"), 4.75);
    EXPECT_EQ(mw::replyNumberAt(row, "qty"), 2.0);
    // The fallback serves unreadable text and null as well as a missing key, and also a row that
    // is not an object.
    EXPECT_EQ(mw::replyNumberAt(row, "note", -1), -1.0);
    EXPECT_EQ(mw::replyNumberAt(row, "gone", -1), -1.0);
    EXPECT_EQ(mw::replyNumberAt(row, "missing", 7), 7.0);
    EXPECT_EQ(mw::replyNumberAt(Json::array({1}), "price", 5), 5.0);
}

TEST(Numbers, DecimalText) {
    EXPECT_TRUE(mw::decimalText(nullptr, 2).is_null());
    EXPECT_EQ(mw::decimalText("12.5", 2), "12.50");
    EXPECT_EQ(mw::decimalText(2.675, 2), "2.68");
    EXPECT_EQ(mw::decimalText(3, 0), "3");
    EXPECT_EQ(mw::decimalText(-0.001, 2), "0.00");
    EXPECT_EQ(mw::decimalText(0.1 + 0.2, 3), "0.300");
    EXPECT_THROW(mw::decimalText("abc", 2), mw::FormatError);
}

TEST(Numbers, GroupedNumberText) {
    PlacesGuard g;
    mw::setMoneyPlaces(2);
    EXPECT_EQ(mw::groupedNumberText(1234567.5), "1,234,567.50");
    EXPECT_EQ(mw::groupedNumberText(999.5), "999.50");
    EXPECT_EQ(mw::groupedNumberText(-12.5), "-12.50");
    EXPECT_EQ(mw::groupedNumberText(100), "100.00");
    mw::setMoneyPlaces(0);
    EXPECT_EQ(mw::groupedNumberText(-1000), "-1,000");
    // Rounding must come before grouping: 999.5 becomes 1000 at zero places and only then needs a
    // separator.
    EXPECT_EQ(mw::groupedNumberText(999.5), "1,000");
    EXPECT_EQ(mw::groupedNumberText(123456), "123,456");
}

TEST(Numbers, IsTruthyAndAsText) {
    for (const Json& v : {Json(1), Json("1"), Json(true), Json(1.0)})
        EXPECT_TRUE(mw::isTruthy(v)) << v.dump();
    // Only forms of one and the boolean true count, so both the number 2 and the text "true" are
    // false.
    for (const Json& v : {Json(0), Json("0"), Json("true"), Json(nullptr), Json(2)}) {
        EXPECT_FALSE(mw::isTruthy(v)) << v.dump();
    }
    EXPECT_EQ(mw::asText(nullptr), "null");
    // Text comes back without the quotes that a JSON dump would add.
    EXPECT_EQ(mw::asText("x"), "x");
    EXPECT_EQ(mw::asText(12), "12");
    EXPECT_EQ(mw::asText(3.5), "3.5");
}
