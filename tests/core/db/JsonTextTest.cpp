// encodeJson writes replies with its own writer; its text must equal the library's serializer
// byte for byte, on every kind of value and on damaged text.
#include "core/values/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using mw::Json;

TEST(JsonText, MatchesTheLibraryOnChosenValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // Integers and reals are different kinds of value here, so 0, 0.0 and -0.0 are three separate
    // cases. The text with a zero byte in it passes its length, because a bare literal would end
    // at that byte.
    const std::vector<Json> values{
        nullptr,
        true,
        false,
        0,
        -1,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::uint64_t>::max(),
        0.0,
        -0.0,
        2.0,
        0.1 + 0.2,
        1e21,
        1e-7,
        123456789.125,
        -2.675,
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(),
        inf,
        -inf,
        std::nan(""),
        "",
        "plain",
        "quote \" back \\ slash / ",
        std::string("nul\0in", 6),
        "\b\f\n\r\t\x01\x1f\x7f",
        "Zeytin y\xC4\xB1\xC4\x9F\xC4\xB1 \xD8\xB2\xDB\x8C\xD8\xAA\xD9\x88\xD9\x86 \xF0\x9F\x98\x80",
        "\xC3\x28",
        "\xE2\x82",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xC0\xAF",
        "\xF0\x8F\xBF\xBF",
        "\xFF",
        "ok\xE2",
        Json::array(),
        Json::object(),
        Json::array({1, "a", nullptr, Json::array({Json::object()})}),
        Json{{"b", 1}, {"a", Json{{"z", 2.5}, {"\"k\"\n", Json::array()}}}},
        Json::binary({1, 2, 255}),
        Json::binary({}, 7),
        Json::binary({9}, 0)};
    // EXPECT rather than ASSERT, so one mismatch does not hide those of the values after it.
    for (const Json& v : values)
        EXPECT_EQ(mw::encodeJson(v), mw::libraryEncodeJson(v)) << mw::libraryEncodeJson(v);
}

// Every text of two bytes, and every lead and second byte of the longer sequences: the edges of
// well-formed UTF-8 (overlong forms, surrogates, past U+10FFFF) that decide which texts the
// library writes through and which it replaces.
TEST(JsonText, MatchesTheLibraryOnEveryShortByteSequence) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // The braces make a string of exactly these two characters, zero bytes included; with
            // parentheses the first would be taken as a repeat count.
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(mw::encodeJson(two), mw::libraryEncodeJson(two)) << a << " " << b;
            // These leads announce three bytes (E0 to EF) or four (F0 to F7), so two bytes alone
            // never complete them. One tail byte can finish the first kind and two the second: E2
            // 82 + 80 is whole, while E2 82 + 80 80 leaves a stray continuation byte. "A" breaks
            // the sequence and "" cuts it short.
            if (a >= 0xE0 && a <= 0xF7) {
                for (const char* tail : {"\x80", "\x80\x80", "\xBF\xBF", "A", ""}) {
                    const std::string longer = two + tail;
                    ASSERT_EQ(mw::encodeJson(longer), mw::libraryEncodeJson(longer))
                        << a << " " << b << " " << tail;
                }
            }
        }
    }
}

// Random trees with random bytes in texts and keys, random bit patterns as reals.
class RandomValues {
  public:
    explicit RandomValues(unsigned seed) : rng_(seed) {}

    // Cases 7 and up hold further values and can only be picked while depth is above 0, which is
    // what ends the recursion: value(4) nests at most four containers.
    Json value(int depth) {
        switch (pick(depth > 0 ? 9 : 7)) {
            case 0:
                return nullptr;
            case 1:
                return pick(2) == 1;
            case 2:
                return static_cast<std::int64_t>(rng_());
            case 3:
                return static_cast<std::uint64_t>(rng_());
            case 4: {
                // Copying raw bits reaches infinities, NaNs and denormals, which arithmetic on
                // random numbers would seldom give.
                const std::uint64_t bits = rng_();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return d;
            }
            case 5:
                // Gives -1000.0 to 1000.0 in steps of 0.001: a remainder of 1002500 becomes 2500,
                // then 2.5. The cast to signed comes before the subtraction, which would otherwise
                // wrap for remainders below 1000000.
                return static_cast<double>(static_cast<std::int64_t>(rng_() % 2000001) - 1000000) / 1000.0;
            case 6:
                return text();
            case 7: {
                Json list = Json::array();
                for (int i = pick(5); i > 0; --i)
                    list.push_back(value(depth - 1));
                return list;
            }
            default: {
                Json map = Json::object();
                // A repeated key overwrites the earlier entry, so the object may end up with fewer
                // entries than were picked.
                for (int i = pick(5); i > 0; --i)
                    map[text()] = value(depth - 1);
                return map;
            }
        }
    }

  private:
    // Gives 0 to n - 1; n must be positive, as zero would divide by zero.
    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    std::string text() {
        // Each piece is well-formed by itself, so any joining of them is too. The last three sit
        // at the edges: U+D7FF and U+E000 on either side of the surrogates, and U+10FFFF, the
        // highest code point.
        static const std::vector<std::string> pieces{"a",
                                                     "Z",
                                                     " ",
                                                     "\"",
                                                     "\\",
                                                     "\n",
                                                     "\x01",
                                                     "\x7f",
                                                     "\xC3\xA9",
                                                     "\xD8\xB2",
                                                     "\xE2\x82\xAC",
                                                     "\xF0\x9F\x98\x80",
                                                     "\xED\x9F\xBF",
                                                     "\xEE\x80\x80",
                                                     "\xF4\x8F\xBF\xBF"};
        std::string s;
        for (int i = pick(12); i > 0; --i) {
            // Mostly well-formed pieces, now and then a raw byte that may break the sequence.
            if (pick(8) == 0)
                s += static_cast<char>(rng_() & 0xFF);
            else
                s += pieces[static_cast<std::size_t>(pick(static_cast<int>(pieces.size())))];
        }
        return s;
    }
    // Every draw advances this one state, so adding or reordering draws changes all values that
    // follow for the same seed.
    std::mt19937_64 rng_;
};

TEST(JsonText, MatchesTheLibraryOnRandomValues) {
    // The fixed seed makes a failure repeatable, but value i depends on all draws before it, so it
    // has to be reached by running the loop from the start.
    RandomValues random(20250615);
    for (int i = 0; i < 20000; ++i) {
        const Json v = random.value(4);
        const std::string expected = mw::libraryEncodeJson(v);
        ASSERT_EQ(mw::encodeJson(v), expected) << "value " << i;
    }
}

}  // namespace
