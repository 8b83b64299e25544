// The list of bills reads each bill's figures straight from its stored text. Whatever the text,
// the figures must be those of the decoded lines, bit for bit: the reader either agrees or
// leaves the text to the decoder.
#include "TablesFixture.h"
#include "backend/sales/tables/OpenTabController.h"
#include "backend/sales/tables/TabLinesSummary.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using mw::Json;
using mw::TabLinesSummary;

namespace {

// Gives lists inside lists: a depth of 3 makes [[[]]]. A depth of 0 gives an empty text.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Stored texts the reader must read itself: the forms the program writes, with the names and
// notes a shop types.
const std::vector<std::string>& writtenTexts() {
    // Built once, on the first call, and shared from then on. Tests pick entries by position (0,
    // 4, 5 and 10), so a new text belongs at the end or those positions have to be changed with
    // it.
    static const std::vector<std::string> texts = [] {
        // Takes the way of the program itself, normalising and then encoding, so the first text
        // has the form that is really stored. Of its three lines the first is sent, the second has
        // no flag and the third says false, which leaves 2 unsent.
        const Json lines = mw::OpenTabController::normaliseTabLines(Json::array({
            Json{{"product_variant_id", 7},
                 {"name", "Tea"},
                 {"quantity", 2},
                 {"unit_price", 1.25},
                 {"sent", true}},
            Json{{"product_variant_id", 8},
                 {"name",
                  "Zeytin ya\xC4\x9F\xC4\xB1 \xD8\xB2\xDB\x8C\xD8\xAA\xD9\x88\xD9\x86 \xF0\x9F\x8D\x94"},
                 {"quantity", 0.3333},
                 {"unit_price", 1234567.895},
                 {"note", "no \"onion\"\\\n\tplease / thanks"}},
            Json{{"product_variant_id", 9},
                 {"name", "Burger"},
                 {"quantity", 1e-3},
                 {"unit_price", 0},
                 {"modifiers",
                  Json::array(
                      {Json{{"name", "Cheese"}, {"price", 0.5}, {"tags", Json::array({1, nullptr})}}})},
                 {"sent", false}},
        }));
        // After the program's own text come hand-written ones that the reader must also handle
        // itself: odd spacing, repeated keys, negative zeros, items that are no lines, values of
        // the wrong type, and very long, large or small figures.
        return std::vector<std::string>{
            mw::encodeJson(lines),
            "[]",
            " [ ] \n",
            "[{}]",
            "[ {\"quantity\" : 2 , \"unit_price\":4.5,\"sent\":true} ,\r\n "
            "{\"quantity\":3,\"unit_price\":0.1} ]",
            // A repeated key counts by its last value.
            "[{\"quantity\":2,\"unit_price\":1.5,\"quantity\":3,\"sent\":true,\"sent\":false}]",
            "[{\"quantity\":-0,\"unit_price\":-1.5},{\"quantity\":-0.0,\"unit_price\":2}]",
            // Not lines: dropped, but still JSON.
            "[1,\"x\",null,true,[{\"quantity\":9}],{\"quantity\":1,\"unit_price\":2}]",
            "[{\"quantity\":true,\"unit_price\":false},{\"quantity\":null,\"unit_price\":3}]",
            "[{\"quantity\":[1,2],\"unit_price\":{\"a\":1}},{\"quantity\":2,\"unit_price\":{}}]",
            "[{\"sent\":1},{\"sent\":\"true\"},{\"sent\":null},{\"sent\":true}]",
            "[{\"quantity\":12345678901234567890,\"unit_price\":1},{\"quantity\":-9223372036854775809,\"unit_"
            "price\":1}]",
            "[{\"quantity\":1E2,\"unit_price\":2.5e-3},{\"quantity\":0.1,\"unit_price\":0.2},{\"quantity\":"
            "1e308,\"unit_price\":1}]",
            "[{\"quantity\":123456789012345678901234567890,\"unit_price\":3.0000000000000000000001}]",
            "[{\"quantity\":4e-320,\"unit_price\":1e300}]",
        };
    }();
    return texts;
}

// Texts the reader may leave to the decoder: escapes it does not follow, figures written as
// text, values beyond a double, deep lists, and text the decoder refuses.
const std::vector<std::string>& otherTexts() {
    // Zero characters are added through std::string(1, '\0') because a string built from a plain
    // literal would end at the first one. The texts with 300 nested lists put the depth at the
    // top, beside a line and inside a line.
    static const std::vector<std::string> texts{
        "",
        "   ",
        "[",
        "]",
        "[1,]",
        "[,1]",
        "[{\"quantity\":1,}]",
        "[{\"quantity\" 1}]",
        "[{quantity:1}]",
        "[{\"quantity\":01}]",
        "[{\"quantity\":1.}]",
        "[{\"quantity\":.5}]",
        "[{\"quantity\":+1}]",
        "[{\"quantity\":-}]",
        "[{\"quantity\":1e}]",
        "[{\"quantity\":0x10}]",
        "[{\"quantity\":Infinity}]",
        "[{\"quantity\":NaN}]",
        "[tru]",
        "[true false]",
        "[{}] x",
        "[{}][]",
        "{\"quantity\":1,\"unit_price\":2}",
        "null",
        "\"[]\"",
        "\xEF\xBB\xBF[{\"quantity\":2,\"unit_price\":2}]",
        "[\"a\x01\"]",
        "[\"\xC3\x28\"]",
        "[\"\xC0\xAF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xE2\x82\"]",
        "[\"unterminated]",
        "[\"bad \\x escape\"]",
        "[{\"name\":\"\\u00e9\\ud83c\\udf54\",\"quantity\":2,\"unit_price\":1}]",
        "[{\"name\":\"\\ud83c\",\"quantity\":2,\"unit_price\":1}]",
        "[{\"quantit\\u0079\":3,\"unit_price\":1}]",
        "[{\"quan\\ttity\":3,\"unit_price\":1}]",
        "[{\"quantity\":\"2.5\",\"unit_price\":2},{\"quantity\":\"2,5\",\"unit_price\":2}]",
        "[{\"quantity\":1e400,\"unit_price\":1},{\"quantity\":2,\"unit_price\":1}]",
        "[{\"quantity\":-1e400,\"unit_price\":1}]",
        "[{\"quantity\":1e-400,\"unit_price\":5}]",
        "[{\"quantity\":1,\"unit_price\":2}" + std::string(1, '\0') + "]",
        "[{\"name\":\"a" + std::string(1, '\0') + "b\",\"quantity\":1,\"unit_price\":2}]",
        nested(300),
        "[" + nested(300) + ",{\"quantity\":1,\"unit_price\":2}]",
        "[{\"quantity\":1,\"unit_price\":2,\"modifiers\":" + nested(300) + "}]",
    };
    return texts;
}

// Compares the two ways to a bill's figures: decoding the text and adding up the lines, which
// serves as the reference, and scanning the text directly. With mustRead set, a scan that gives up
// is a failure; otherwise giving up is accepted, but an answer still has to be the right one.
void expectSameFigures(const std::string& text, bool mustRead) {
    const TabLinesSummary decoded = TabLinesSummary::of(mw::OpenTabController::decodeTabLines(Json(text)));
    const auto read = TabLinesSummary::scan(text);
    if (mustRead) {
        // The assertion leaves this function only, so the caller's loop goes on with the next
        // text.
        ASSERT_TRUE(read.has_value()) << text;
    }
    if (!read)
        return;
    // Compares the bits of the doubles because == would let 0.0 pass for -0.0 and would hold two
    // equal NaNs to be different.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read->total), std::bit_cast<std::uint64_t>(decoded.total))
        << text << ": read " << read->total << ", decoded " << decoded.total;
    EXPECT_EQ(read->unsent, decoded.unsent) << text;
}

}  // namespace

