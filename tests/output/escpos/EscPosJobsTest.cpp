// Whole printer jobs: a document as text at both paper widths, with and without the drawer and
// the cut, and as a picture; read back command by command.
#include "i18n/Translation.h"
#include "output/escpos/EscPosBuilder.h"
#include "output/escpos/EscPosJobs.h"
#include "output/receipt/ReceiptBuilder.h"
#include "output/receipt/ReceiptFixtures.h"
#include "output/receipt/ReceiptText.h"
#include "output/support/EscPosDecoder.h"

#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

using mw::PrinterSettings;
using mw::ReceiptDocument;
using mw::ReceiptLine;
using Commands = std::vector<std::string>;

namespace {

// The defaults describe an 80 mm network printer that cuts, has no drawer and is in "auto" mode,
// so a test passes just the arguments it varies.
PrinterSettings printer(int paper = 80, bool cut = true, bool drawer = false, const char* mode = "auto") {
    PrinterSettings s;
    s.type = "network";
    s.host = "127.0.0.1";
    s.paper = paper;
    s.cut = cut;
    s.drawer = drawer;
    s.mode = mode;
    return s;
}

// One large bold centred line, one label and amount, and one rule: a line of each kind, small
// enough for the byte-for-byte test to spell out in full.
ReceiptDocument smallReceipt() {
    ReceiptDocument doc;
    doc.lines = {ReceiptLine::centered("Shop", true, true), ReceiptLine::pair("Tea", "$1.00"),
                 ReceiptLine::rule()};
    return doc;
}

// A decoding error is reported with EXPECT, so the caller still gets what was decoded and its own
// checks add to the failure message.
mwtest::EscPosJob read(const QByteArray& job) {
    mwtest::EscPosJob decoded = mwtest::decodeEscPos(job);
    EXPECT_TRUE(decoded.ok()) << decoded.error.toStdString();
    return decoded;
}

// The count is capped at the list's size. Without the cap, a job with fewer than n commands would
// give an iterator before begin().
Commands tail(const Commands& all, std::size_t n) {
    return Commands(all.end() - std::min(n, all.size()), all.end());
}

}  // namespace

