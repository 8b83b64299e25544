// Which job a document becomes (text or picture), the picture's bands on both papers, the
// logo's size, and the direction of the ink.
#include "i18n/Translation.h"
#include "output/escpos/EscPosJobs.h"
#include "output/raster/LogoRaster.h"
#include "output/raster/PrinterJob.h"
#include "output/raster/ReceiptPicture.h"
#include "output/raster/ReceiptScript.h"
#include "output/receipt/ReceiptBuilder.h"
#include "output/receipt/ReceiptFixtures.h"
#include "output/support/EscPosDecoder.h"
#include "support/GuiTestApp.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using mw::PrinterRenderOptions;
using mw::PrinterSettings;
using mw::ReceiptDocument;
using mw::ReceiptLine;

namespace {

PrinterSettings printer(int paper = 80, const char* mode = "auto") {
    PrinterSettings s;
    s.type = "network";
    s.host = "127.0.0.1";
    s.paper = paper;
    s.mode = mode;
    return s;
}

ReceiptDocument receiptOf(std::vector<ReceiptLine> lines) {
    ReceiptDocument doc;
    doc.lines = std::move(lines);
    return doc;
}

mwtest::EscPosJob read(const QByteArray& job) {
    mwtest::EscPosJob decoded = mwtest::decodeEscPos(job);
    EXPECT_TRUE(decoded.ok()) << decoded.error.toStdString();
    return decoded;
}

// Columns holding ink, left and right bound; {-1, -1} for a blank picture (or column).
std::pair<int, int> inkColumns(const mw::RasterImage& img, int fromRow = 0, int toRow = -1,
                               int onlyColumn = -1) {
    int first = -1, last = -1;
    if (toRow < 0)
        toRow = img.height();
    for (int y = fromRow; y < toRow; ++y)
        for (int x = onlyColumn < 0 ? 0 : onlyColumn; x < (onlyColumn < 0 ? img.width() : onlyColumn + 1);
             ++x)
            if (img.isBlack(x, y)) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

QByteArray pngOf(int w, int h, QColor colour) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

PrinterRenderOptions options(Qt::LayoutDirection direction, bool drawerWanted = false) {
    return {drawerWanted, QString(), QStringList(), direction};
}

class PrinterJob : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { mwtest::guiApp(); }
};

TEST_F(PrinterJob, TextOrPictureByDirectionModeAndCharacters) {
    const auto english = receiptOf({ReceiptLine::centered("Corner Shop"), ReceiptLine::pair("Tea", "$1.00")});
    const auto spanish = receiptOf({ReceiptLine::pair("Señor Núñez"), ReceiptLine::pair("Total", "€1,00")});
    const auto cedilla =
        receiptOf({ReceiptLine::pair("Cliente: Çelik"), ReceiptLine::pair("Total", "€1,00")});
    const auto hindi = receiptOf({ReceiptLine::pair(u8"चाय", "1.00")});
    const auto bengaliTaka = receiptOf({ReceiptLine::pair("Total", u8"৳ 17,16,900.00")});
    const auto urdu = receiptOf({ReceiptLine::pair(u8"چائے", "1.00")});
    struct Case {
        const char* name;
        const ReceiptDocument& doc;
        const char* mode;
        Qt::LayoutDirection direction;
        bool picture;
    };
    for (const Case& c : std::vector<Case>{
             {"english auto", english, "auto", Qt::LeftToRight, false},
             {"english graphic", english, "graphic", Qt::LeftToRight, true},
             {"spanish n-tilde and euro", spanish, "auto", Qt::LeftToRight, false},
             {"c-cedilla is not in the map", cedilla, "auto", Qt::LeftToRight, true},
             {"c-cedilla forced to text", cedilla, "text", Qt::LeftToRight, false},
             {"devanagari auto", hindi, "auto", Qt::LeftToRight, true},
             // Text would be "?" for every letter: the code page has no such script.
             {"devanagari forced to text is drawn", hindi, "text", Qt::LeftToRight, true},
             {"a taka sign forced to text is drawn", bengaliTaka, "text", Qt::LeftToRight, true},
             {"urdu auto", urdu, "auto", Qt::RightToLeft, true},
             {"right to left beats mode text", urdu, "text", Qt::RightToLeft, true},
             {"right to left even for latin text", english, "text", Qt::RightToLeft, true},
         }) {
        const auto job = read(mw::renderForPrinter(c.doc, printer(80, c.mode), options(c.direction)));
        EXPECT_EQ(job.pictures.size(), c.picture ? 1u : 0u) << c.name;
        EXPECT_EQ(job.only("line").size(), c.picture ? 0u : c.doc.lines.size()) << c.name;
        // No bold or size commands in a picture job.
        EXPECT_EQ(job.only("size").empty(), c.picture) << c.name;
        EXPECT_EQ(job.only("bold").empty(), c.picture) << c.name;
    }
    // The text job is the text job, byte for byte, drawer and all.
    EXPECT_EQ(mw::renderForPrinter(english, printer(), options(Qt::LeftToRight, true)),
              mw::toEscPosText(english, printer(), true));
}

TEST_F(PrinterJob, LongShopInEveryLanguagePrintsWithoutAQuestionMarkAtBothPapers) {
    for (const mwtest::LongShop& shop : mwtest::longShops()) {
        mw::applyUiLanguage(shop.language);
        mw::MoneyFormat::setCurrent(shop.money());
        const ReceiptDocument doc = mw::buildReceipt(mwtest::longShopReceiptData(shop), mw::receiptLabels());
        const bool latin = shop.language == std::string("en") || shop.language == std::string("es");
        const PrinterRenderOptions script = PrinterRenderOptions::of(mw::receiptScript());
        for (int paper : {58, 80})
            for (const char* mode : {"auto", "text"}) {
                SCOPED_TRACE(std::string(shop.language) + " " + std::to_string(paper) + " " + mode);
                const auto job = read(mw::renderForPrinter(doc, printer(paper, mode), script));
                ASSERT_EQ(job.pictures.size(), latin ? 0u : 1u);
                if (!latin) {
                    EXPECT_EQ(job.pictures[0].width(), mw::paperDots(paper));
                }
                for (const QString& line : job.lines)
                    EXPECT_FALSE(line.contains('?')) << line.toStdString();
                EXPECT_EQ(job.lines.isEmpty(), !latin);
            }
    }
    mw::applyUiLanguage("en");
    mw::MoneyFormat::setCurrent(mw::MoneyFormat{});
}

TEST_F(PrinterJob, PictureBandsSpanThePaperAndCarryLogoAndQr) {
    ReceiptDocument doc = receiptOf({ReceiptLine::centered("Corner Shop", true, true), ReceiptLine::rule()});
    for (int i = 0; i < 12; ++i)
        doc.lines.push_back(ReceiptLine::pair("Item " + QString::number(i), "$1.00"));
    doc.qr = "receipt-qr";
    doc.logo = mw::logoRaster(pngOf(64, 32, Qt::black), 576);
    ASSERT_TRUE(doc.logo);
    for (const auto& [paper, rowBytes] : std::vector<std::pair<int, int>>{{58, 48}, {80, 72}}) {
        PrinterSettings settings = printer(paper, "graphic");
        settings.drawer = true;
        const auto job = read(mw::renderForPrinter(doc, settings, options(Qt::LeftToRight, true)));
        ASSERT_EQ(job.pictures.size(), 2u) << paper;  // the logo, then the receipt
        EXPECT_EQ(job.pictures[0].size(), QSize(64, 32));
        EXPECT_EQ(job.pictures[1].width(), rowBytes * 8);
        const auto bands = job.only("raster");
        ASSERT_GE(bands.size(), 3u) << paper;  // one logo band, then a picture taller than a band
        EXPECT_EQ(bands[0], "raster 8x32");
        const std::string full = "raster " + std::to_string(rowBytes) + "x128";
        const int height = job.pictures[1].height();
        for (std::size_t i = 1; i + 1 < bands.size(); ++i)
            EXPECT_EQ(bands[i], full) << paper;
        EXPECT_EQ(bands.back(), "raster " + std::to_string(rowBytes) + "x" +
                                    std::to_string(height % 128 ? height % 128 : 128));
        EXPECT_EQ(job.commands[2], "drawer");
        EXPECT_EQ(job.only("qr store"), std::vector<std::string>{"qr store receipt-qr"});
        EXPECT_EQ(job.commands.back(), "cut");
    }
}

TEST_F(PrinterJob, LogoIsScaledToFitNeverEnlarged) {
    struct Case {
        int w, h, paperDots, outW, outH;
    };
    for (const Case& c : std::vector<Case>{
             {1000, 400, 576, 317, 127},
             {1000, 600, 576, 233, 140},  // the height limit
             {100, 50, 576, 100, 50},     // never enlarged
             {2000, 10, 576, 317, 8},     // the height raised to 8
             {1000, 400, 384, 211, 84},
             {3, 3, 384, 8, 8},
             {10, 100000, 576, 8, 140},
         }) {
        const mw::LogoSize size = mw::logoSize(c.w, c.h, c.paperDots);
        EXPECT_EQ(size.width, c.outW) << c.w << "x" << c.h << " on " << c.paperDots;
        EXPECT_EQ(size.height, c.outH) << c.w << "x" << c.h << " on " << c.paperDots;
    }
    const auto logo = mw::logoRaster(pngOf(1000, 600, QColor(20, 20, 20)), 576);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width(), 233);
    EXPECT_EQ(logo->height(), 140);
    EXPECT_EQ(inkColumns(*logo), std::make_pair(0, 232));  // dark all over

