// The page flow read back from the PDF file: where page breaks fall, what repeats on each
// page, the page numbers, right-to-left mirroring and strip pages.
#include "output/fonts/DrawnText.h"
#include "output/fonts/PdfFonts.h"
#include "output/pdf/PdfDocument.h"
#include "output/pdf/PdfGap.h"
#include "output/pdf/PdfParagraph.h"
#include "output/pdf/PdfRow.h"
#include "output/pdf/PdfTable.h"

#include "support/GuiTestApp.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using mw::PdfAlign;
using mw::PdfBlocks;
using mw::PdfTextStyle;

// Each test stacks blocks in a document, renders it to a file and asks the PDF tools which words
// stand on which page and where. Positions are in points and grow to the right and downwards, so a
// larger yMin is lower on the page. Pages are numbered from 1. Blocks and footer have to be added
// before saving, because saving is what renders the document; the page count is read after that.
// Most checks compare positions with the margins given to the page setup.
std::shared_ptr<mw::PdfParagraph> text(const QString& s, PdfAlign align = PdfAlign::Leading,
                                       qreal size = 10) {
    return std::make_shared<mw::PdfParagraph>(s, PdfTextStyle{size, false}, align);
}

// The footer is a function of page and page count, so its blocks are made anew for each page once
// the total is known. Right is an absolute side and does not follow the reading direction.
mw::PdfDocument::Footer pageNumbers() {
    return [](int page, int count) {
        return PdfBlocks{std::make_shared<mw::PdfParagraph>(QString("%1 / %2").arg(page).arg(count),
                                                            PdfTextStyle{8}, PdfAlign::Right)};
    };
}

class PdfLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { mwtest::guiApp(); }
    // Rendering happens here. Documents saved under the same name overwrite each other, so a path
    // is good until the next save with that name.
    QString save(mw::PdfDocument& doc, const char* name = "doc.pdf") {
        return mwtest::writeFile(QString::fromStdString((dir / name).string()), doc.render());
    }
    std::vector<mwtest::PdfWord> words(const QString& path) { return mwtest::pdfWords(path); }
    mwtest::TempDir dir;
};

// Returns the first match, with page 0 meaning any page. The pointer leads into the given vector,
// so callers keep that in a variable of its own.
const mwtest::PdfWord* find(const std::vector<mwtest::PdfWord>& words, const QString& text, int page = 0) {
    for (const auto& w : words)
        if (w.text == text && (page == 0 || w.page == page))
            return &w;
    return nullptr;
}

TEST_F(PdfLayoutTest, LongTableRepeatsItsHeaderNeverSplitsARowAndNumbersThePages) {
    mw::PdfDocument doc(mw::PdfPageSetup::a4(36), mw::standardPdfFontSet({}), false);
    doc.add(text("Heading", PdfAlign::Leading, 18));
    std::vector<QStringList> rows;
    // Every seventh row gets a second line. These taller rows are the ones a page break could cut
    // in two.
    for (int i = 1; i <= 90; ++i)
        rows.push_back({QString("row%1").arg(i) + (i % 7 == 0 ? QString("\nnote%1").arg(i) : QString()),
                        QString::number(i)});
    doc.add(std::make_shared<mw::PdfTable>(QStringList{"Item", "Qty"}, rows));
    doc.setPageFooter(pageNumbers());
    const QString path = save(doc);

    const int pages = mwtest::pdfPageCount(path);
    // With a single page the checks for repeated headers and whole rows would prove nothing, so
    // the test stops here.
    ASSERT_GE(pages, 2);
    EXPECT_EQ(pages, doc.pageCount());
    const auto all = words(path);
    std::map<int, double> headerTop;
    for (int page = 1; page <= pages; ++page) {
        const auto* header = find(all, "Item", page);
        ASSERT_NE(header, nullptr) << "header on page " << page;
        headerTop[page] = header->yMin;
        // pdftotext closes up the thin blanks around the slash.
        const QString pageText = mwtest::pdfText(path, page).remove(' ');
        // The pair may not touch other digits; otherwise "1/2" would also be found in "11/2" or
        // "1/25".
        EXPECT_TRUE(
            pageText.contains(QRegularExpression(QString("(^|\\D)%1/%2(\\D|$)").arg(page).arg(pages))))
            << "page " << page;
    }
    EXPECT_EQ(find(all, "Heading", 2), nullptr);  // only the header row repeats
    for (int i = 1; i <= 90; ++i) {
        // Counting shows a row that is lost or drawn twice at a break. Whole words are compared,
        // so "row1" does not match "row10".
        int seen = 0;
        const mwtest::PdfWord* row = nullptr;
        for (const auto& w : all)
            if (w.text == QString("row%1").arg(i))
                ++seen, row = &w;
        ASSERT_EQ(seen, 1) << "row " << i;
        EXPECT_GT(row->yMin, headerTop[row->page]) << "row " << i << " below its page's header";
        // The page is 842 points high and the bottom margin 36, so a row has to end above 806.
        EXPECT_LT(row->yMax, 842 - 36);
        if (i % 7 == 0) {
            const auto* note = find(all, QString("note%1").arg(i));
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->page, row->page) << "row " << i << " kept whole";
        }
    }
}