// Has a name of its own because GoogleTest does not allow TEST and TEST_F in one suite, and the
// tests of the reader alone need no database.
class TabLinesSummaryRoutes : public mwtest::TablesFixture {
  protected:
    mwtest::FixedClock clock{"2026-03-01 18:30:00"};
};

// Runs the fixed texts first, then random figures, and last a few sums worked out by hand.
TEST(TabLinesSummary, ReadFiguresAreTheDecodedOnes) {
    for (const auto& text : writtenTexts())
        expectSameFigures(text, true);
    for (const auto& text : otherTexts())
        expectSameFigures(text, false);
    // Figures of every length and scale, as typed or as computed: each must read as the
    // decoder reads it.
    std::mt19937_64 random(47);
    // Gives n random digits, possibly with zeros in front, and an empty text for 0.
    const auto digits = [&](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += static_cast<char>('0' + random() % 10);
        return out;
    };
    // 400 texts of 8 lines with two figures each make 6400 figures. The generator has a fixed
    // seed, so a failure can be brought back.
    for (int round = 0; round < 400; ++round) {
        std::string text = "[";
        for (int i = 0; i < 8; ++i) {
            const auto figure = [&] {
                // One figure in four is negative, about half have a fraction and one in three an
                // exponent. The first digit is 1 to 9, as JSON allows no leading zero in a longer
                // number. With at most 20 whole digits and an exponent up to 39 the products stay
                // far inside the range of a double, so the reader has no reason to give up.
                std::string f = random() % 4 == 0 ? "-" : "";
                const int whole = 1 + static_cast<int>(random() % 20);
                f += std::to_string(1 + random() % 9) + digits(whole - 1);
                if (random() % 2)
                    f += "." + digits(1 + static_cast<int>(random() % 20));
                if (random() % 3 == 0)
                    f += (random() % 2 ? "e" : "E-") + std::to_string(random() % 40);
                return f;
            };
            text += (i ? "," : "") + std::string("{\"quantity\":") + figure() +
                    ",\"unit_price\":" + figure() + "}";
        }
        text += "]";
        expectSameFigures(text, true);
    }
    // A few figures by hand, so agreeing on a wrong sum cannot pass.
    const auto two = TabLinesSummary::scan(writtenTexts()[4]);
    ASSERT_TRUE(two);
    EXPECT_DOUBLE_EQ(two->total, 2 * 4.5 + 3 * 0.1);
    EXPECT_EQ(two->unsent, 1);
    // Position 5 repeats keys within one line: quantity 3 replaces 2, giving 3 x 1.5 = 4.5, and
    // the later false makes the line unsent.
    const auto repeated = TabLinesSummary::scan(writtenTexts()[5]);
    ASSERT_TRUE(repeated);
    EXPECT_DOUBLE_EQ(repeated->total, 4.5);
    EXPECT_EQ(repeated->unsent, 1);
    // Position 10 has the flags 1, "true", null and true. In stored text only the real true counts
    // as sent, so three are left; turning other spellings into true happens earlier, when lines
    // are normalised.
    const auto flags = TabLinesSummary::scan(writtenTexts()[10]);
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->unsent, 3);
}

