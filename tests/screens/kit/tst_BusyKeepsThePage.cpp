// A busy button keeps the page where it is: each Save and Test button of the settings page is
// busy while its call or job runs, and afterwards the focus is on it again and the long page
// has not scrolled. (Qt hands the focus of a button being disabled to the next control, and
// the page scrolled away to that control.)
#include "output/support/LoopbackListener.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/jobs/JobRunner.h"
#include "app/kit/ListPage.h"
#include "screens/settings/hub/SettingsScreen.h"
#include "screens/settings/pages/backups/BackupsCard.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using mw::Json;

namespace {

// Each Save and Test button of the page.
const char* const kButtons[] = {"sellingRulesSave", "printerSave",    "printerTest", "kitchenSave",
                                "kitchenTest",      "autoBackupSave", "backUpNow",   "settingsSave"};

}  // namespace

class BusyKeepsThePageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<mwtest::ScreenTestEnv> env_;
    std::unique_ptr<mw::testing::LoopbackListener> printer_;
    std::unique_ptr<mw::SettingsScreen> screen_;

  private slots:
    void initTestCase();
    void pressedButtonKeepsFocusAndScroll_data();
    void pressedButtonKeepsFocusAndScroll();
    void cleanupTestCase();
};

void BusyKeepsThePageTest::initTestCase() {
    if (mwtest::commaShopRun())
        QSKIP("Focus and scrolling, not numbers: the dot shop's run covers them.");
    env_ = std::make_unique<mwtest::ScreenTestEnv>(
        mwtest::ScreenShopOptions{.modules = {"kitchen_tickets"}, .seedCatalog = false});
    // Both printers on a listener that takes the test pages without reading them.
    printer_ = std::make_unique<mw::testing::LoopbackListener>();
    const std::string port = std::to_string(printer_->port());
    env_->setAppSettings(Json{{"printer.type", "network"},
                              {"printer.host", "127.0.0.1"},
                              {"printer.port", port},
                              {"printer.mode", "text"},
                              {"kitchen.type", "network"},
                              {"kitchen.host", "127.0.0.1"},
                              {"kitchen.port", port},
                              {"kitchen.mode", "text"}});
    env_->signInAs("owner");
    screen_ = std::make_unique<mw::SettingsScreen>();
    screen_->resize(1000, 640);
    screen_->show();
    screen_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen_.get()));
    QVERIFY(QTest::qWaitFor(
        [this] {
            return screen_->page()->status() == mw::ListPage::Status::Loaded && screen_->scrollArea() &&
                   screen_->findChild<QPushButton*>("kitchenTest") &&
                   screen_->findChild<QPushButton*>("kitchenTest")->isVisible();
        },
        5000));
    // The cards load their own settings: each button is there, shown and ready.
    QVERIFY(QTest::qWaitFor(
        [this] {
            for (const char* name : kButtons) {
                auto* button = screen_->findChild<QPushButton*>(QString::fromLatin1(name));
                if (!button || !button->isVisible() || !button->isEnabled())
                    return false;
            }
            return mw::JobRunner::waitForIdle(0);
        },
        5000));
}

void BusyKeepsThePageTest::cleanupTestCase() {
    mw::JobRunner::waitForIdle(5000);
    screen_.reset();
    env_.reset();
}

void BusyKeepsThePageTest::pressedButtonKeepsFocusAndScroll_data() {
    QTest::addColumn<QString>("button");
    for (const char* name : kButtons)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void BusyKeepsThePageTest::pressedButtonKeepsFocusAndScroll() {
    QFETCH(QString, button);
    auto* pressed = screen_->findChild<QPushButton*>(button);
    QVERIFY(pressed && pressed->isVisible() && pressed->isEnabled());
    // The button at the foot of the view, the controls after it out of sight below.
    QScrollBar* bar = screen_->scrollArea()->verticalScrollBar();
    bar->setValue(0);
    screen_->scrollArea()->ensureWidgetVisible(pressed, 0, 8);
    const int where = bar->value();

    // The press gives it the focus; the call starts at once and makes it busy.
    QTest::mouseClick(pressed, Qt::LeftButton);
    QVERIFY(!pressed->isEnabled());
    QCOMPARE(bar->value(), where);
    // The call and any job it starts end; the button is given back.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return pressed->isEnabled() && mw::JobRunner::waitForIdle(0) &&
                   !screen_->findChild<mw::BackupsCard*>()->backingUp();
        },
        8000));
    QTest::qWait(20);
    QVERIFY(pressed->isEnabled());
    QCOMPARE(QApplication::focusWidget(), pressed);
    QCOMPARE(bar->value(), where);
}

MIRROWEN_QTEST_MAIN(BusyKeepsThePageTest)
#include "tst_BusyKeepsThePage.moc"
