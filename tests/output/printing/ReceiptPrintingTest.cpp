// What a receipt and the printer test page become on paper: the drawer only for cash, the
// logo above the receipt, the test page's lines, and the messages when no printer is named.
#include "i18n/Translation.h"
#include "output/escpos/EscPosJobs.h"
#include "output/printer/PrintError.h"
#include "output/printer/PrintTargets.h"
#include "output/printing/ReceiptPrinting.h"
#include "output/receipt/ReceiptFixtures.h"
#include "output/receipt/ReceiptText.h"
#include "output/support/EscPosDecoder.h"
#include "support/GuiTestApp.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

using mw::Json;

namespace {

// Builds receipts and test pages as ESC/POS bytes, decodes them again and checks the commands,
// text lines and pictures that come out. Tests of receiptJob and testPageJob look at the bytes
// alone. Tests that call send() first create a RecordedPrints, which swaps the resolver of
// PrintTargets so that jobs land in a vector and nothing is sent to 127.0.0.1. The interface
// language is shared state as well, so the Urdu test sets it back before it checks anything.
mw::PrinterSettings networkPrinter(bool drawer = false) {
    mw::PrinterSettings s;
    s.type = "network";
    s.host = "127.0.0.1";
    s.drawer = drawer;
    return s;
}

// Replaces the fixture's payments as a whole, so only the given methods count. An empty list
// leaves an empty array, not a missing key.
Json paidWith(std::initializer_list<const char*> methods) {
    Json data = mwtest::saleReceiptData();
    data["payments"] = Json::array();
    for (const char* method : methods)
        data["payments"].push_back(Json{{"method", method}, {"amount", 14.0}, {"tendered", nullptr}});
    return data;
}

class RecordingTarget : public mw::PrintTarget {
  public:
    void send(const QByteArray& job) override { jobs.push_back(job); }
    std::vector<QByteArray> jobs;
};

// Every settings record resolves to one recording target for the life of the object.
struct RecordedPrints {
    // The lambda keeps this, so the object has to stay where it was built while the resolver is in
    // place. Settings whose target() is empty resolve to nullptr, which is how the tests reach the
    // errors for a missing printer.
    RecordedPrints() {
        previous = mw::PrintTargets::setResolver(
            [this](const mw::PrinterSettings& s) { return s.target() ? target : nullptr; });
    }
    // Without this, later tests would call a lambda whose object is gone. As a destructor it also
    // runs when a failed ASSERT leaves the test early.
    ~RecordedPrints() { mw::PrintTargets::setResolver(previous); }
    std::shared_ptr<RecordingTarget> target = std::make_shared<RecordingTarget>();
    mw::PrintTargets::Resolver previous;
};

}  // namespace

TEST(ReceiptJob, DrawerOnlyForCashAndOnlyWhenTheSettingsAllowIt) {
    struct Case {
        std::initializer_list<const char*> methods;
        bool drawerSetting;
        bool pulse;
    };
    // One cash payment among others is enough for a pulse, no payment at all gives none, and the
    // last case shows that the setting overrules cash.
    const Case cases[] = {{{"cash"}, true, true},
                          {{"card", "cash"}, true, true},
                          {{"card"}, true, false},
                          {{}, true, false},
                          {{"cash"}, false, false}};
    for (const Case& c : cases) {
        const mwtest::EscPosJob job = mwtest::decodeEscPos(
            mw::receiptJob(paidWith(c.methods), networkPrinter(c.drawerSetting), std::nullopt));
        ASSERT_TRUE(job.ok()) << job.error.toStdString();
        // Counts the pulses, so a drawer opened twice fails too.
        EXPECT_EQ(job.only("drawer").size(), c.pulse ? 1u : 0u)
            << c.methods.size() << " payments, drawer setting " << c.drawerSetting;
    }
}

TEST(ReceiptJob, TextJobHoldsTheReceiptLines) {
    const Json data = mwtest::saleReceiptData();
    const mwtest::EscPosJob job = mwtest::decodeEscPos(mw::receiptJob(data, networkPrinter(), std::nullopt));
    ASSERT_TRUE(job.ok()) << job.error.toStdString();
    // A receipt drawn as a picture would decode without lines, so this also pins the text form.
    ASSERT_FALSE(job.lines.isEmpty());
    EXPECT_TRUE(job.lines.join('\n').contains("INV-20250319-0001"));
    EXPECT_TRUE(job.lines.join('\n').contains("Espresso beans 1kg"));
}

