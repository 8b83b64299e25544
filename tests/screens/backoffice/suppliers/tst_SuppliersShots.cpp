// Pictures of the suppliers pages for a person to look at: the account with its ledger, its
// orders and its prices, the editor, the payment dialog and the payables report, on a small
// till screen and a large one; light and dark, English and Urdu.
#include "screens/backoffice/suppliers/SupplierFixtures.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "app/widgets/lists/SectionTabs.h"
#include "program/BackofficeScreens.h"
#include "screens/backoffice/suppliers/PayablesScreen.h"
#include "screens/backoffice/suppliers/SupplierAccountPane.h"
#include "screens/backoffice/suppliers/SuppliersScreen.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using mw::Json;

namespace {

// Seeds a shop with three suppliers, opens their section in the real navigation frame, and saves
// each tab and each dialog as an image while failing on cut-off text. The data slot makes the rows
// of screen size and look, and the test slot runs once per row with a fresh environment. Bills,
// payments and credits go in before the frame is built, so the screen loads them as it opens.
// Dialogs block the click that opens them, so their pictures are taken by a callback set up
// beforehand, which hands each one to the helper here and then closes it.
void supplierShotOfModal(QWidget* dialog, const QString& name, const QString& size,
                         const mwtest::Look& look) {
    QVERIFY(!mwtest::saveScreenshot(dialog, "suppliers", name + "-" + size, look).isEmpty());
    const QString clipped = mwtest::whyTextClipped(dialog);
    QVERIFY2(clipped.isEmpty(), qPrintable(name + ": " + clipped));
    // Only visible buttons whose object name ends in "_ok" are checked, so a dialog without one
    // passes this loop.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (!button->isVisible() || !button->objectName().endsWith("_ok"))
            continue;
        const QString why = mwtest::whyNotShownWhole(button);
        QVERIFY2(why.isEmpty(), qPrintable(name + ": " + why));
    }
}

}  // namespace

class SuppliersShots : public QObject {
    Q_OBJECT

  private slots:
    void suppliers_data();
    void suppliers();
};

void SuppliersShots::suppliers_data() {
    // Only the first and last sizes of the list are used, which keeps the number of pictures down;
    // the list must not be empty.
    const QList<QSize> sizes = mwtest::tillScreenSizes();
    mwtest::addSizeAndLookRows({sizes.front(), sizes.back()});
}

