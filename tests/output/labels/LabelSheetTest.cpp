// Label sheets read back the way a shop would check them: every page rendered and each
// label's barcode scanned with zbarimg, texts read with pdftotext, pages counted with pdfinfo.
// With MIRROWEN_SHOTS_DIR set, the rendered pages are kept under its "labels" folder.
#include "output/fonts/PdfFonts.h"
#include "output/labels/LabelBarcode.h"
#include "output/labels/LabelSheet.h"

#include "support/GuiTestApp.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Kind = mw::LabelBarcode::Kind;
using mw::LabelItem;

// Label sheets are built from items, saved as PDF and turned back into something measurable: page
// images for the barcodes, words with positions for the text. scanCell works out where a label
// must lie from the page margin and the grid, cuts out that piece and hands it to the scanner, so
// a label in the wrong cell fails just like an unreadable one. That makes this margin, in points,
// part of the expected layout: it has to agree with the one the sheet is drawn with.
constexpr qreal kMargin = 18;
// Used both to render the page and to turn pixels back into points; the two must stay equal or the
// cut-out cells drift away from the labels.
constexpr int kDpi = 300;

// A valid EAN-13 from its first twelve digits.
QString ean13(const QString& twelve) {
    // Digits at even indexes count once and those at odd indexes three times. For 400638133393
    // that is 20 + 3 * 23 = 89, so the check digit is 10 - 9 = 1.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve[i].unicode() - '0') * (i % 2 ? 3 : 1);
    // The outer % 10 covers a sum that is already a multiple of ten: 10 - 0 would be 10, which is
    // no single digit.
    return twelve + QChar('0' + (10 - sum % 10) % 10);
}

QString wrongCheckDigit(const QString& code) {
    QString out = code;
    // Takes a full 13-digit code. The last digit moves up by one and 9 wraps to 0, so the result
    // always differs from the right check digit: 4006381333931 becomes 4006381333932.
    out[12] = QChar('0' + (code[12].unicode() - '0' + 1) % 10);
    return out;
}

class LabelSheetTest : public ::testing::Test {
  protected:
    // Laying out and drawing text in Qt needs a running GUI application, so it exists before any
    // sheet is built.
    void SetUp() override { mwtest::guiApp(); }

    QString save(const QByteArray& pdf, const QString& name) {
        return mwtest::writeFile(QString::fromStdString((dir / name.toStdString()).string()), pdf);
    }

    QImage page(const QString& pdf, int number) {
        QImage image = mwtest::pdfPageImage(pdf, number, kDpi, QString::fromStdString(dir.str()));
        const QString shots = qEnvironmentVariable("MIRROWEN_SHOTS_DIR");
        // Keeping the picture is optional and cannot fail a test: without the variable, or when
        // the folder cannot be made, it is skipped. Page 1 of thirty.pdf is kept as
        // labels/thirty-1.png.
        if (!shots.isEmpty() && QDir().mkpath(shots + "/labels"))
            image.save(shots + "/labels/" + QFileInfo(pdf).completeBaseName() + "-" +
                       QString::number(number) + ".png");
        return image;
    }

    // What zbarimg reads in one cell of the grid ("EAN-13:…", "CODE-128:…"; empty for none).
    QString scanCell(const QImage& image, int columns, int rows, int index) {
        // The page size is recovered from the picture: about 2480 pixels at 300 dots per inch are
        // 595 points.
        const QSizeF pageSize(image.width() * 72.0 / kDpi, image.height() * 72.0 / kDpi);
        const qreal w = (pageSize.width() - 2 * kMargin) / columns;
        const qreal h = (pageSize.height() - 2 * kMargin) / rows;
        // Cells are counted from 0 along each row and then downwards. With 4 columns, index 5 is
        // the second cell of the second row, since 5 % 4 = 1 and 5 / 4 = 1.
        const QRectF cell(kMargin + (index % columns) * w, kMargin + (index / columns) * h, w, h);
        const qreal k = kDpi / 72.0;
        // Three pixels come off each side so that rounding to whole pixels brings in no sliver of
        // the neighbouring label.
        const QRect pixels =
            QRectF(cell.x() * k + 3, cell.y() * k + 3, cell.width() * k - 6, cell.height() * k - 6)
                .toAlignedRect();
        const QString file = QString::fromStdString(dir.str()) + QString("/cell-%1.png").arg(index);
        image.copy(pixels).save(file);
        // With -q the tool prints just what it decoded, one symbol a line. Two barcodes in one
        // cell would give two lines and so match no expected value.
        return QString::fromUtf8(mwtest::runTool("zbarimg", {"-q", file}).out).trimmed();
    }

    mwtest::TempDir dir;
};

