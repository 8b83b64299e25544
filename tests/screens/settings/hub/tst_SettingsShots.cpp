// Pictures of the settings page for a person to look at, in the program's window on the small
// till screen and on the large one: the page scrolled from top to bottom, each card on its own,
// and the rename and restore dialogs; light and dark, English and Urdu. Text a card clips is
// reported as a warning beside the pictures.
#include "screens/settings/SettingsTestSupport.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "program/SettingsScreens.h"
#include "screens/settings/hub/SettingsScreen.h"
#include "screens/settings/pages/backups/BackupsCard.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using mw::Json;

// Opens the settings section in a navigation frame, at the first and the last of the till screen
// sizes, and saves pictures of it for each look. The environment, with its settings and one
// backup, is prepared once per look, and each size then gets a frame of its own over it. Within a
// size the scrolled page comes first, then the cards, then the dialogs, whose steps edit a field
// and press buttons. A picture that was not saved, or clipped text, ends the run for that look.
class SettingsShots : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test finds this by the _data suffix and runs settings() once for each row added here, so
    // the two names must change together.
    void settings_data() { mwtest::addLookRows(); }
    void settings();
};

void SettingsShots::settings() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    const mwtest::Look look = mwtest::fetchLook();
    mwtest::ScreenTestEnv env(
        {.modules = {"tables", "modifiers", "kitchen_tickets", "loyalty", "service_charge", "promotions"},
         .seedCatalog = false});
    env.setAppSettings(Json{{"sales.cash_rounding", "0.05"},
                            {"loyalty.enabled", "1"},
                            {"printer.type", "network"},
                            {"printer.host", "192.168.1.50"},
                            {"kitchen.type", "windows"},
                            {"backup.auto", "1"}});
    // Without a backup the wait for a non-empty list further down would time out, and there would
    // be no row to restore.
    env.call("POST", "/backups");
    mw::registerSettingsScreens();
    env.signInAs("owner");
    mwtest::applyLook(look);
    const QList<QSize> sizes = mwtest::tillScreenSizes();
    for (const QSize size : {sizes.first(), sizes.last()}) {
        const QString tag = mwtest::sizeTag(size);
        mw::NavigationFrame frame(env.state());
        mwtest::placeOnScreen(&frame, size);
        frame.show();
        frame.openSection("Settings");
        auto* screen = qobject_cast<mw::SettingsScreen*>(frame.currentScreen());
        QVERIFY(screen);
        QVERIFY(mwtest::pageLoaded(screen->page()));
        // The lookup is repeated on each try because the combo may not exist yet when the page
        // counts as loaded.
        QVERIFY(QTest::qWaitFor([&] { return mwtest::child<QComboBox>(screen, "kitchenType") != nullptr; },
                                5000));
        // The scroll bar's maximum and page step follow from the laid-out sizes, so the layout has
        // to settle before they are used.
        mwtest::settleLayouts();
        QScrollBar* bar = screen->scrollArea()->verticalScrollBar();
        int part = 0;
        // The bar clamps y, so the last picture may overlap the one before. With a maximum of 1000
        // and a step of 400, y runs 0, 400, 800, 1200 and the fourth picture is taken at 1000. A
        // page that fits gives one picture.
        for (int y = 0;; y += bar->pageStep()) {
            bar->setValue(y);
            QVERIFY(!mwtest::saveScreenshot(screen, "settings",
                                            QStringLiteral("page-%1-%2").arg(tag).arg(++part), look, true)
                         .isEmpty());
            const QString clipped = mwtest::whyTextClipped(screen->scrollArea()->widget());
            QVERIFY2(clipped.isEmpty(),
                     qPrintable(QStringLiteral("%1 part %2: %3").arg(tag).arg(part).arg(clipped)));
            if (y >= bar->maximum())
                break;
        }
        // The bar's button stays on the window whatever the page holds.
        auto* save = mwtest::child<QWidget>(screen, "settingsSave");
        QVERIFY(save->isVisible());
        QVERIFY(frame.rect().contains(QRect(save->mapTo(&frame, QPoint(0, 0)), save->size())));
        // A window grown past the screen could still contain the button, so its own size is
        // checked too.
        QVERIFY(frame.size().height() <= size.height() && frame.size().width() <= size.width());
        for (const char* card :
             {"settingsCardShop", "settingsCardRegion", "settingsCardSelling", "settingsCardBusiness",
              "settingsCardFeatures", "settingsCardReceipt", "settingsCardPrinter", "settingsCardMenu",
              "settingsCardKitchen", "settingsCardAutoBackup", "settingsCardBackups"}) {
            QWidget* widget = mwtest::child<QWidget>(screen, card);
            QVERIFY2(widget, card);
            QVERIFY(!mwtest::saveScreenshot(widget, "settings", QString::fromLatin1(card) + "-" + tag, look)
                         .isEmpty());
        }

        // The dialogs, on this screen.
        mwtest::retype(mwtest::fieldEdit(screen, "shopName"), "Corner Shop and Cafe");
        QString saved;
        // The handler is set up before the click because the dialog is modal, and it must close
        // the dialog for the test to go on.
        auto rename = mwtest::whenModal<QDialog>([&](QDialog* d) {
            mwtest::settleLayouts();
            saved = mwtest::saveScreenshot(d, "settings", "rename-" + tag, look);
            d->reject();
        });
        mwtest::click(screen, "settingsSave");
        QVERIFY(rename.ran());
        QVERIFY(!saved.isEmpty());
        auto restore = mwtest::whenModal<QDialog>([&](QDialog* d) {
            mwtest::settleLayouts();
            saved = mwtest::saveScreenshot(d, "settings", "restore-" + tag, look);
            d->reject();
        });
        QVERIFY(QTest::qWaitFor([&] { return !screen->backups()->backups().empty(); }, 5000));
        mwtest::click(screen, "backupRestore");
        // The variable saved still holds the rename picture's path, so only this check shows that
        // the restore dialog came.
        QVERIFY(restore.ran());
        QVERIFY(!saved.isEmpty());
    }
}

MIRROWEN_QTEST_MAIN(SettingsShots)
#include "tst_SettingsShots.moc"