void SuppliersShots::suppliers() {
    // Skipping comes before the environment is made, so an ordinary run doesn't pay for the shop
    // and its bills.
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    QFETCH(QSize, size);
    const mwtest::Look look = mwtest::fetchLook();
    mwtest::ScreenTestEnv env;
    const std::int64_t mills = suppliertest::addSupplier(env, "Chenab Textile Mills (Faisalabad)",
                                                         Json{{"contact_person", "Imran Qureshi"},
                                                              {"terms_days", 30},
                                                              {"tax_number", "NTN 4410223-7"},
                                                              {"credit_limit", 500},
                                                              {"opening_balance", 120}},
                                                         "041-8765432");
    env.call("PUT", "/suppliers/" + std::to_string(mills),
             Json{{"name", "Chenab Textile Mills (Faisalabad)"},
                  {"phone", "041-8765432"},
                  {"email", "orders@chenab.example"},
                  {"address", "Plot 12, Industrial Estate, Faisalabad"}});
    // Both products come in twice at different prices, 6.5 then 7.25 for the bread and 9.25 then
    // 8.75 for the cheddar, so this supplier has one rise and one fall.
    suppliertest::receiveBill(env, mills, "Bread Loaf", 40, 6.5, 75);
    suppliertest::receiveBill(env, mills, "Cheddar 200g", 24, 9.25, 40);
    suppliertest::receiveBill(env, mills, "Bread Loaf", 30, 7.25, 5);
    suppliertest::receiveBill(env, mills, "Cheddar 200g", 10, 8.75);
    env.call("POST", "/supplier-accounts/" + std::to_string(mills) + "/payments",
             Json{{"amount", 250}, {"method", "cheque"}, {"reference", "CHQ-001245"}});
    env.call("POST", "/supplier-accounts/" + std::to_string(mills) + "/credits",
             Json{{"amount", 18.5}, {"reference", "RET-17"}, {"note", "Two damaged cartons"}});
    const std::int64_t dairy =
        suppliertest::addSupplier(env, "Lahore Dairy", Json{{"contact_person", "Ayesha"}});
    suppliertest::receiveBill(env, dairy, "Cheddar 200g", 12, 4.5, 100);
    const std::int64_t fruit =
        suppliertest::addSupplier(env, "Quetta Fruit Co", Json::object(), "0300-1112223");
    // This supplier gets a credit of 35 and no bill, unlike the other two.
    env.call("POST", "/supplier-accounts/" + std::to_string(fruit) + "/credits", Json{{"amount", 35}});
    env.signInAs("owner");
    // The look is set before the frame exists, so its widgets are built under the right language
    // and brightness.
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    const QString sizeName = mwtest::sizeTag(size);

    mw::registerBackofficeScreens();
    mw::NavigationFrame frame(env.state());
    mwtest::placeOnScreen(&frame, size);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.openSection("Suppliers");
    // The cast gives null when another screen is current, and the check after it stops the test
    // before the pointer is dereferenced.
    auto* shown = qobject_cast<mw::SuppliersScreen*>(frame.currentScreen());
    QVERIFY(shown);
    mw::SuppliersScreen& screen = *shown;
    QVERIFY(suppliertest::loaded(screen.page()));
    if (!look.shop.isEmpty()) {
        // The hard shop's supplier of a long name, owing lakhs.
        const std::int64_t hard = env.shop().suppliers.at(mwtest::kHardSupplier);
        screen.loadAccount(hard);
        QTRY_VERIFY(screen.state().selectedId == hard);
    }
    auto* tabs = screen.accountPane()->findChild<mw::SectionTabs*>();
    QVERIFY(tabs);
    const QStringList tabNames{"account", "orders", "prices"};
    for (int i = 0; i < tabNames.size(); ++i) {
        // Tabs are picked by position, so tabNames must keep the order of the tabs: it only names
        // the pictures, and a swap would mislabel them without failing.
        tabs->setCurrentIndex(i);
        // On a short screen the pane scrolls: the pictures show the tab's list.
        auto* scroll = screen.accountPane()->findChild<QScrollArea*>("supplierAccountScroll");
        QVERIFY(scroll);
        // The new tab's layout has to be worked through first, or the maximum read next could
        // still be the previous tab's.
        QApplication::processEvents();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        // The picture is saved before the text check, so a failing tab still leaves an image to
        // look at.
        QVERIFY(!mwtest::saveScreenshot(&frame, "suppliers", tabNames[i] + "-" + sizeName, look).isEmpty());
        const QString clipped = mwtest::whyTextClipped(&screen);
        QVERIFY2(clipped.isEmpty(), qPrintable(tabNames[i] + ": " + clipped));
    }
    // The loop ends on index 2, the prices, so the account tab is brought back before the dialogs
    // are opened.
    tabs->setCurrentIndex(0);

    const auto modal = [&](const char* button, const QString& name) {
        auto shot = mwtest::whenModal([&](QWidget* d) {
            if (auto* report = qobject_cast<mw::PayablesScreen*>(d))
                QVERIFY(suppliertest::loaded(report->page()));
            // A failed check inside the helper returns only from the helper, so the dialog is
            // still rejected and the click waiting on it can return.
            supplierShotOfModal(d, name, sizeName, look);
            qobject_cast<QDialog*>(d)->reject();
        });
        mwtest::click(&screen, button);
        QVERIFY(shot.ran());
        QVERIFY2(shot.failure().isEmpty(), qPrintable(shot.failure()));
    };
    modal("supplierEdit", "editor");
    modal("supplierPay", "payment");
    modal("supplierPayables", "payables");
}

MIRROWEN_QTEST_MAIN(SuppliersShots)
#include "tst_SuppliersShots.moc"
