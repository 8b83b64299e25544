// The printer panel against the real backend and a network printer on 127.0.0.1: what it
// loads and stores under its prefix, the port and name rules, the kinds that hide fields, the
// test page (one job for two quick presses, the shop name on its first line, a save that failed
// still printing), and a load that failed: no form, so the stored printer is never overwritten.
#include "output/support/LoopbackListener.h"
#include "screens/settings/SettingsTestSupport.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/jobs/JobRunner.h"
#include "app/widgets/feedback/SnackBar.h"
#include "i18n/Translation.h"
#include "screens/settings/pages/printers/PrinterSettingsScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using mw::Json;

namespace {}  // namespace

// Checks the printer panel by driving its widgets and then reading what the backend holds. Each
// slot builds its own environment, stores settings and signs in as the owner before the panel is
// created, then waits until the page has loaded or failed before it touches a field. Results are
// read in three places: the notice, the stored settings and the recorded calls. The interface
// language is the one thing that outlives a slot's environment, so the slots that change it set it
// back to English at their end.
class PrinterSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void loadsAndStoresUnderItsPrefix();
    void kindsShowTheirFields();
    void testPageGoesToTheNetworkPrinterOnce();
    void aFailedLoadNeverOverwritesThePrinter();
    void aRefusedConnectionIsToldInTheLanguageUntilRead();
    void systemPrinterRowInEveryLanguage();
};

