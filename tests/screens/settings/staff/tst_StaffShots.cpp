// Pictures of the Users page for a person to look at: the staff list, the roles with their
// chips, the role editor and the staff editor, light and dark, English and Urdu, on a small
// till screen and a large one. Each dialog's buttons are checked to be reachable, unclipped.
#include "screens/settings/staff/StaffTestSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "app/widgets/lists/SectionTabs.h"
#include "program/SettingsScreens.h"
#include "screens/settings/staff/RolesScreen.h"
#include "screens/settings/staff/StaffScreen.h"
#include "screens/settings/staff/UsersPage.h"

#include <QDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

namespace {

// What keeps a dialog from being usable on this screen: a button cut off, a clipped text.
QString whyDialogFallsShort(QDialog* d, const char* saveName) {
    QString why = mwtest::whyTextClipped(d);
    for (QPushButton* button : d->findChildren<QPushButton*>())
        if (button->objectName() == QLatin1String(saveName) || button->objectName().endsWith("_cancel"))
            why += mwtest::whyNotShownWhole(button);
    return why;
}

}  // namespace

class StaffShots : public QObject {
    Q_OBJECT

  private slots:
    void usersPage_data() { mwtest::addLookRows(); }
    void usersPage();
    void cleanupTestCase() { mwtest::applyLook({}); }
};

void StaffShots::usersPage() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    const mwtest::Look look = mwtest::fetchLook();
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    env.addUser("nadia", "Waiter");
    env.addUser("omar", "Stock keeper", std::string("2580"));
    env.signInAs("owner");
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    const QList<QSize> sizes = mwtest::tillScreenSizes();
    for (const QSize size : {sizes.front(), sizes.back()}) {
        const QString tag = QLatin1Char('-') + mwtest::sizeTag(size);
        QWidget window;
        mwtest::placeOnScreen(&window, size);
        auto* page = new mw::UsersPage(&window);
        // The page stands beside the navigation and under the title bar of the frame.
        page->setGeometry(0, 0, window.width() - 246, window.height() - 64);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(stafftest::loaded(page->staff()->page()));
        QVERIFY(!mwtest::saveScreenshot(page, "users", "staff" + tag, look).isEmpty());
        QVERIFY2(mwtest::whyTextClipped(page).isEmpty(), qPrintable(mwtest::whyTextClipped(page)));

        QString saved, why;
        auto staffEditor = mwtest::whenModal<QDialog>([&](QDialog* d) {
            mwtest::settleLayouts();
            saved = mwtest::saveScreenshot(d, "users", "staff-dialog" + tag, look);
            why = whyDialogFallsShort(d, "staffEditor_ok");
            d->reject();
        });
        QWidget* omar =
            stafftest::cardWith(page->staff(), "staffCard", "userId", env.shop().users.at("omar"));
        QTest::mouseClick(omar->findChild<QToolButton*>("staffEdit"), Qt::LeftButton);
        QVERIFY(staffEditor.ran());
        QVERIFY(!saved.isEmpty());
        QVERIFY2(why.isEmpty(), qPrintable(why));

        page->tabs()->setCurrentIndex(1);
        QVERIFY(stafftest::loaded(page->roles()->page()));
        QVERIFY(!mwtest::saveScreenshot(page, "users", "roles" + tag, look).isEmpty());
        QVERIFY2(mwtest::whyTextClipped(page).isEmpty(), qPrintable(mwtest::whyTextClipped(page)));

        auto roleEditor = mwtest::whenModal<QDialog>([&](QDialog* d) {
            mwtest::settleLayouts();
            saved = mwtest::saveScreenshot(d, "users", "role-editor" + tag, look);
            why = whyDialogFallsShort(d, "role_save");
            // Further down: the discount limit of a role that sells.
            auto* limit = mwtest::child<QWidget>(d, "roleDiscountNote");
            if (auto* scroll = d->findChild<QScrollArea*>())
                scroll->ensureWidgetVisible(limit);
            if (mwtest::saveScreenshot(d, "users", "role-editor-limit" + tag, look).isEmpty())
                saved.clear();
            d->reject();
        });
        QWidget* keeper =
            stafftest::cardWith(page->roles(), "roleCard", "roleId", env.shop().roles.at("Cashier"));
        QTest::mouseClick(keeper->findChild<QToolButton*>("roleEdit"), Qt::LeftButton);
        QVERIFY(roleEditor.ran());
        QVERIFY(!saved.isEmpty());
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // The section in the program's own frame, on the small screen.
    mw::registerSettingsScreens();
    mw::NavigationFrame frame(env.state());
    mwtest::placeOnScreen(&frame, QSize(1024, 600));
    frame.show();
    frame.openSection("Users");
    auto* users = qobject_cast<mw::UsersPage*>(frame.currentScreen());
    QVERIFY(users);
    QVERIFY(stafftest::loaded(users->staff()->page()));
    QVERIFY(!mwtest::saveScreenshot(&frame, "users", "frame-1024x600", look, true).isEmpty());
}

MIRROWEN_QTEST_MAIN(StaffShots)
#include "tst_StaffShots.moc"