TEST(EscPosTextJob, SmallReceiptByteForByte) {
    // The drawer is asked for here, but printer() has none, so the expected bytes hold no pulse
    // between the code page and the first line.
    const QByteArray job = mw::toEscPosText(smallReceipt(), printer(), true);
    // ESC @ resets the printer, then ESC t selects code page 0x13, the "codepage 19" of the
    // decoded jobs.
    QByteArray expected = QByteArray::fromHex("1B401B7413");
    // The style comes in full before each line, in the order bold (ESC E), size (GS !, 0x11 for
    // double width and height), alignment (ESC a).
    expected += QByteArray::fromHex("1B45011D21111B6101") + "Shop\n";
    // 3 characters of "Tea" and 5 of "$1.00" leave 40 of the 48 columns for spaces.
    expected += QByteArray::fromHex("1B45001D21001B6100") + "Tea" + QByteArray(40, ' ') + "$1.00\n";
    expected += QByteArray::fromHex("1B45001D21001B6100") + QByteArray(48, '-') + "\n";
    // The style is reset once more before the paper moves, then the job feeds 4 lines and cuts
    // with GS V.
    expected += QByteArray::fromHex("1B45001D21001B6100") + QByteArray::fromHex("1B6404") +
                QByteArray::fromHex("1D564203");
    // Comparing hex text rather than raw bytes makes a failure readable, since most of the
    // commands are unprintable.
    EXPECT_EQ(job.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(EscPosTextJob, DrawerAndCutFollowTheSettings) {
    struct Case {
        bool drawerWanted, drawer, cut;
        bool pulse;
        Commands ending;
    };
    // The drawer opens when it is both asked for and set up. With a cut the job ends in "feed 4",
    // "cut"; without one it feeds 6 lines, and the second command from the end is then the style
    // reset's "align 0".
    for (const Case& c : std::vector<Case>{
             {true, true, true, true, {"feed 4", "cut"}},
             {true, false, true, false, {"feed 4", "cut"}},       // asked, but the printer has no drawer
             {false, true, false, false, {"align 0", "feed 6"}},  // drawer set up, not asked
             {true, true, false, true, {"align 0", "feed 6"}},
         }) {
        const auto job = read(mw::toEscPosText(smallReceipt(), printer(80, c.cut, c.drawer), c.drawerWanted));
        EXPECT_EQ(job.only("drawer").size(), c.pulse ? 1u : 0u) << c.drawerWanted << c.drawer << c.cut;
        EXPECT_EQ(tail(job.commands, 2), c.ending);
        EXPECT_EQ(job.only("cut").size(), c.cut ? 1u : 0u);
        if (c.pulse) {  // the drawer opens first, before anything prints
            // Index 2 comes right after "init" and "codepage 19".
            EXPECT_EQ(job.commands[2], "drawer");
        }
    }
    const QByteArray noCut = mw::toEscPosText(smallReceipt(), printer(80, false), false);
    // Raw bytes confirm the decoded result: the job ends on ESC d 6, and GS V, the start of a cut
    // command, appears nowhere.
    EXPECT_TRUE(noCut.endsWith(QByteArray::fromHex("1B6406")));
    EXPECT_FALSE(noCut.contains(QByteArray::fromHex("1D56")));
}

TEST(EscPosTextJob, FiftyEightMillimetrePaperHas32ColumnsAndLargeLinesHalfAsMany) {
    ReceiptDocument doc;
    ReceiptLine bigRule = ReceiptLine::rule();
    bigRule.large = true;
    // Large text has 16 columns on this paper. "TOTAL" and "$1,234.50" take 5 + 9 = 14, so two
    // spaces join them. "GRAND TOTAL DUE" needs 15 + 9 = 24, so its amount moves down, padded by 7
    // spaces to end at column 16. The longest label wraps first, and the amount still gets a line
    // of its own although it would fit beside "NOW".
    doc.lines = {ReceiptLine::pair("TOTAL", "$1,234.50", true, true),
                 ReceiptLine::pair("GRAND TOTAL DUE", "$1,234.50", true, true),
                 ReceiptLine::pair("GRAND TOTAL DUE NOW", "$1,234.50", true, true),
                 ReceiptLine::pair("Tea", "$1.00"),
                 ReceiptLine::pair(QString(40, 'n')),
                 ReceiptLine::centered(QString(20, 'A') + "\n" + QString(20, 'B')),
                 bigRule};
    const auto job = read(mw::toEscPosText(doc, printer(58), false));
    // A label and an amount that do not fit together: the amount on its own line at the edge.
    EXPECT_EQ(job.lines, (QStringList{"TOTAL  $1,234.50", "GRAND TOTAL DUE", "       $1,234.50",
                                      "GRAND TOTAL DUE", "NOW", "       $1,234.50",
                                      "Tea" + QString(24, ' ') + "$1.00", QString(32, 'n'), QString(8, 'n'),
                                      // each line of a text with a line break is a line of its own
                                      QString(20, 'A'), QString(20, 'B'), QString(32, '-')}));
    // Twelve printed lines come from seven document lines, yet there are eight size commands: one
    // for each document line, shared by its wrapped pieces, and one for the reset at the end. The
    // bold commands count the same way.
    EXPECT_EQ(job.only("size"), (Commands{"size 2x2", "size 2x2", "size 2x2", "size 1x1", "size 1x1",
                                          "size 1x1", "size 2x2", "size 1x1"}));
    EXPECT_EQ(job.only("bold"), (Commands{"bold on", "bold on", "bold on", "bold off", "bold off", "bold off",
                                          "bold off", "bold off"}));
    const auto wide = read(mw::toEscPosText(doc, printer(80), false));
    // Large text on 80 mm paper has 24 columns: 5 + 10 + 9.
    EXPECT_EQ(wide.lines[0], "TOTAL" + QString(10, ' ') + "$1,234.50");
    EXPECT_EQ(wide.lines.back(), QString(48, '-'));
}

TEST(EscPosTextJob, CharactersPrintThroughTheMapAndTheQrFollowsTheLines) {
    ReceiptDocument doc;
    // U+202F is the narrow no-break space that some number formats use for grouping. It has to
    // come out as an ordinary space.
    doc.lines = {ReceiptLine::pair(QString::fromUtf8("Jalapeño"), QString::fromUtf8("€3\u202F000"))};
    doc.qr = "QR-PAYLOAD";
    const QByteArray bytes = mw::toEscPosText(doc, printer(), false);
    // Padding counts characters, not UTF-8 bytes: 8 for the name and 6 for the amount leave 34
    // spaces. The literal is broken after \xD5 because a hex escape would otherwise take in the
    // digit 3 that follows.
    EXPECT_TRUE(bytes.contains(QByteArray("Jalape\xA4"
                                          "o") +
                               QByteArray(48 - 8 - 6, ' ') +
                               "\xD5"
                               "3 000\n"));
    const auto job = read(bytes);
    // The QR code gets its own style with centring, then a line feed, and the usual reset restores
    // left alignment before the feed and cut.
    EXPECT_EQ(tail(job.commands, 14), (Commands{"bold off", "size 1x1", "align 1", "qr model 2", "qr size 6",
                                                "qr ecc M", "qr store QR-PAYLOAD", "qr print", "line",
                                                "bold off", "size 1x1", "align 0", "feed 4", "cut"}));

    // Q is one byte in UTF-8, so this text is exactly one byte over the limit. The code is left
    // out whole rather than shortened, and the job still ends normally.
    doc.qr = QString(mw::EscPosBuilder::kQrMaxBytes + 1, 'Q');  // no QR command could hold it
    const auto without = read(mw::toEscPosText(doc, printer(), false));
    EXPECT_TRUE(without.only("qr").empty());
    EXPECT_EQ(tail(without.commands, 5), (Commands{"bold off", "size 1x1", "align 0", "feed 4", "cut"}));
}

TEST(EscPosTextJob, WhichDocumentsCanPrintAsText) {
    struct Case {
        const char* mode;
        const char* left;
        const char* right;
        bool text;
    };
    // "auto" refuses a text with a letter the map lacks, such as the Ç here. "text" accepts that
    // letter as "?" but still refuses a script or currency sign that would become unreadable.
    // "graphic" refuses even plain text, and an empty mode accepts it.
    for (const Case& c : std::vector<Case>{
             {"auto", "Niño", "€1", true},
             {"auto", "Customer", "Çelik", false},
             {"auto", "नमस्ते", "", false},
             {"auto", "Tab\there", "", true},  // below 128 passes; it prints as "?"
             {"text", "Customer", "Çelik", true},
             {"text", "नमस्ते", "", false},  // the code page has no Devanagari: drawn
             {"text", "Total", "৳ 1.00", false},
             {"text", "Total", "₹ 1.00", false},
             {"text", "Emoji 😀", "", true},  // a symbol, not a script: "?" is enough
             {"graphic", "Plain", "1.00", false},
             {"", "Plain", "1.00", true},
         }) {
        ReceiptDocument doc;
        doc.lines = {ReceiptLine::pair(QString::fromUtf8(c.left), QString::fromUtf8(c.right))};
        doc.qr = QString::fromUtf8("ق");  // the QR is never looked at
        EXPECT_EQ(mw::canPrintAsText(doc, printer(80, true, false, c.mode)), c.text)
            << c.mode << " " << c.left;
    }
    ReceiptDocument hindi;
    hindi.lines = {ReceiptLine::centered(QString::fromUtf8("नमस्ते Çelik"))};
    // toEscPosText does not refuse what canPrintAsText would: it prints "?" for each of the six
    // code points of the Hindi word and for Ç. A caller therefore has to ask canPrintAsText first.
    EXPECT_EQ(read(mw::toEscPosText(hindi, printer(80, true, false, "text"), false)).lines[0],
              "?????? ?elik");
}

TEST(EscPosTextJob, LongShopWrapsWholeAtBothPapers) {
    for (const char* language : {"en", "es"}) {
        // The result is dereferenced without a check against end(), so both languages in the loop
        // must exist in longShops().
        const mwtest::LongShop& shop =
            *std::find_if(mwtest::longShops().begin(), mwtest::longShops().end(),
                          [&](const auto& s) { return s.language == std::string(language); });
        // Language and money format are process-wide, and both must be set before buildReceipt and
        // receiptLabels produce their texts.
        mw::applyUiLanguage(shop.language);
        mw::MoneyFormat::setCurrent(shop.money());
        const ReceiptDocument doc = mw::buildReceipt(mwtest::longShopReceiptData(shop), mw::receiptLabels());
        for (int paper : {58, 80}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(paper));
            ASSERT_TRUE(mw::canPrintAsText(doc, printer(paper)));
            const auto job = read(mw::toEscPosText(doc, printer(paper), false));
            const int W = mw::textColumns(printer(paper));
            for (const QString& line : job.lines)
                EXPECT_LE(line.size(), W) << line.toStdString();
            // Joining the lines with a space and collapsing runs of spaces undoes wrapping and
            // padding. A word broken in the middle would keep a space inside it and fail the
            // search below, so this also proves that wrapping happens between words.
            const QString all = job.lines.join(' ').simplified();
            for (const ReceiptLine& line : doc.lines) {
                EXPECT_TRUE(all.contains(line.text.simplified())) << line.text.toStdString();
                // A line without a right part passes here, since every string contains the empty
                // one.
                EXPECT_TRUE(all.contains(line.right)) << line.right.toStdString();
            }
            // The total's label stays, whole, with its amount beside it or under it at the edge.
            const ReceiptLine& total = *std::find_if(
                doc.lines.begin(), doc.lines.end(), [](const ReceiptLine& l) { return l.large && l.amount; });
            // The pattern must match a whole printed line: the label alone, or the label, a space
            // and more. The label goes in unescaped, so it must not hold characters special to
            // regular expressions.
            const qsizetype at = job.lines.indexOf(QRegularExpression(total.text + "( .*)?"));
            ASSERT_GE(at, 0) << all.toStdString();
            const QString amountLine =
                job.lines[at].size() > total.text.size() ? job.lines[at] : job.lines[at + 1];
            // The total is large, so its width is W / 2: 16 or 24 columns. With the amount on its
            // own line the left text is empty, and padPair pushes the amount to the edge.
            EXPECT_EQ(amountLine,
                      mw::padPair(job.lines[at] == amountLine ? total.text : QString(), total.right, W / 2));
        }
    }
    // Puts the process-wide settings back to English and a default format for tests that run
    // afterwards.
    mw::applyUiLanguage("en");
    mw::MoneyFormat::setCurrent(mw::MoneyFormat{});
}

TEST(EscPosGraphicJob, LogoPictureAndQrWithoutTextCommands) {
    // Rows are packed eight dots to a byte: 16 dots by 3 rows take 2 × 3 = 6 bytes, and the 8 by 2
    // logo takes 2.
    const mw::RasterImage receipt(16, 3, QByteArray("\xFF\x00\x00\xFF\x0F\xF0", 6));
    const mw::RasterImage logo(8, 2, QByteArray("\x81\x7E", 2));
    const auto job = read(mw::escPosGraphicJob(receipt, printer(58, true, true), true, logo, QString("Q")));
    // Raster sizes are in bytes across by rows down, so the logo is 1x2 and the receipt 2x3. The
    // logo and the QR code are centred, the receipt is sent at the left, and no bold or size
    // command appears.
    EXPECT_EQ(job.commands,
              (Commands{"init", "codepage 19", "drawer", "align 1", "raster 1x2", "line", "align 0",
                        "raster 2x3", "align 1", "qr model 2", "qr size 6", "qr ecc M", "qr store Q",
                        "qr print", "line", "align 0", "feed 4", "cut"}));
    // Stops the test here if a picture is absent, because the next check indexes the second one.
    ASSERT_EQ(job.pictures.size(), 2u);
    EXPECT_EQ(job.pictures[1].size(), QSize(16, 3));

    // The printer has a drawer but it is not asked for, and there is no logo, QR code or cut: what
    // remains is the setup, the picture and the longer feed.
    const auto plain =
        read(mw::escPosGraphicJob(receipt, printer(80, false, true), false, std::nullopt, std::nullopt));
    EXPECT_EQ(plain.commands,
              (Commands{"init", "codepage 19", "align 0", "raster 2x3", "align 0", "feed 6"}));
    // The picture job follows the same limit as the text job: one byte too many and no QR command
    // is sent.
    const auto longQr = read(mw::escPosGraphicJob(receipt, printer(), false, std::nullopt,
                                                  QString(mw::EscPosBuilder::kQrMaxBytes + 1, 'Q')));
    EXPECT_TRUE(longQr.only("qr").empty());
}