    // A transparent logo prints white; bytes that are no picture give no logo at all.
    const auto clear = mw::logoRaster(pngOf(40, 40, Qt::transparent), 576);
    ASSERT_TRUE(clear);
    EXPECT_EQ(inkColumns(*clear).first, -1);
    EXPECT_FALSE(mw::logoRaster(QByteArray("not a picture"), 576));
    EXPECT_FALSE(mw::logoRaster(QByteArray(), 576));
}

TEST_F(PrinterJob, LineFontsFollowPaperAndStyle) {
    struct Case {
        int width;
        bool bold, large;
        double size;
        int weight;
    };
    for (const Case& c : std::vector<Case>{{576, false, false, 26, 500},
                                           {576, true, true, 37.7, 700},
                                           {384, false, true, 33.35, 500},
                                           {384, true, false, 23, 700}}) {
        const QFont font = mw::receiptLineFont(ReceiptLine::pair("TOTAL", "", c.bold, c.large), c.width, "",
                                               {"Noto Naskh Arabic"});
        EXPECT_DOUBLE_EQ(font.pointSizeF(), c.size) << c.width << c.large;
        EXPECT_EQ(font.weight(), c.weight) << c.width << c.bold;
        EXPECT_EQ(font.families(), QStringList({"Liberation Sans", "Noto Naskh Arabic", "Liberation Sans"}));
    }
}