void PrinterSettingsTest::loadsAndStoresUnderItsPrefix() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    // Both prefixes are filled so that a panel reading or writing the wrong one shows up. The
    // kitchen drawer is on although the kitchen panel offers no box for it.
    env.setAppSettings(Json{{"printer.type", "windows"},
                            {"printer.name", "Gone-Printer"},
                            {"printer.paper", "58"},
                            {"printer.mode", "graphic"},
                            {"printer.drawer", "1"},
                            {"kitchen.type", "network"},
                            {"kitchen.host", "10.0.0.9"},
                            {"kitchen.drawer", "1"}});
    env.signInAs("owner");
    mw::PrinterSettingsScreen receipt("Corner Shop", "printer");
    receipt.show();
    QVERIFY(mwtest::pageLoaded(receipt.page()));
    // A printer that is no longer installed shows no choice but is kept and saved as stored.
    auto* name = mwtest::child<QComboBox>(&receipt, "printerName");
    // An index of -1 is Qt's "nothing selected". The name in formSettings() therefore can't come
    // from the drop-down alone; the loaded name has to stand in, or a save would wipe it.
    QCOMPARE(name->currentIndex(), -1);
    QCOMPARE(receipt.formSettings().name, QStringLiteral("Gone-Printer"));
    QCOMPARE(mwtest::child<QComboBox>(&receipt, "printerPaper")->currentData().toInt(), 58);
    QVERIFY(mwtest::child<QCheckBox>(&receipt, "printerDrawer")->isChecked());
    // Compared with the panel's own printer list instead of a fixed answer, so the test holds on a
    // computer with printers and on one without.
    QCOMPARE(mwtest::child<QLabel>(&receipt, "printerNoPrinters")->isVisible(), receipt.printers().isEmpty());
    // Refreshing the list must not drop the stored name either; the check on printer.name after
    // the save covers this press too.
    mwtest::click(&receipt, "printerLookAgain");

    // Port rules: a whole number, else 9100.
    mwtest::chooseData(mwtest::child<QComboBox>(&receipt, "printerType"), "network");
    // The spaces are deliberate: the stored host must come out trimmed, while the field keeps what
    // was typed.
    mwtest::retype(mwtest::fieldEdit(&receipt, "printerHost"), " 192.168.1.50 ");
    // A port counts only if the whole text is a number: "91a" does not become 91, nor "12.5" 12;
    // both fall back to 9100, as does an empty field. The order matters as well, because the last
    // row leaves "12.5" in the field and the save below must therefore store 9100, not 9101.
    const struct {
        const char* typed;
        int port;
    } ports[] = {{"9101", 9101}, {"", 9100}, {"91a", 9100}, {"12.5", 9100}};
    for (const auto& p : ports) {
        mwtest::retype(mwtest::fieldEdit(&receipt, "printerPort"), p.typed);
        QCOMPARE(receipt.formSettings().port, p.port);
    }
    // Older notices are cleared before the press so that nextSnack() can only return the one this
    // save causes.
    mwtest::clearSnacks(&receipt);
    mwtest::click(&receipt, "printerSave");
    QCOMPARE(mwtest::nextSnack(&receipt), QStringLiteral("Printer settings saved."));
    Json after = mwtest::storedAppSettings(env);
    QCOMPARE(after["printer.type"], Json("network"));
    QCOMPARE(after["printer.host"], Json("192.168.1.50"));
    QCOMPARE(after["printer.port"], Json("9100"));
    // The name and mode belong to the earlier choice of a system printer, yet they are still saved
    // after the switch to a network one. Switching back later finds them again.
    QCOMPARE(after["printer.name"], Json("Gone-Printer"));
    QCOMPARE(after["printer.mode"], Json("graphic"));
    // The kitchen printer's keys are its own.
    QCOMPARE(after["kitchen.host"], Json("10.0.0.9"));

    // The kitchen panel has no drawer or automatic printing and keeps the loaded values.
    mw::PrinterSettingsScreen kitchen("Corner Shop", "kitchen");
    kitchen.show();
    QVERIFY(mwtest::pageLoaded(kitchen.page()));
    // A missing child comes back as null, so these two lines check that the boxes do not exist at
    // all, not merely that they are hidden.
    QVERIFY(!mwtest::child<QCheckBox>(&kitchen, "kitchenDrawer"));
    QVERIFY(!mwtest::child<QCheckBox>(&kitchen, "kitchenAutoprint"));
    // With no box to read, the drawer value can only be the loaded "1" carried through. If it fell
    // back to off, saving the kitchen panel would change a setting its user cannot see.
    QVERIFY(kitchen.formSettings().drawer);
    QCOMPARE(mwtest::fieldEdit(&kitchen, "kitchenHost")->text(), QStringLiteral("10.0.0.9"));

    // Entries are a method and a path, and a matching call fails until the list is changed. Only
    // the PUT is named, so loading would still work.
    env.calls().failing = {"PUT /app-settings"};
    mwtest::clearSnacks(&receipt);
    mwtest::click(&receipt, "printerSave");
    QCOMPARE(mwtest::nextSnack(&receipt), QStringLiteral("Could not save: connection lost"));
    // A failed save leaves the form as it was typed, spaces included, so the user can press Save
    // again without retyping.
    QCOMPARE(mwtest::fieldEdit(&receipt, "printerHost")->text(), QStringLiteral(" 192.168.1.50 "));
}