TEST_F(PdfLayoutTest, HeaderRowIsNeverLeftAloneAtTheFootOfAPage) {
    // Fill the first page until the header fits but the header and a first row do not.
    for (int lines = 40; lines < 80; ++lines) {
        mw::PdfDocument doc(mw::PdfPageSetup::a4(36), mw::standardPdfFontSet({}), false);
        QStringList filler;
        for (int i = 0; i < lines; ++i)
            filler << QString("filler%1").arg(i);
        doc.add(text(filler.join('\n')));
        doc.add(std::make_shared<mw::PdfTable>(QStringList{"Head"},
                                               std::vector<QStringList>{{"first"}, {"second"}}));
        const auto all = words(save(doc));
        const auto* head = find(all, "Head");
        const auto* first = find(all, "first");
        ASSERT_TRUE(head && first);
        // find gives the first header. One left alone at the foot would be on page 1 while the
        // first row is on page 2.
        EXPECT_EQ(head->page, first->page) << lines << " filler lines";
        int heads = 0;
        for (const auto& w : all)
            heads += w.text == "Head";
        if (head->page == 1) {
            // A header on page 1 appears once when both rows fit under it, and twice when the
            // second row moves to the next page and takes a repeated header along.
            EXPECT_EQ(heads, find(all, "second")->page == 1 ? 1 : 2);
        }
    }
}

TEST_F(PdfLayoutTest, RightToLeftPagesMirrorPositionsButNotAbsoluteAlignments) {
    struct Case {
        bool rtl;
        bool leadingOnRight;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.rtl ? "right to left" : "left to right");
        mw::PdfDocument doc(mw::PdfPageSetup::a4(36), mw::standardPdfFontSet({}), c.rtl);
        doc.add(text("leadingword"));
        doc.add(text("trailingword", PdfAlign::Trailing));
        doc.add(text("rightword", PdfAlign::Right));
        doc.add(std::make_shared<mw::PdfTable>(QStringList{"firstcol", "secondcol"},
                                               std::vector<QStringList>{{"a1", "b1"}}));
        // A 230-point box pushed to the trailing end by an empty flexible item.
        doc.add(
            std::make_shared<mw::PdfRow>(std::vector<mw::PdfRowItem>{{{}, 0, 1}, {{text("boxword")}, 230}}));
        const auto all = words(save(doc));
        // Half the width of an A4 page; a word's centre on one side or the other tells where it
        // was aligned.
        const double middle = 595.0 / 2;
        // A missing word is reported and then counted as 0.0, so the other comparisons still run
        // without a null pointer.
        auto centre = [&](const char* w) {
            const auto* word = find(all, w);
            EXPECT_NE(word, nullptr) << w;
            return word ? (word->xMin + word->xMax) / 2 : 0.0;
        };
        // Leading and trailing swap sides with the direction, and so do the table's columns, while
        // Right stays on the right in both runs.
        EXPECT_EQ(centre("leadingword") > middle, c.leadingOnRight);
        EXPECT_EQ(centre("trailingword") > middle, !c.leadingOnRight);
        EXPECT_GT(centre("rightword"), middle);
        EXPECT_EQ(centre("firstcol") > centre("secondcol"), c.rtl);
        EXPECT_EQ(centre("a1") > middle, c.leadingOnRight);
        // The box starts at the middle of its 230 points: its leading edge is 230 from the
        // trailing margin.
        const auto* box = find(all, "boxword");
        ASSERT_NE(box, nullptr);
        if (c.rtl) {
            // Mirrored, the box covers 36 to 266 and its text begins at the right end, 266. Left
            // to right it covers 329 to 559 and its text begins at 329.
            EXPECT_NEAR(box->xMax, 36 + 230, 2);
        } else {
            EXPECT_NEAR(box->xMin, 595 - 36 - 230, 2);
        }
    }
}

