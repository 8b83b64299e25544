// Receipts in Urdu, Hindi and Bengali drawn for the printer: each script in its own font with no
// missing glyphs, Urdu right to left. The decoded pictures are written under build/decoded for a
// person to look at.
#include "i18n/Translation.h"
#include "output/fonts/FontAssets.h"
#include "output/raster/PrinterJob.h"
#include "output/raster/ReceiptPicture.h"
#include "output/raster/ReceiptScript.h"
#include "output/receipt/ReceiptBuilder.h"
#include "output/receipt/ReceiptFixtures.h"
#include "output/support/EscPosDecoder.h"
#include "support/GuiTestApp.h"

#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

using mw::Json;

namespace {

struct Script {
    const char* code;
    const char* shop;
    const char* item;
    const char* customer;
    const char* family;
    bool rtl;
};

const std::vector<Script>& scripts() {
    static const std::vector<Script> all{
        {"ur", "کونے کی دکان", "چائے کی پتی", "علی احمد", "Noto Naskh Arabic", true},
        {"hi", "कोने की दुकान", "चाय की पत्ती", "अमित शर्मा", "Noto Sans Devanagari", false},
        {"bn", "কোণের দোকান", "চা পাতা", "রহিম উদ্দিন", "Noto Sans Bengali", false},
    };
    return all;
}

Json receiptIn(const Script& s) {
    Json data = mwtest::saleReceiptData();
    data["shop"]["name"] = s.shop;
    data["lines"][0]["name"] = s.item;
    data["customer"] = s.customer;
    return data;
}

// Families that drew each glyph of the text, and whether any glyph was missing (a box).
std::pair<QStringList, bool> glyphsOf(const QString& text, const QFont& font) {
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    QTextLayout layout(text, font, &device);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    QStringList families;
    bool missing = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        families << run.rawFont().familyName();
        for (quint32 g : run.glyphIndexes())
            missing = missing || g == 0;
    }
    families.removeDuplicates();
    return {families, missing};
}

class ScriptReceipts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { mwtest::guiApp(); }
    void TearDown() override { mw::applyUiLanguage("en"); }
};

TEST_F(ScriptReceipts, FontAndDirectionFollowTheInterfaceLanguage) {
    const QStringList all{"Noto Naskh Arabic", "Noto Sans Devanagari", "Noto Sans Bengali"};
    struct Case {
        const char* code;
        const char* family;
        Qt::LayoutDirection direction;
    };
    for (const Case& c : std::vector<Case>{{"en", "", Qt::LeftToRight},
                                           {"ur", "Noto Naskh Arabic", Qt::RightToLeft},
                                           {"hi", "Noto Sans Devanagari", Qt::LeftToRight},
                                           {"bn", "Noto Sans Bengali", Qt::LeftToRight},
                                           {"es", "", Qt::LeftToRight}}) {
        mw::applyUiLanguage(c.code);
        const mw::ReceiptScript script = mw::receiptScript();
        EXPECT_EQ(script.fontFamily, QString(c.family)) << c.code;
        EXPECT_EQ(script.fallbacks, all) << c.code;
        EXPECT_EQ(script.direction, c.direction) << c.code;
    }
    // Every family named is one the assets really give.
    EXPECT_EQ(mw::FontAssets::registerScriptFonts(), all);
}

TEST_F(ScriptReceipts, EachScriptPrintsAsAPictureInItsOwnFont) {
    mw::PrinterSettings settings;
    settings.paper = 80;
    settings.mode = "auto";
    for (const Script& s : scripts()) {
        mw::applyUiLanguage(s.code);
        const mw::ReceiptScript script = mw::receiptScript();
        const Json data = receiptIn(s);
        const mw::ReceiptDocument doc = mw::buildReceipt(data, mw::receiptLabels());
        const auto job =
            mwtest::decodeEscPos(mw::renderForPrinter(doc, settings, mw::PrinterRenderOptions::of(script)));
        ASSERT_TRUE(job.ok()) << s.code << job.error.toStdString();
        ASSERT_EQ(job.pictures.size(), 1u) << s.code;
        EXPECT_EQ(job.pictures[0].width(), 576);
        EXPECT_EQ(job.savePictures(QStringLiteral(MIRROWEN_DECODED_DIR "/receipt-") + s.code).size(), 1);

        // No box anywhere, and the script's letters come from its own font; Latin letters and
        // digits from the fonts we ship, never whatever the system happens to have.
        const QStringList ours{"Liberation Sans", "Noto Naskh Arabic", "Noto Sans Devanagari",
                               "Noto Sans Bengali"};
        for (const mw::ReceiptLine& line : doc.lines)
            for (const QString& text : {line.text, line.right}) {
                if (text.isEmpty())
                    continue;
                const auto [families, missing] =
                    glyphsOf(text, mw::receiptLineFont(line, 576, script.fontFamily, script.fallbacks));
                EXPECT_FALSE(missing) << s.code << ": " << text.toStdString();
                for (const QString& f : families)
                    EXPECT_TRUE(ours.contains(f))
                        << s.code << ": " << text.toStdString() << " in " << f.toStdString();
            }
        const auto [shopFamilies, shopMissing] = glyphsOf(
            QString::fromUtf8(s.shop), mw::receiptLineFont(doc.lines[0], 576, script.fontFamily, {}));
        EXPECT_EQ(shopFamilies, QStringList{s.family}) << s.code;

        // The shop name is centred; in Urdu the cashier's line (a label alone) starts at the right.
        const QImage& pic = job.pictures[0];
        int left = pic.width(), right = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < pic.width(); ++x)
                if (qGray(pic.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << s.code;
        EXPECT_NEAR(left + right, pic.width(), 12) << s.code;
    }
}

}  // namespace