void PrinterSettingsTest::kindsShowTheirFields() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setAppSettings(
        Json{{"printer.type", "network"}, {"printer.host", "10.1.1.1"}, {"printer.paper", "58"}});
    env.signInAs("owner");
    mw::PrinterSettingsScreen panel("", "printer");
    // isVisible() is true only when the parents are shown too, so without show() the positive
    // checks below would fail and the negative ones would prove nothing.
    panel.show();
    QVERIFY(mwtest::pageLoaded(panel.page()));
    auto* type = mwtest::child<QComboBox>(&panel, "printerType");
    auto* test = mwtest::child<QPushButton>(&panel, "printerTest");
    QVERIFY(mwtest::fieldEdit(&panel, "printerHost")->isVisible());
    QVERIFY(!mwtest::child<QComboBox>(&panel, "printerName")->isVisible());
    QVERIFY(test->isVisible());
    // The kind is chosen by its data value, not its label, and the fields must swap at once: the
    // name drop-down appears as the host field goes.
    mwtest::chooseData(type, "windows");
    QVERIFY(mwtest::child<QComboBox>(&panel, "printerName")->isVisible());
    QVERIFY(!mwtest::fieldEdit(&panel, "printerHost")->isVisible());
    // With no printer there is nothing to test and no paper to choose, so the button and the paper
    // size go along with the host.
    mwtest::chooseData(type, "none");
    QVERIFY(!test->isVisible());
    QVERIFY(!mwtest::child<QComboBox>(&panel, "printerPaper")->isVisible());
    QVERIFY(!mwtest::fieldEdit(&panel, "printerHost")->isVisible());
    // "none" is stored with the other values as they were.
    mwtest::click(&panel, "printerSave");
    QCOMPARE(mwtest::nextSnack(&panel), QStringLiteral("Printer settings saved."));
    QCOMPARE(mwtest::storedAppSettings(env)["printer.type"], Json("none"));
    QCOMPARE(mwtest::storedAppSettings(env)["printer.host"], Json("10.1.1.1"));
    QCOMPARE(mwtest::storedAppSettings(env)["printer.paper"], Json("58"));
}

void PrinterSettingsTest::testPageGoesToTheNetworkPrinterOnce() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    // The listener must exist before the settings are stored, since its port number goes into
    // them.
    mw::testing::LoopbackListener printer;
    env.setAppSettings(Json{{"printer.type", "network"},
                            {"printer.host", "127.0.0.1"},
                            {"printer.port", std::to_string(printer.port())},
                            {"printer.mode", "text"}});
    env.signInAs("owner");
    // Reading is set up before anything is printed and gives back a future, so the test can go on
    // pressing buttons while the bytes arrive.
    auto bytes = printer.readOneConnection();
    mw::PrinterSettingsScreen panel("", "printer");
    panel.show();
    QVERIFY(mwtest::pageLoaded(panel.page()));
    auto* test = mwtest::child<QPushButton>(&panel, "printerTest");
    auto* save = mwtest::child<QPushButton>(&panel, "printerSave");
    // A save that fails is shown, and the page is printed with the form all the same.
    env.calls().failing = {"PUT /app-settings"};
    // The second press comes while the first is still being handled. It must be dropped, which the
    // count of one PUT further down confirms.
    QTest::mouseClick(test, Qt::LeftButton);
    QTest::mouseClick(test, Qt::LeftButton);
    QVERIFY(panel.busy());
    // Save is locked during the test page, so a second save cannot run beside the one the test
    // page began with.
    QVERIFY(!save->isEnabled());
    QCOMPARE(mwtest::nextSnack(&panel), QStringLiteral("Could not save: connection lost"));
    QVERIFY(QTest::qWaitFor([&] { return !panel.busy(); }, 8000));
    QVERIFY(mw::JobRunner::waitForIdle(3000));
    // The wait has a limit because get() would block for good if no page had been sent. With it, a
    // missing page is a failed check instead of a hung test.
    QVERIFY(bytes.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
    const QByteArray sent = bytes.get();
    // An empty shop name prints "Test print" first.
    QVERIFY2(sent.contains("Test print"), sent.left(200).constData());
    QVERIFY(save->isEnabled() && test->isEnabled());
    // The refused PUT is counted too, so one means a single attempt: no second press got through
    // and the failed save was not repeated.
    QCOMPARE(env.calls().count("PUT", "/app-settings"), 1);
    mwtest::clearSnacks(&panel);

    // No printer listening: the printing layer's own message.
    env.calls().failing.clear();
    mwtest::retype(mwtest::fieldEdit(&panel, "printerHost"), "");
    mwtest::click(&panel, "printerTest");
    QCOMPARE(mwtest::nextSnack(&panel), QStringLiteral("Choose a printer first."));
    // The work is allowed to end before the panel and the environment go out of scope.
    QVERIFY(QTest::qWaitFor([&] { return !panel.busy(); }, 3000));
}