TEST(ReceiptJob, DamagedReceiptDataIsRefusedBeforeAnythingIsSent) {
    RecordedPrints prints;
    Json data = mwtest::saleReceiptData();
    data["lines"] = "not a list";
    // Building and sending stand in one statement, so the exception may come from either step; the
    // empty recorder then proves that nothing went out.
    EXPECT_THROW(mw::receiptPrintJob(data, networkPrinter(), std::nullopt).send(), std::runtime_error);
    EXPECT_TRUE(prints.target->jobs.empty());
}

TEST(ReceiptJob, PrintReceiptSendsOneJobAndNamesAMissingPrinter) {
    RecordedPrints prints;
    mw::receiptPrintJob(mwtest::saleReceiptData(), networkPrinter(), std::nullopt).send();
    ASSERT_EQ(prints.target->jobs.size(), 1u);
    // The job is built a second time for comparison, which holds only while equal data gives equal
    // bytes.
    EXPECT_EQ(prints.target->jobs[0],
              mw::receiptJob(mwtest::saleReceiptData(), networkPrinter(), std::nullopt));

    for (const char* type : {"none", "windows", "network"}) {
        mw::PrinterSettings unnamed;
        unnamed.type = type;  // a printer type without its name or host prints nowhere
        try {
            mw::receiptPrintJob(mwtest::saleReceiptData(), unnamed, std::nullopt).send();
            // Reached only if send() returned. The failure is not fatal, so the other types are
            // still tried.
            ADD_FAILURE() << type << ": no error";
        } catch (const mw::PrintError& e) {
            EXPECT_EQ(e.message(), "No receipt printer is set up. Choose one in Settings.");
        }
    }
    EXPECT_EQ(prints.target->jobs.size(), 1u);
}

TEST(TestPage, LinesAndJobOfAnEightyMillimetrePrinterInModeAuto) {
    const mw::PrinterSettings settings = networkPrinter(true);
    // This plain form is 40 columns wide and rounds the centring down: 10 letters get (40 - 10) /
    // 2 = 15 spaces, and the 37 of the last line get 1. The printer job below uses the paper's own
    // width instead.
    EXPECT_EQ(mw::testPageDocument(settings, "Test print").toTextLines(),
              (QStringList{QString(15, ' ') + "Test print", QString(10, ' ') + "Receipt printer test",
                           QString(40, '-'), mw::padPair("Paper width", "80 mm"), mw::padPair("Mode", "auto"),
                           mw::padPair("Total", "1,234.50"), QString(40, '-'),
                           QString(1, ' ') + "If you can read this, printing works."}));
    const mwtest::EscPosJob job = mwtest::decodeEscPos(mw::testPageJob(settings, "Test print"));
    ASSERT_TRUE(job.ok()) << job.error.toStdString();
    EXPECT_TRUE(job.only("raster").empty());
    // A test page has no payments, so the drawer setting alone decides here and in the narrow case
    // below.
    EXPECT_EQ(job.only("drawer").size(), 1u);
    EXPECT_TRUE(job.lines.contains(mw::padPair("Paper width", "80 mm", 48)));
    EXPECT_TRUE(job.lines.contains(mw::padPair("Mode", "auto", 48)));

    mw::PrinterSettings narrow = networkPrinter(false);
    narrow.paper = 58;
    narrow.mode = "text";
    const mwtest::EscPosJob small = mwtest::decodeEscPos(mw::testPageJob(narrow, "Test print"));
    EXPECT_TRUE(small.only("drawer").empty());
    // 58 mm paper takes 32 columns, against 48 on 80 mm.
    EXPECT_TRUE(small.lines.contains(mw::padPair("Paper width", "58 mm", 32)));
}

TEST(TestPage, NeedsAPrinter) {
    RecordedPrints prints;
    try {
        mw::testPagePrintJob(mw::PrinterSettings::defaults(), "Test print").send();
        ADD_FAILURE() << "no error";
    } catch (const mw::PrintError& e) {
        EXPECT_EQ(e.message(), "Choose a printer first.");
    }
    // The same title goes through once a host is set, and the count of one shows that the refused
    // page left nothing behind.
    mw::testPagePrintJob(networkPrinter(), "Test print").send();
    EXPECT_EQ(prints.target->jobs.size(), 1u);
}