TEST_F(PdfLayoutTest, ControlCharactersInATextDrawAsNothing) {
    // Control characters vanish, while a tab stays. A line feed, with or without a carriage return
    // before it, becomes one line separator; a carriage return alone is dropped, so "c\rd" gives
    // "cd".
    const std::pair<QString, QString> cases[] = {
        {QString::fromUtf8("Tea\x07\x1B bags\x7F\u0085"), "Tea bags"},
        {"a\r\nb\nc\rd", QString("a") + QChar::LineSeparator + "b" + QChar::LineSeparator + "cd"},
        {"tab\tstays", "tab\tstays"},
        {QString::fromUtf8("اردو\x01 é"), QString::fromUtf8("اردو é")},
    };
    // Inside this loop the name text is the input string and hides the helper function of the same
    // name.
    for (const auto& [text, drawn] : cases)
        EXPECT_EQ(mw::drawnText(text), drawn) << text.toStdString();

    // Read back from the file: the word after the control characters stands where it stands
    // without them, so nothing was drawn in their place.
    auto wordAfter = [&](const QString& name, const char* file) {
        mw::PdfDocument doc(mw::PdfPageSetup::a4(36), mw::standardPdfFontSet({}), false);
        doc.add(text(name + " teabags"));
        const auto all = words(save(doc, file));
        const auto* word = find(all, "teabags");
        EXPECT_NE(word, nullptr) << file;
        // The -1.0 for a missing word lies outside the page, so it cannot agree with a real
        // position.
        return word ? word->xMin : -1.0;
    };
    // Both documents differ just in the control characters, so even a narrow placeholder glyph
    // would move the word by more than this tolerance.
    EXPECT_NEAR(wordAfter(QString::fromUtf8("Green\x07\x1B\x7F\u0085"), "dirty.pdf"),
                wordAfter("Green", "clean.pdf"), 0.01);
}

TEST_F(PdfLayoutTest, StripPageIsAsLongAsItsContentAndSplitsPastTheLongestPage) {
    auto strip = [&](int lines, const char* name) {
        mw::PdfDocument doc(mw::PdfPageSetup::strip(226.77, 11.34), mw::receiptPdfFontSet({}), false);
        QStringList all;
        // The dots turn each line into one unbroken 40-character word. If it wrapped, the lookups
        // further down would not find it whole.
        for (int i = 0; i < lines; ++i)
            all << QString("line%1").arg(i).leftJustified(40, '.');
        doc.add(text(all.join('\n'), PdfAlign::Leading, 8));
        return save(doc, name);
    };
    const QString shortPath = strip(60, "short.pdf");
    ASSERT_EQ(mwtest::pdfPageCount(shortPath), 1);
    const QSizeF size = mwtest::pdfPageSize(shortPath);
    EXPECT_NEAR(size.width(), 226.77, 1);
    const auto shortWords = words(shortPath);
    const auto* first = find(shortWords, QString("line0").leftJustified(40, '.'));
    const auto* last = find(shortWords, QString("line59").leftJustified(40, '.'));
    ASSERT_TRUE(first && last) << "a 40-column line does not wrap";
    // The first line has to start at the top margin and the last to end one margin above the
    // bottom edge, which together show that the page height follows the content.
    EXPECT_NEAR(first->yMin, 11.34, 3);
    EXPECT_NEAR(size.height() - last->yMax, 11.34, 4);

    const QString longPath = strip(2000, "long.pdf");
    const int pages = mwtest::pdfPageCount(longPath);
    // The length is capped, so 2000 lines have to continue on further pages.
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page)
        EXPECT_LE(mwtest::pdfPageSize(longPath, page).height(), mw::PdfDocument::maxPageHeight);
    const auto longWords = words(longPath);
    // Finding the last line on the last page shows that nothing was lost in splitting and that no
    // blank page follows.
    EXPECT_NE(find(longWords, QString("line1999").leftJustified(40, '.'), pages), nullptr);
}

TEST_F(PdfLayoutTest, GapsVanishAtTheTopOfAPage) {
    mw::PdfDocument doc(mw::PdfPageSetup::a4(36), mw::standardPdfFontSet({}), false);
    QStringList filler;
    // Far more lines than one page holds, so the text itself runs over several pages before the
    // gap.
    for (int i = 0; i < 300; ++i)
        filler << QString("f%1").arg(i);
    doc.add(text(filler.join('\n')));
    doc.add(std::make_shared<mw::PdfGap>(200));
    doc.add(text("after"));
    const auto all = words(save(doc));
    const auto* after = find(all, "after");
    const auto* last = find(all, "f299");
    ASSERT_TRUE(after && last);
    // The rule applies only if the gap falls at a break. When the word still fits on the page of
    // the last line, the gap rightly stays and there is nothing to check.
    if (after->page != last->page) {
        // The word stands at the top margin of 36; a gap that was kept would push it down to about
        // 236.
        EXPECT_NEAR(after->yMin, 36, 3);
    }
}

}  // namespace