void PrinterSettingsTest::aFailedLoadNeverOverwritesThePrinter() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setAppSettings(Json{{"printer.type", "network"}, {"printer.host", "10.2.2.2"}});
    env.signInAs("owner");
    // Set after the settings are stored and before the panel is built, so the panel's first load
    // is the call that fails.
    env.calls().failing = {"GET /app-settings"};
    mw::PrinterSettingsScreen panel("", "printer");
    panel.show();
    QVERIFY(mwtest::pageFailed(panel.page()));
    QVERIFY(!mwtest::child<QPushButton>(&panel, "printerSave"));
    // There is no button to press, so the methods are called directly. Both must do nothing
    // without a form; testPrint() matters here because it saves before it prints.
    panel.save();
    panel.testPrint();
    // The event loop runs briefly so that a PUT started in the background would be counted.
    // Without this pause a zero could just mean "not yet".
    QTest::qWait(20);
    QCOMPARE(env.calls().count("PUT", "/app-settings"), 0);
    QCOMPARE(mwtest::storedAppSettings(env)["printer.host"], Json("10.2.2.2"));
    env.calls().failing.clear();
    // Retrying loads again in the same panel, and the form then shows the stored host, untouched
    // by the two calls above.
    mwtest::click(&panel, "errorRetryButton");
    QVERIFY(mwtest::pageLoaded(panel.page()));
    QCOMPARE(mwtest::fieldEdit(&panel, "printerHost")->text(), QStringLiteral("10.2.2.2"));
}

// A printer that refuses the connection is told at once, in the shop's language, and the message
// stays (with OK) past the few seconds an ordinary notice shows: a cashier looking up from the
// customer still reads why nothing came out.
void PrinterSettingsTest::aRefusedConnectionIsToldInTheLanguageUntilRead() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    const int port = mw::testing::LoopbackListener::closedPort();
    env.setAppSettings(Json{{"printer.type", "network"},
                            {"printer.host", "127.0.0.1"},
                            {"printer.port", std::to_string(port)},
                            {"printer.mode", "text"}});
    env.signInAs("owner");
    // The language is set before the panel is built, so its texts are made in Hindi from the
    // start. The inner block destroys the panel before English is restored.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("hi"));
    {
        mw::PrinterSettingsScreen panel("", "printer");
        // As narrow as a dialog: OK must still stand inside the window, beside the message.
        panel.resize(500, 640);
        panel.show();
        QVERIFY(mwtest::pageLoaded(panel.page()));
        QElapsedTimer clock;
        // Started before the press, so the time includes the save as well as the connection
        // attempt.
        clock.start();
        mwtest::click(&panel, "printerTest");
        const QString told = mwtest::nextSnack(&panel, 3000);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // The message names the address it tried. An IPv4 address with a port has no letters,
        // which is why the check for Latin letters below can cover the whole text.
        QVERIFY2(told.contains(QStringLiteral("127.0.0.1:%1").arg(port)), qPrintable(told));
        // This is the Hindi for "refused", so a general failure message in the right language
        // would not pass.
        QVERIFY2(told.contains(QString::fromUtf8("अस्वीकार")), qPrintable(told));
        QVERIFY2(!told.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(told));
        auto* close = panel.findChild<QPushButton*>(QStringLiteral("snackBarAction"));
        QVERIFY(close && close->isVisible());
        QCOMPARE(close->text(), mw::trIn("button", "OK"));
        auto* message = panel.findChild<QLabel*>(QStringLiteral("snackBarMessage"));
        QVERIFY2(
            panel.rect().contains(close->geometry()) && !message->geometry().intersects(close->geometry()),
            qPrintable(QStringLiteral("window %1 px, message %2..%3, Close %4..%5")
                           .arg(panel.width())
                           .arg(message->x())
                           .arg(message->geometry().right())
                           .arg(close->x())
                           .arg(close->geometry().right())));
        auto* shown = mw::SnackBar::of(&panel).findChild<QTimer*>();
        // An ordinary notice starts with showMs at most, so more than that still left means this
        // one was given longer. A stopped timer reports -1 and fails here too.
        QVERIFY(shown && shown->remainingTime() > mw::SnackBar::showMs);
        QTest::mouseClick(close, Qt::LeftButton);
        // Checked without waiting: pressing OK must remove the message at once, not at the end of
        // its time.
        QVERIFY(mw::SnackBar::of(&panel).current().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return !panel.busy(); }, 3000));
    }
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
}