TEST(ReceiptJob, LogoPrintsAboveTheReceiptAndUnreadableBytesLeaveItOff) {
    mwtest::guiApp();
    QImage logo(100, 50, QImage::Format_RGB32);
    logo.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The logo is handed over as encoded file bytes, not as pixels, so the test needs a real PNG.
    ASSERT_TRUE(logo.save(&buffer, "PNG"));

    const Json data = mwtest::saleReceiptData();
    const mwtest::EscPosJob withLogo = mwtest::decodeEscPos(mw::receiptJob(data, networkPrinter(), png));
    ASSERT_TRUE(withLogo.ok()) << withLogo.error.toStdString();
    ASSERT_EQ(withLogo.pictures.size(), 1u);
    // 100 dots need 13 bytes a row, and 13 × 8 = 104.
    EXPECT_EQ(withLogo.pictures[0].size(), QSize(104, 50));  // never enlarged; rows padded to whole bytes
    // The logo is the only picture in this job, so the first raster command belongs to it. Both
    // searches run over the same command list, whose order is the order on paper.
    const auto firstRaster =
        std::find(withLogo.commands.begin(), withLogo.commands.end(), withLogo.only("raster")[0]);
    const auto firstLine = std::find_if(withLogo.commands.begin(), withLogo.commands.end(),
                                        [](const std::string& c) { return c.rfind("line ", 0) == 0; });
    EXPECT_LT(firstRaster, firstLine);

    const QByteArray plain = mw::receiptJob(data, networkPrinter(), std::nullopt);
    // Equal bytes mean that a bad logo leaves no trace, not even a blank band. The empty array
    // below is a logo that is present but holds nothing, unlike std::nullopt.
    EXPECT_EQ(mw::receiptJob(data, networkPrinter(), QByteArray("not a picture")), plain);
    EXPECT_EQ(mw::receiptJob(data, networkPrinter(), QByteArray()), plain);
}

TEST(ReceiptJob, UrduInterfacePrintsAPictureEvenInTextModeAndKeepsTheDrawerRule) {
    mwtest::guiApp();
    // receiptJob takes no language argument; it follows the one in force, so both jobs must be
    // built before the switch back.
    mw::applyUiLanguage("ur");
    mw::PrinterSettings settings = networkPrinter(true);
    settings.mode = "text";
    const mwtest::EscPosJob cash =
        mwtest::decodeEscPos(mw::receiptJob(paidWith({"cash"}), settings, std::nullopt));
    const mwtest::EscPosJob card =
        mwtest::decodeEscPos(mw::receiptJob(paidWith({"card"}), settings, std::nullopt));
    // Has to come before the first ASSERT, which would leave the test and keep Urdu on for the
    // tests after it.
    mw::applyUiLanguage("en");
    ASSERT_TRUE(cash.ok()) << cash.error.toStdString();
    EXPECT_TRUE(cash.lines.isEmpty());
    ASSERT_EQ(cash.pictures.size(), 1u);
    EXPECT_EQ(cash.pictures[0].width(), 576);
    EXPECT_EQ(cash.only("drawer").size(), 1u);
    EXPECT_TRUE(card.only("drawer").empty());
}

TEST(TestPage, TitleOutsideThePrinterCharactersPrintsAsAPictureWithItsLetters) {
    mwtest::guiApp();
    mw::PrinterSettings settings = networkPrinter();
    settings.paper = 58;
    // The mode is left at its default and no language is set here, so the title's letters alone
    // turn the page into a picture.
    const mwtest::EscPosJob job = mwtest::decodeEscPos(mw::testPageJob(settings, "کونے کی دکان"));
    ASSERT_TRUE(job.ok()) << job.error.toStdString();
    ASSERT_EQ(job.pictures.size(), 1u);
    EXPECT_EQ(job.pictures[0].width(), 384);
    // Written for a person to look at; no check reads the files.
    job.savePictures(QDir::currentPath() + "/decoded/test-page-urdu-title");
    // The title line is drawn in the script font: ink in the first band of the picture.
    const QImage top = job.pictures[0].copy(0, 0, 384, 60);
    // Adds one for each dark dot among 384 × 60 = 23,040, so a blank band or a few specks stay
    // below the limit of 200.
    int ink = 0;
    for (int y = 0; y < top.height(); ++y)
        for (int x = 0; x < top.width(); ++x)
            ink += qGray(top.pixel(x, y)) < 128;
    EXPECT_GT(ink, 200);
}