TEST_F(LabelSheetTest, CodesChooseTheirBarcodeAndFallBackRatherThanFail) {
    const QString good = ean13("400638133393");
    // Only thirteen ASCII digits with the right check digit make an EAN-13. Twelve or fourteen
    // digits, a blank or a letter among them, or a wrong check digit fall back to Code 128. The
    // last four have no barcode at all: foreign digits or letters, an empty code, and one that is
    // too long.
    struct Case {
        QString code;
        std::optional<Kind> kind;  // none: printed as plain text
    } cases[] = {
        {good, Kind::Ean13},
        {wrongCheckDigit(good), Kind::Code128},
        {good.left(12), Kind::Code128},
        {good + "0", Kind::Code128},
        {good.left(6) + " " + good.mid(7), Kind::Code128},
        {good.left(12) + "A", Kind::Code128},
        {"SKU-TEA-01", Kind::Code128},
        {QString::fromUtf8("Café-7"), Kind::Code128},
        // Arabic-Indic digits are digits, but not the ones EAN-13 or Code 128 carry.
        {QString::fromUtf8("٤٠٠٦٣٨١٣٣٣٩٣١"), std::nullopt},
        {QString::fromUtf8("چائے-1"), std::nullopt},
        {QString(), std::nullopt},
        {QString(400, 'X'), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto symbol = mw::labelBarcode(c.code);
        // Whether there is a symbol is settled first and with ASSERT, because both optionals are
        // dereferenced after it.
        ASSERT_EQ(symbol.has_value(), c.kind.has_value()) << c.code.toStdString();
        if (symbol) {
            EXPECT_EQ(symbol->kind, *c.kind) << c.code.toStdString();
        }
    }
}

TEST_F(LabelSheetTest, ThirtyLabelsScanBackWithTheirKindsInReadingOrder) {
    std::vector<LabelItem> items;
    QStringList expected;
    // The kinds alternate so that a shifted or swapped label shows up. Every third item has an
    // EAN-13, item 1 a 13-digit code with a wrong check digit, and the rest "SKU-0004" style codes
    // or plain numbers such as 2000006, too short for EAN-13.
    for (int i = 0; i < 30; ++i) {
        LabelItem item;
        item.name = QString("Item %1").arg(i + 1);
        item.priceText = QString("Rs %1.00").arg(100 + i);
        item.copies = 1;
        if (i % 3 == 0) {
            // A 5 and eleven zero-padded digits give the twelve that ean13 needs; for i = 0 that
            // is 500001234567.
            item.code = ean13(QString("5%1").arg(1234567 + i * 7919, 11, 10, QChar('0')));
            expected << "EAN-13:" + item.code;
        } else if (i == 1) {
            item.code = wrongCheckDigit(ean13("590123412345"));
            expected << "CODE-128:" + item.code;
        } else {
            item.code =
                i % 3 == 1 ? QString("SKU-%1").arg(i, 4, 10, QChar('0')) : QString("%1").arg(i * 1000003);
            expected << "CODE-128:" + item.code;
        }
        items.push_back(item);
    }
    // Four columns by ten rows give 40 cells, so 30 labels fill one page and leave ten cells to be
    // checked as empty.
    const QString pdf = save(mw::buildLabelSheetPdf(items, 4, mw::loadPdfScriptFonts(), 10), "thirty.pdf");

    ASSERT_EQ(mwtest::pdfPageCount(pdf), 1);
    const QSizeF size = mwtest::pdfPageSize(pdf);
    EXPECT_NEAR(size.width(), 595.28, 0.5);
    EXPECT_NEAR(size.height(), 841.89, 0.5);
    const QImage image = page(pdf, 1);
    ASSERT_FALSE(image.isNull());
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(scanCell(image, 4, 10, i), expected[i]) << "label " << i + 1;
    for (int i = 30; i < 40; ++i)
        EXPECT_EQ(scanCell(image, 4, 10, i), QString()) << "cell " << i + 1 << " should be empty";

    const QString text = mwtest::pdfText(pdf);
    EXPECT_TRUE(text.contains("Item 30")) << text.toStdString();
    EXPECT_TRUE(text.contains("Rs 129.00"));
    EXPECT_TRUE(text.contains(items[2].code));  // the code printed under its bars
}

TEST_F(LabelSheetTest, CopiesRepeatInItemOrderAndOverflowOntoTheNextPage) {
    const QString first = ean13("871234567890");
    // The last value is the number of copies: 1 + 29 = 30 labels, and the single first one shows
    // that items keep their order.
    std::vector<LabelItem> items{{"First", first, "1.00", 1}, {"Second", "SECOND-2", "2.00", 29}};
    const QString pdf = save(mw::buildLabelSheetPdf(items, 3, {}, 8), "overflow.pdf");

    ASSERT_EQ(mwtest::pdfPageCount(pdf), 2);
    const QImage one = page(pdf, 1);
    EXPECT_EQ(scanCell(one, 3, 8, 0), "EAN-13:" + first);
    EXPECT_EQ(scanCell(one, 3, 8, 1), "CODE-128:SECOND-2");
    EXPECT_EQ(scanCell(one, 3, 8, 2), "CODE-128:SECOND-2");
    EXPECT_EQ(scanCell(one, 3, 8, 23), "CODE-128:SECOND-2");
    // 30 labels at 24 a page: six on the second page, two full rows and nothing after them.
    const QImage two = page(pdf, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(scanCell(two, 3, 8, i), "CODE-128:SECOND-2") << "label " << i + 1;
    EXPECT_EQ(scanCell(two, 3, 8, 6), QString());
}

TEST_F(LabelSheetTest, LongNamesAreCutAndUnencodableCodesPrintAsText) {
    const QString code = ean13("400000000001");
    std::vector<LabelItem> items{
        {"Short", code, "Rs 5.00", 1},
        {"Extraordinarily long product name that cannot fit overflowword", code, "Rs 6.00", 1},
        {QString::fromUtf8("چائے کی پتی"), QString::fromUtf8("چائے-1"), "Rs 7.00", 1},
    };
    const QString pdf = save(mw::buildLabelSheetPdf(items, 3, mw::loadPdfScriptFonts(), 8), "odd.pdf");
    const QImage image = page(pdf, 1);
    // A name too long for its label must not push into the bars, so both codes have to scan alike.
    EXPECT_EQ(scanCell(image, 3, 8, 0), "EAN-13:" + code);
    EXPECT_EQ(scanCell(image, 3, 8, 1), "EAN-13:" + code);
    EXPECT_EQ(scanCell(image, 3, 8, 2), QString());

    const auto words = mwtest::pdfWords(pdf);
    // The pointers lead into words, which therefore has to outlive every use of them.
    auto find = [&](const QString& text) -> const mwtest::PdfWord* {
        for (const auto& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    };
    EXPECT_TRUE(find("Extraordinarily"));
    EXPECT_FALSE(find("overflowword")) << "the name should be cut to one line";
    // Words are split at blanks, so the price is looked up without its "Rs".
    const auto* shortPrice = find("5.00");
    const auto* longPrice = find("6.00");
    ASSERT_TRUE(shortPrice && longPrice);
    EXPECT_NEAR(shortPrice->yMin, longPrice->yMin, 0.5) << "a long name moves nothing under it";
    EXPECT_TRUE(find("7.00"));
    // The unencodable code stands on the label as text, in the script font (pdftotext gives
    // Arabic in its presentation forms): the word stands in the name and in the code.
    const QString text = mwtest::pdfText(pdf).normalized(QString::NormalizationForm_KC);
    EXPECT_EQ(text.count(QString::fromUtf8("چائے")), 2) << text.toStdString();
    // The filter matches part of a name, so a prefix put before an embedded font's name does no
    // harm.
    EXPECT_FALSE(mwtest::pdfFonts(pdf).filter("NotoNaskhArabic").isEmpty())
        << mwtest::pdfFonts(pdf).join(",").toStdString();
}

// An Urdu name or code with a Latin word in it reads from the right: its Urdu word, which comes
// first, stands right of the Latin one.
TEST_F(LabelSheetTest, UrduNamesAndCodesReadFromTheRightAroundTheirLatinWords) {
    const std::vector<LabelItem> items{
        {QString::fromUtf8("دودھ Nestle"), QString::fromUtf8("دودھ A1"), "Rs 7.00", 1}};
    const QString pdf = save(mw::buildLabelSheetPdf(items, 3, mw::loadPdfScriptFonts(), 8), "urdu.pdf");
    const auto words = mwtest::pdfWords(pdf);
    // Counts matches down: nth is lowered only when the text fits, so 0 means the first match and
    // 1 the second.
    const auto on = [&](const QString& text, int nth) -> const mwtest::PdfWord* {
        for (const auto& w : words)
            if (w.text.normalized(QString::NormalizationForm_KC) == text && nth-- == 0)
                return &w;
        return nullptr;
    };
    // The letter before this one does not join to it, so it can be found in the file as a word of
    // its own and stands for the end of the Urdu word.
    const QString heh = QString::fromUtf8("ھ");  // one in the name, one in the code
    for (const auto& [latin, nth] : {std::pair{QString("Nestle"), 0}, std::pair{QString("A1"), 1}}) {
        const auto* latinWord = on(latin, 0);
        const auto* urduWord = on(heh, nth);
        ASSERT_TRUE(latinWord && urduWord) << mwtest::pdfText(pdf).toStdString();
        // The left edge of the Urdu letter is compared with the right edge of the Latin word, so
        // an overlap fails too.
        EXPECT_GT(urduWord->xMin, latinWord->xMax) << latin.toStdString();
    }
}

TEST_F(LabelSheetTest, RefusesAGridWithoutColumnsOrRowsAndGivesAnEmptySheetAPage) {
    // The grid is refused even with no items to place, since a cell's size comes from dividing by
    // both numbers.
    EXPECT_THROW(mw::buildLabelSheetPdf({}, 0, {}, 8), std::invalid_argument);
    EXPECT_THROW(mw::buildLabelSheetPdf({}, 3, {}, 0), std::invalid_argument);
    // Zero copies leave nothing to draw, yet the file must still have a page to be opened or
    // printed.
    const QString pdf = save(mw::buildLabelSheetPdf({{"None", "X", "1", 0}}, 3, {}, 8), "empty.pdf");
    EXPECT_EQ(mwtest::pdfPageCount(pdf), 1);
}

}  // namespace