// The system's printers are named as what they are on any computer, in every language, and
// "Look again" stands level with the drop-down it refreshes.
void PrinterSettingsTest::systemPrinterRowInEveryLanguage() {
    if (qEnvironmentVariableIsSet("MIRROWEN_TEST_COMMA_SHOP"))
        QSKIP("texts and places, not numbers");
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setAppSettings(Json{{"printer.type", "windows"}});
    env.signInAs("owner");
    // A new panel is built for each language after the switch, so no text is left over from the
    // round before.
    for (const char* language : {"en", "ur", "es", "hi", "bn"}) {
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QString::fromLatin1(language));
        mw::PrinterSettingsScreen panel("Corner Shop", "printer");
        panel.resize(760, 560);
        panel.show();
        QVERIFY(mwtest::pageLoaded(panel.page()));
        auto* type = mwtest::child<QComboBox>(&panel, "printerType");
        // The entry is found by its stored value "windows", which is the same in every language;
        // only the label the user reads is translated.
        const QString kind = type->itemText(type->findData(QStringLiteral("windows")));
        // The second spelling is the same word in Urdu script, which the Latin search would miss.
        QVERIFY2(!kind.contains(QStringLiteral("Windows")) && !kind.contains(QString::fromUtf8("ونڈوز")),
                 qPrintable(kind));
        // The text is read whether or not the label is showing, so printers installed on the test
        // computer make no difference.
        const QString none = mwtest::child<QLabel>(&panel, "printerNoPrinters")->text();
        QVERIFY2(!none.contains(QStringLiteral("Windows")), qPrintable(none));
        // A missing translation would show the English sentence, so the other languages must not
        // begin with it. QByteArray makes this a comparison of the text, not of two pointers.
        if (QByteArray(language) != "en") {
            QVERIFY2(!none.startsWith(QStringLiteral("No printers")), qPrintable(none));
            QVERIFY2(!kind.startsWith(QStringLiteral("A printer")), qPrintable(kind));
        }
        auto* name = mwtest::child<QComboBox>(&panel, "printerName");
        auto* again = mwtest::child<QWidget>(&panel, "printerLookAgain");
        QVERIFY(name->isVisible() && again->isVisible());
        // Both corners are mapped to the panel because the two widgets may sit in different
        // parents, where their own positions could not be compared.
        const QRect box(name->mapTo(&panel, QPoint(0, 0)), name->size());
        const QRect button(again->mapTo(&panel, QPoint(0, 0)), again->size());
        // Centres are compared so the two may differ in height. One pixel is allowed because QRect
        // halves in whole numbers: from the same top of 100, a height of 30 gives centre 114 and a
        // height of 31 gives 115.
        QVERIFY2(std::abs(box.center().y() - button.center().y()) <= 1,
                 qPrintable(QStringLiteral("%1: drop-down %2..%3, Look again %4..%5")
                                .arg(QLatin1String(language))
                                .arg(box.top())
                                .arg(box.bottom())
                                .arg(button.top())
                                .arg(button.bottom())));
    }
    // useLook() is static and its effect outlasts this environment, so English is put back for
    // whatever runs next.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
}

MIRROWEN_QTEST_MAIN(PrinterSettingsTest)
#include "tst_PrinterSettings.moc"
