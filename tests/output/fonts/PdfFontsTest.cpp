// Which font files the PDF documents embed: the Windows UI faces when they are there, the
// Liberation stand-ins otherwise, and the script fonts behind them.
#include "output/fonts/FontAssets.h"
#include "output/fonts/PdfFonts.h"
#include "output/pdf/PdfDocument.h"
#include "output/pdf/PdfParagraph.h"

#include "support/EnvGuard.h"
#include "support/GuiTestApp.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>

#include <cstdlib>
#include <memory>

namespace {

using mwtest::EnvGuard;
// File names are appended straight to this path, so the trailing slash has to stay.
const QString systemNoto = "/usr/share/fonts/truetype/noto/";

// Draws one regular and one bold paragraph, so that both styles of the set are put to use. The
// caller's text joins only the regular one. The file name is fixed, so each further document needs
// a folder of its own.
QString fontsIn(const mwtest::TempDir& dir, mw::PdfFontSet fonts, const QString& text) {
    mw::PdfDocument doc(mw::PdfPageSetup::a4(36), std::move(fonts), false);
    doc.add(std::make_shared<mw::PdfParagraph>("Regular " + text, mw::PdfTextStyle{10, false}));
    doc.add(std::make_shared<mw::PdfParagraph>("Bold", mw::PdfTextStyle{10, true}));
    return mwtest::writeFile(QString::fromStdString((dir / "fonts.pdf").string()), doc.render());
}

class PdfFontsTest : public ::testing::Test {
  protected:
    // Qt's font database needs the GUI application object, so it is set up before each test body.
    void SetUp() override { mwtest::guiApp(); }
};

TEST_F(PdfFontsTest, UiSetTakesTheWindowsFilesThatExistAndElseTheStandIns) {
    struct Case {
        const char* name;
        QString regularFile;  // copied in as segoeui.ttf; empty: absent
        QString boldFile;     // copied in as segoeuib.ttf
        QStringList embedded;
        QStringList notEmbedded;
    };
    // The middle row pins down that the choice is made for the pair, not for each style: once the
    // regular Windows file exists, a missing bold one falls back to that regular face and not to
    // LiberationSans-Bold.
    const Case cases[] = {
        {"no Windows fonts", "", "", {"LiberationSans", "LiberationSans-Bold"}, {"NotoSans-Regular"}},
        {"regular only: bold text in the regular face",
         "NotoSans-Regular.ttf",
         "",
         {"NotoSans-Regular"},
         {"LiberationSans-Bold", "NotoSans-Bold", "LiberationSans"}},
        {"both",
         "NotoSans-Regular.ttf",
         "NotoSans-Bold.ttf",
         {"NotoSans-Regular", "NotoSans-Bold"},
         {"LiberationSans", "LiberationSans-Bold"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that no font file of an earlier row is found by a later
        // one.
        mwtest::TempDir windows;
        // QFile::copy does not create folders, so this one has to exist first.
        QDir().mkpath(QString::fromStdString((windows / "Fonts").string()));
        if (!c.regularFile.isEmpty()) {
            ASSERT_TRUE(QFile::copy(systemNoto + c.regularFile,
                                    QString::fromStdString((windows / "Fonts/segoeui.ttf").string())));
        }
        if (!c.boldFile.isEmpty()) {
            ASSERT_TRUE(QFile::copy(systemNoto + c.boldFile,
                                    QString::fromStdString((windows / "Fonts/segoeuib.ttf").string())));
        }
        // Stands ahead of the setenv, so the guard is in place before the variable changes.
        EnvGuard guard("WINDIR");
        ::setenv("WINDIR", windows.str().c_str(), 1);
        // The copies keep the names stored inside the Noto files, which is how a face taken from
        // the Windows folder shows up as NotoSans in the list. No script fonts are passed, as the
        // text is plain Latin.
        const QStringList fonts = mwtest::pdfFonts(fontsIn(windows, mw::loadSegoeFonts({}), "text"));
        for (const QString& name : c.embedded)
            EXPECT_TRUE(fonts.contains(name))
                << name.toStdString() << " in " << fonts.join(",").toStdString();
        // The list is searched for whole entries, so LiberationSans-Bold does not count as
        // LiberationSans.
        for (const QString& name : c.notEmbedded)
            EXPECT_FALSE(fonts.contains(name))
                << name.toStdString() << " in " << fonts.join(",").toStdString();
    }
}

TEST_F(PdfFontsTest, WithoutWindirTheDefaultWindowsFolderIsLookedUp) {
    EnvGuard guard("WINDIR");
    ::unsetenv("WINDIR");
    // A font that is not found comes back as an empty optional.
    EXPECT_FALSE(mw::findWindowsFont("segoeui.ttf").has_value());
    mwtest::TempDir windows;
    QDir().mkpath(QString::fromStdString((windows / "Fonts").string()));
    QFile::copy(systemNoto + "NotoSans-Regular.ttf",
                QString::fromStdString((windows / "Fonts/segoeui.ttf").string()));
    ::setenv("WINDIR", windows.str().c_str(), 1);
    const auto found = mw::findWindowsFont("segoeui.ttf");
    ASSERT_TRUE(found.has_value());
    // Equal sizes show that the whole file was read.
    EXPECT_EQ(found->data.size(), QFile(systemNoto + "NotoSans-Regular.ttf").size());
    // The folder exists now, but only the regular face was copied into it.
    EXPECT_FALSE(mw::findWindowsFont("segoeuib.ttf").has_value());
}

TEST_F(PdfFontsTest, ScriptFontsLoadInFallbackOrderAndSkipMissingFiles) {
    const std::vector<mw::PdfFont> all = mw::loadPdfScriptFonts();
    // The indexing below would run out of range on a shorter list, so the test stops here.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].fileName, "NotoNaskhArabic-Regular.ttf");
    EXPECT_EQ(all[1].fileName, "NotoSansDevanagari-Regular.ttf");
    EXPECT_EQ(all[2].fileName, "NotoSansBengali-Regular.ttf");

    mwtest::TempDir assets;
    QDir().mkpath(QString::fromStdString((assets / "fonts").string()));
    // The path is asked for by name without extension: chopped(4) turns
    // "NotoNaskhArabic-Regular.ttf" into "NotoNaskhArabic-Regular". The Devanagari file is left
    // out on purpose, and the copying comes before the assets variable is redirected.
    for (const char* name : {"NotoNaskhArabic-Regular.ttf", "NotoSansBengali-Regular.ttf"})
        QFile::copy(mw::FontAssets::path(QString(name).chopped(4)),
                    QString::fromStdString((assets / "fonts" / name).string()));
    EnvGuard guard("MIRROWEN_ASSETS_DIR");
    ::setenv("MIRROWEN_ASSETS_DIR", assets.str().c_str(), 1);
    const std::vector<mw::PdfFont> two = mw::loadPdfScriptFonts();
    // The gap closes up: Bengali moves from index 2 to 1, with no empty entry in between.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].fileName, "NotoNaskhArabic-Regular.ttf");
    EXPECT_EQ(two[1].fileName, "NotoSansBengali-Regular.ttf");
}

TEST_F(PdfFontsTest, TextInEveryScriptIsDrawnWithItsFallbackFont) {
    mwtest::TempDir dir;
    EnvGuard guard("WINDIR");
    ::setenv("WINDIR", dir.str().c_str(), 1);
    // A single paragraph mixes Latin, Arabic script, Devanagari and Bengali, so one text needs the
    // main font and all three fallbacks.
    const QStringList fonts = mwtest::pdfFonts(
        fontsIn(dir, mw::loadSegoeFonts(mw::loadPdfScriptFonts()), QString::fromUtf8("کل رقم हिन्दी বাংলা")));
    for (const char* name : {"LiberationSans", "NotoNaskhArabic-Regular", "NotoSansDevanagari-Regular",
                             "NotoSansBengali-Regular"})
        EXPECT_TRUE(fonts.contains(name)) << name << " in " << fonts.join(",").toStdString();
}

TEST_F(PdfFontsTest, ReceiptSetIsTheMonospaceStandIn) {
    mwtest::TempDir dir;
    const QStringList fonts = mwtest::pdfFonts(
        fontsIn(dir, mw::receiptPdfFontSet(mw::loadPdfScriptFonts()), QString::fromUtf8("رسید")));
    EXPECT_TRUE(fonts.contains("LiberationMono")) << fonts.join(",").toStdString();
    EXPECT_TRUE(fonts.contains("NotoNaskhArabic-Regular")) << fonts.join(",").toStdString();
    // The receipt's Latin text must not fall back to the proportional face of the UI set.
    EXPECT_FALSE(fonts.contains("LiberationSans"));
}

TEST_F(PdfFontsTest, ScriptFontsRegisterOnceForTheWholeProgram) {
    const QStringList families = mw::FontAssets::registerScriptFonts();
    EXPECT_EQ(families, (QStringList{"Noto Naskh Arabic", "Noto Sans Devanagari", "Noto Sans Bengali"}));
    // The font database hands a free slot to the next font added: a second registration that
    // added the fonts again would take the slot a probe font got before it.
    const QString probe = mw::FontAssets::path(mw::FontAssets::scriptFontNames().front());
    // Qt returns -1 when a font cannot be added, hence the check below. If the script fonts held
    // ids 0 to 2, the probe would get 3; a repeated registration would then fill 3 to 5 and push
    // the second probe to 6.
    const int before = QFontDatabase::addApplicationFont(probe);
    ASSERT_GE(before, 0);
    QFontDatabase::removeApplicationFont(before);
    EXPECT_EQ(mw::FontAssets::registerScriptFonts(), families);
    const int after = QFontDatabase::addApplicationFont(probe);
    // The font database is shared by the whole process, so the probe is taken out again before the
    // result is checked.
    QFontDatabase::removeApplicationFont(after);
    EXPECT_EQ(after, before);
}

}  // namespace
