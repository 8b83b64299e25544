/*
 * Checks that numbers are read from text and written to text the same way whatever the C locale
 * says. The fixture switches to a comma locale for the duration of a test, so a helper that falls
 * back on locale-dependent C functions gives a visibly wrong result. Reading is strict and reports
 * refusal, while writing covers fixed, shortest, quantity and grouped forms.
 */
#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

// Every case runs in a locale whose decimal mark is a comma: the C library would read "0.05"
// as 0 there and write 7.66 as "7,66".
class NumberText : public ::testing::Test {
  protected:
    // The locale is switched when the member is constructed, before this runs. Failing here keeps
    // the test body from passing under a point locale, where it would prove nothing.
    void SetUp() override { ASSERT_TRUE(comma.active()) << "es_ES.UTF-8 is missing: run scripts/setup.sh"; }
    mwtest::CommaLocale comma;
};

TEST_F(NumberText, ReadsPlainDecimalsWhateverTheLocale) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // A case without a value must be refused. Too small a number, 1e-400, is accepted as 0, but
    // too large a one, 1e400, is refused. Blanks are not skipped, and the whole text must be used
    // up, which rules out "1.2.3".
    const Case cases[] = {
        {"0.05", 0.05}, {"12.5", 12.5}, {"0.01", 0.01}, {"12.50", 12.5}, {"0.001", 0.001}, {"-3", -3.0},
        {"+2.5", 2.5},  {".5", 0.5},    {"5.", 5.0},    {"1e-3", 0.001}, {"2E+2", 200.0},  {"1e-400", 0.0},
        {"1e400", {}},  {"1,5", {}},    {"", {}},       {"-", {}},       {".", {}},        {" 1", {}},
        {"1e", {}},     {"inf", {}},    {"nan", {}},    {"0x10", {}},    {"1.2.3", {}},    {"--1", {}},
    };
    for (const Case& c : cases) {
        // No case expects -99, so a reader that reports success without storing a result is
        // caught.
        double out = -99;
        EXPECT_EQ(mw::readDecimal(c.text, out), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_EQ(out, *c.value) << c.text;
        }
    }
    // Stored and typed texts go through it: a customer balance of 12.50 stays 12.50.
    EXPECT_EQ(mw::toDouble(mw::Json(" 12.50 ")), 12.5);
    EXPECT_EQ(mw::decimalText(mw::Json("12.50"), 2), "12.50");
    double limit = 0;
    ASSERT_TRUE(mw::parseDoubleText("12.5", limit));
    EXPECT_EQ(limit, 12.5);
}

TEST_F(NumberText, WritesWithAPointWhateverTheLocale) {
    EXPECT_EQ(mw::fixedText(7.66, 2), "7.66");
    EXPECT_EQ(mw::fixedText(2.5, 0), "2");  // the binary value's exact tie goes to even
    // A negative number of places works like zero places.
    EXPECT_EQ(mw::fixedText(3, -1), "3");
    EXPECT_EQ(mw::shortestText(0.05), "0.05");
    EXPECT_EQ(mw::shortestText(1e22), "1e+22");
    EXPECT_EQ(mw::shortestFixedText(1e-7), "0.0000001");
    EXPECT_EQ(mw::realText(1), "1.0");
    EXPECT_EQ(mw::realText(0.05), "0.05");
    EXPECT_EQ(mw::significantText(2.5, 14), "2.5");
    EXPECT_EQ(mw::scientificText(1e-5, 13), "1.0000000000000e-05");
    EXPECT_EQ(mw::withoutTrailingZeros("2.500"), "2.5");
    EXPECT_EQ(mw::withoutTrailingZeros("3.000"), "3");
    // Zeros are removed only after a decimal point. Without that rule 100 would become 1.
    EXPECT_EQ(mw::withoutTrailingZeros("100"), "100");
    // The two decimals come from the money places setting, which this test relies on without
    // setting it.
    EXPECT_EQ(mw::groupedNumberText(1234.5), "1,234.50");
}

TEST_F(NumberText, QuantitiesKeepThreeDecimalsAtMost) {
    struct Case {
        double quantity;
        const char* text;
    };
    // Rounding comes before the zeros are dropped: 2.0004 becomes 2.000 and then "2". Values that
    // are not finite give "0", and large ones are written without an exponent.
    const Case cases[] = {{3, "3"},      {0.5, "0.5"},     {0.1 + 0.2, "0.3"},     {0.3333, "0.333"},
                          {2.0004, "2"}, {-1.25, "-1.25"}, {0.0004, "0"},          {1e15, "1000000000000000"},
                          {NAN, "0"},    {INFINITY, "0"},  {1234.5678, "1234.568"}};
    for (const Case& c : cases)
        EXPECT_EQ(mw::quantityText(c.quantity), c.text) << c.quantity;
}

TEST_F(NumberText, GroupsDigitsByThreesOrLakh) {
    struct Case {
        const char* digits;
        const char* separator;
        bool lakh;
        const char* text;
    };
    // Lakh grouping takes three digits from the right and then pairs, so 1234567 becomes
    // 12,34,567. The literals with a no-break space are split because the digits after \xA0 would
    // otherwise be read as part of the escape.
    const Case cases[] = {
        {"1234567", ",", false, "1,234,567"},
        {"123456", ",", false, "123,456"},
        {"123", ",", false, "123"},
        {"1234567", ",", true, "12,34,567"},
        {"123456", ",", true, "1,23,456"},
        {"1234", ".", true, "1.234"},
        {"1234567", "", false, "1234567"},
        {"1234567", "\xC2\xA0", false,
         "1\xC2\xA0"
         "234\xC2\xA0"
         "567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mw::groupDigits(c.digits, c.separator, c.lakh), c.text) << c.digits;
    // The group separator comes before the decimal mark in the arguments.
    EXPECT_EQ(mw::groupedFixedText(1234567.891, 2, ".", ",", false), "1.234.567,89");
}

TEST_F(NumberText, TrimsBlanksAtBothEnds) {
    EXPECT_EQ(mw::trimBlanks(" \t\r\n\f\v12.5 \n"), "12.5");
    EXPECT_EQ(mw::trimBlanks("   "), "");
    EXPECT_EQ(mw::trimBlanks("a b"), "a b");
}