// Through the routes: each bill in the list shows what the bill itself shows, lines aside.
TEST_F(TabLinesSummaryRoutes, TheListShowsEachBillsOwnFigures) {
    const Json table = makeTable("T1");
    std::vector<std::string> texts = writtenTexts();
    texts.insert(texts.end(), otherTexts().begin(), otherTexts().end());
    std::vector<Json> tabs;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The first bill gets a table, a label and covers so that these fields are compared with
        // real values; the others are opened empty.
        const Json tab = openTab(
            i == 0 ? Json{{"table_id", table["id"]}, {"label", "L\xC3\xA9"}, {"covers", 2}} : Json::object());
        // Written past the routes, which would normalise the lines or refuse them.
        db->execute("UPDATE open_tabs SET lines = ? WHERE id = ?", Json::array({texts[i], tab["id"]}));
        tabs.push_back(tab);
    }
    // One more bill has NULL instead of a text, hence the + 1 in the size below.
    const auto none = db->insert("open_tabs", Json{{"tenant_id", tenant}, {"lines", nullptr}});
    const Json list = asOwner("GET", "/tabs")["data"];
    ASSERT_EQ(list.size(), texts.size() + 1);
    for (const Json& item : list) {
        Json shown = asOwner("GET", "/tabs/" + item["id"].dump())["data"];
        shown.erase("lines");
        // Comparing the encoded texts is stricter than comparing the values: 0 against 0.0 would
        // show up as a difference.
        EXPECT_EQ(mw::encodeJson(item), mw::encodeJson(shown));
        if (item["id"] == tabs[0]["id"]) {
            EXPECT_EQ(item["table_name"], "T1");
            EXPECT_EQ(item["unsent"], 2);
        }
        if (item["id"] == none) {
            EXPECT_EQ(item["unsent"], 0);
        }
    }
}