TEST_F(PrinterJob, InkFollowsTheDirection) {
    const QString label = u8"کل رقم";
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = dir == Qt::RightToLeft;
        const auto start =
            mw::renderImage(receiptOf({ReceiptLine::pair(label)}), dir, {"Noto Naskh Arabic"}, "", 576);
        const auto [first, last] = inkColumns(start);
        ASSERT_GE(first, 0);
        // A lone text keeps to the start side: the right half right to left.
        if (rtl) {
            EXPECT_GT(first, 288);
            EXPECT_GE(last, 570);
        } else {
            EXPECT_LT(last, 288);
            EXPECT_LE(first, 6);
        }
        // A pair puts its label at the start edge and its amount at the other one.
        const auto pair =
            mw::renderImage(receiptOf({ReceiptLine::pair(label, "1")}), dir, {"Noto Naskh Arabic"}, "", 576);
        const auto amount = inkColumns(pair, 0, pair.height());
        const auto labelOnly = inkColumns(start);
        if (rtl) {
            EXPECT_LT(amount.first, 30);  // the "1" at the left edge
            EXPECT_NEAR(amount.second, labelOnly.second, 1);
        } else {
            EXPECT_GT(amount.second, 546);  // the "1" at the right edge
            EXPECT_NEAR(amount.first, labelOnly.first, 1);
        }
    }
}

TEST_F(PrinterJob, LatinDataReadsAsWrittenOnARightToLeftReceipt) {
    // Numbers, quantities and Latin words keep their order; only the sides change.
    for (const QString text : {"2 x $12.50", "-$1.00", "Thank you!", "12 Mill Road", "2025-03-19 20:30"}) {
        const auto doc = receiptOf({ReceiptLine::centered(text)});
        const auto ltr = mw::renderImage(doc, Qt::LeftToRight, {}, "", 576);
        const auto rtl = mw::renderImage(doc, Qt::RightToLeft, {}, "", 576);
        EXPECT_EQ(ltr.data(), rtl.data()) << text.toStdString();
    }
}

TEST_F(PrinterJob, AnAmountKeepsItsSymbolAfterItsNumberOnEveryLine) {
    // "12.50 ر.س" read as a right-to-left text would put the symbol before the number, on the
    // other side than in "2 x 12.50 ر.س" above it. Read left to right, the number's ink ends
    // where the symbol's begins, never at the edge where the bare number's does.
    const QString symbol = u8" ر.س";
    const QStringList fonts{"Noto Naskh Arabic"};
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        const auto bare =
            mw::renderImage(receiptOf({ReceiptLine::amountPair("2 x", "12.50")}), dir, fonts, "", 576);
        const auto withSymbol = mw::renderImage(receiptOf({ReceiptLine::amountPair("2 x", "12.50" + symbol)}),
                                                dir, fonts, "", 576);
        ASSERT_EQ(bare.height(), withSymbol.height());
        const bool rtl = dir == Qt::RightToLeft;
        // The columns of the bare number at its edge: the right one, or the left one right to left.
        int from = rtl ? 0 : 576, to = rtl ? 0 : 576;
        for (int x = 0; x < 576; ++x)
            for (int y = 0; y < bare.height(); ++y)
                if (bare.isBlack(x, y) && (rtl ? x < 288 : x > 288)) {
                    from = std::min(from, x);
                    to = std::max(to, x);
                }
        if (rtl)
            from = 0;
        else
            to = 575;
        // Which of those columns hold ink (the symbol's taller line may move the digits down).
        int differing = 0;
        for (int x = from; x <= to; ++x)
            differing += inkColumns(bare, 0, -1, x) != inkColumns(withSymbol, 0, -1, x);
        if (rtl)
            EXPECT_EQ(differing, 0)
                << "right to left the number stands at the left edge, the symbol after it";
        else
            EXPECT_GT(differing, 5) << "left to right the symbol takes the right edge";
    }
}

TEST_F(PrinterJob, ControlCharactersInATextDrawAsNothing) {
    // A bell, an escape, a delete, a next-line and a lone carriage return in a stored name.
    const QString name = QString::fromUtf8("Tea\x07\x1B bags\x7F\u0085\r");
    const auto clean =
        mw::renderImage(receiptOf({ReceiptLine::pair("Tea bags", "$1.00")}), Qt::LeftToRight, {}, "", 576);
    const auto dirty =
        mw::renderImage(receiptOf({ReceiptLine::pair(name, "$1.00")}), Qt::LeftToRight, {}, "", 576);
    EXPECT_EQ(dirty.height(), clean.height());
    EXPECT_EQ(dirty.data(), clean.data());
    // A Windows line break is one break, as "\n" is.
    const auto twoLines =
        mw::renderImage(receiptOf({ReceiptLine::centered("Open\nDaily")}), Qt::LeftToRight, {}, "", 576);
    const auto crlf =
        mw::renderImage(receiptOf({ReceiptLine::centered("Open\r\nDaily")}), Qt::LeftToRight, {}, "", 576);
    EXPECT_EQ(crlf.data(), twoLines.data());
}

TEST_F(PrinterJob, LongTextsWrapInAPictureAndRulesAreDashed) {
    const QString longName =
        QString("Extra long espresso beans from the hills, ground for filter ").repeated(2);
    const auto shortPic =
        mw::renderImage(receiptOf({ReceiptLine::pair("Beans", "$1.00")}), Qt::LeftToRight, {}, "", 384);
    const auto longPic =
        mw::renderImage(receiptOf({ReceiptLine::pair(longName, "$1.00")}), Qt::LeftToRight, {}, "", 384);
    // Line height 1.25 × 23: the long name takes at least three lines instead of one.
    EXPECT_GE(longPic.height() - shortPic.height(), int(2 * 1.25 * 23));
    // The text job wraps it as well, whole.
    const auto text =
        read(mw::renderForPrinter(receiptOf({ReceiptLine::pair(longName, "$1.00")}), printer(58)));
    ASSERT_GE(text.lines.size(), 4);
    for (const QString& line : text.lines)
        EXPECT_LE(line.size(), 32) << line.toStdString();
    EXPECT_EQ(text.lines.join(' ').simplified(), longName.simplified() + " $1.00");

    const auto rule = mw::renderImage(receiptOf({ReceiptLine::rule()}), Qt::LeftToRight, {}, "", 384);
    EXPECT_EQ(rule.height(), 6 + 14 + 10);
    for (int x = 0; x < 384; ++x)  // 7 dots of ink, 5 blank, along rows 11 and 12
        for (int y = 0; y < rule.height(); ++y)
            EXPECT_EQ(rule.isBlack(x, y), (y == 11 || y == 12) && x % 12 < 7) << x << "," << y;
}

}  // namespace
