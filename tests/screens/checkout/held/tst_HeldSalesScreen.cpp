// Held sales through the sell screen against the real backend: a held sale survives signing out
// and in, belongs to the user who held it, and comes back in place of the cart; the list's rows
// and size; F8 and a recall with an open bill loaded.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "screens/support/SellScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/state/AppState.h"
#include "app/state/PreferenceStore.h"
#include "i18n/MoneyFormat.h"
#include "screens/checkout/dialogs/TwoLineEntryDelegate.h"
#include "screens/checkout/held/HeldSaleActions.h"
#include "screens/checkout/held/HeldSalesDialog.h"
#include "screens/checkout/openbill/OpenBillController.h"
#include "screens/checkout/sell/CartPanel.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

using mw::Json;
using mw::SellScreen;

namespace {

// Gives false after five seconds instead of failing by itself, so that QVERIFY in the test stops
// the test and not just this helper.
bool waitSelling(SellScreen& screen) {
    return QTest::qWaitFor([&] { return screen.view() == SellScreen::View::Selling; }, 5000);
}

// The cast is needed because state() is not const; the cart is only read.
QStringList cartNames(const SellScreen& screen) {
    QStringList names;
    for (const mw::CartLine& l : const_cast<SellScreen&>(screen).state().cart)
        names << QString::fromStdString(l.name);
    return names;
}

// visualRect is in the viewport's coordinates, so the click goes to the viewport and not to the
// list. Nothing is scrolled, so the row has to be in view already.
void clickRow(QListView* list, int row) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Each line is 2 at 2.50 less a discount of 1, which makes 4.00, so three lines sum to 12.00.
// Without a customer the sale is a walk-in.
mw::HeldSale held(const char* id, int lines, std::optional<std::string> customer = std::nullopt) {
    mw::HeldSale h;
    h.id = id;
    for (int i = 0; i < lines; ++i)
        h.lines.push_back(mwtest::cartLine("Bread Loaf", 2.5, 2, 1));
    h.heldAt = QDateTime::currentDateTime();
    if (customer) {
        h.customerId = 1;
        h.customerName = customer;
    }
    return h;
}

// For the tests that build their held sales by hand and need no products in the shop.
mwtest::ScreenShopOptions noCatalog() {
    mwtest::ScreenShopOptions options;
    options.seedCatalog = false;
    return options;
}

}  // namespace

// The screenshot test changes the look, so cleanupTestCase puts the default one back after the
// last test.
class HeldSalesTest : public QObject {
    Q_OBJECT

  private slots:
    void heldSaleComesBackAfterSigningInAgainAndOnlyForItsUser();
    void f8WithAnOpenBillLeavesItOpenInsteadOfCopyingIt();
    void listRowsAndHeight();
    void heldSalesShots_data() { mwtest::addLookRows(); }
    void heldSalesShots();
    void cleanupTestCase() { mwtest::applyLook({}); }
};

void HeldSalesTest::heldSaleComesBackAfterSigningInAgainAndOnlyForItsUser() {
    mwtest::ScreenTestEnv env;
    env.addUser("cashier2", "Cashier");
    env.signInAs("cashier");
    env.openTill(50);
    // Kept to compare the key across sign-ins and to read the store directly at the end.
    const QString cashierKey = env.state().heldSalesKey();
    {
        // The screen lives in its own block and is gone before the sign-out, so the sale that
        // comes back cannot come from its widgets.
        SellScreen screen;
        screen.show();
        QVERIFY(waitSelling(screen));
        auto& s = screen.state();
        s.cart = {mwtest::cartLine("Bread Loaf", 2.5, 2, 1), mwtest::cartLine("Croissant", 1.75, 1),
                  mwtest::cartLine("Cheddar 200g", 4.9, 1)};
        s.customer = mw::Customer{};
        s.customer->id = env.shop().customers.at("Ayesha Khan");
        s.customer->name = "Ayesha Khan";
        // The discount and the split payment are set so that holding has something to clear
        // besides the lines and the customer.
        s.saleDiscount = 5;
        s.splitPayments = {mw::Json{{"method", "cash"}, {"amount", 3}}};
        s.update();
        QTest::mouseClick(screen.cartPanel()->button("hold"), Qt::LeftButton);
        QVERIFY(mwtest::waitSnack(&screen, "Sale held."));
        QVERIFY(s.cart.empty());
        QVERIFY(!s.customer);
        QCOMPARE(s.saleDiscount, 0.0);
        QVERIFY(s.splitPayments.empty());
    }
    QCOMPARE(env.state().till().heldSales().size(), std::size_t(1));

    // Another cashier on this PC sees none of them.
    env.state().signOut();
    // Signing out empties the list in memory; the stored sales are read again when their user
    // signs in.
    QVERIFY(env.state().till().heldSales().empty());
    env.signInAs("cashier2");
    QVERIFY(env.state().heldSalesKey() != cashierKey);
    QVERIFY(env.state().till().heldSales().empty());
    {
        SellScreen screen;
        screen.show();
        // The button can be pressed with nothing held. The call then answers with a message
        // instead of a modal dialog, which would block the test here.
        QVERIFY(screen.cartPanel()->button("held")->isEnabled());
        mw::showHeldSales(screen);
        QVERIFY(mwtest::waitSnack(&screen, "No held sales."));
    }

    env.state().signOut();
    env.signInAs("cashier");
    QCOMPARE(env.state().heldSalesKey(), cashierKey);
    QCOMPARE(env.state().till().heldSales().size(), std::size_t(1));
    SellScreen screen;
    screen.show();
    QVERIFY(waitSelling(screen));
    auto& s = screen.state();
    // A walk-in sale in the cart when a held sale is recalled is held in its turn, as F8 holds it.
    s.cart = {mwtest::cartLine("Orange Juice", 2.1, 1), mwtest::cartLine("Cappuccino", 3.2, 1)};
    s.saleDiscount = 2;
    s.update();
    // Taken just before the recall, so that previews asked for by earlier carts do not count.
    const int previewsBefore = env.calls().count("POST", "/sales/preview");
    auto act = mwtest::whenModal<mw::HeldSalesDialog>([](mw::HeldSalesDialog* d) {
        auto* list = mwtest::child<QListView>(d, "heldSalesList");
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 1);
        // One row of 64 would be lower than the list's least height of 80.
        QCOMPARE(list->height(), 80);
        const QModelIndex first = list->model()->index(0, 0);
        QCOMPARE(first.data().toString(), QStringLiteral("Ayesha Khan"));
        // The lines come to 4.00 + 1.75 + 4.90 = 10.65. The sale discount of 5 held with them is
        // not taken off.
        QCOMPARE(first.data(mw::TwoLineEntryDelegate::kSubtitleRole).toString(),
                 mw::formatMoney(4 + 1.75 + 4.9));
        clickRow(list, 0);
    });
    QTest::mouseClick(screen.cartPanel()->button("held"), Qt::LeftButton);
    // The click returns after the dialog has closed, so no wait is needed.
    QVERIFY(act.ran());
    QVERIFY2(act.failure().isEmpty(), qPrintable(act.failure()));
    QCOMPARE(cartNames(screen), (QStringList{"Bread Loaf", "Croissant", "Cheddar 200g"}));
    QCOMPARE(s.cart[0].discountAmount, 1.0);
    QCOMPARE(s.cart[0].quantity, 2.0);
    QVERIFY(s.customer);
    QCOMPARE(s.customer->id, env.shop().customers.at("Ayesha Khan"));
    QCOMPARE(s.customer->name, std::string("Ayesha Khan"));
    // The discount on a line comes back with it, but the sale discount does not: neither the 5
    // held with this sale nor the 2 of the cart put aside stays.
    QCOMPARE(s.saleDiscount, 0.0);
    // Putting one cart aside and loading another must cost one preview, not one for each step.
    QTRY_COMPARE(env.calls().count("POST", "/sales/preview") - previewsBefore, 1);
    QVERIFY(mwtest::waitSnack(&screen, "The sale that was in the cart is held."));
    // The recalled sale is gone from the list and from the store at once; the one put aside is there.
    QCOMPARE(env.state().till().heldSales().size(), std::size_t(1));
    const mw::HeldSale& aside = env.state().till().heldSales().front();
    // One sale was listed before the recall and one is listed after it, so the size alone proves
    // nothing; the lines show that it is the other sale.
    QCOMPARE(aside.lines.size(), std::size_t(2));
    QCOMPARE(aside.lines[0].name, std::string("Orange Juice"));
    QVERIFY(!aside.customerId);
    // A missing key reads as "?", which passes this check but fails the next one, so the two
    // belong together.
    QVERIFY(!mw::PreferenceStore().value(cashierKey).value_or("?").contains("Cheddar"));
    QVERIFY(mw::PreferenceStore().value(cashierKey).value_or("?").contains("Cappuccino"));
}

void HeldSalesTest::f8WithAnOpenBillLeavesItOpenInsteadOfCopyingIt() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    env.openTill(0);
    SellScreen screen;
    screen.show();
    QVERIFY(waitSelling(screen));
    auto& s = screen.state();
    const Json bill = env.call("POST", "/tabs", Json{{"order_type", "takeaway"}}).at("data");
    screen.openBill().loadTabIntoSale(bill);
    // Set after the bill is loaded, so the line is a change the stored bill, created without
    // lines, does not have yet. F8 must save it before it clears the cart.
    s.cart = {mwtest::cartLine("Croissant", 1.75, 3)};
    s.customer = mw::Customer{};
    s.customer->id = env.shop().customers.at("Ayesha Khan");
    s.update();
    QVERIFY(!screen.cartPanel()->button("hold")->isEnabled());  // the button waits for the bill
    screen.activateWindow();
    // The key goes to the search field, where a cashier's cursor may be, so F8 has to work from
    // there too.
    screen.searchField()->setFocus();
    QTest::keyClick(screen.searchField(), Qt::Key_F8);
    QVERIFY(mwtest::waitSnack(&screen, "The bill stays open on its table."));
    // Paying a held copy and the bill would charge the lines twice: nothing is held.
    QVERIFY(env.state().till().heldSales().empty());
    QVERIFY(s.cart.empty());
    QVERIFY(!s.hasOpenTab());
    QVERIFY(!s.customer);
    // Read from the backend, as the cleared screen no longer shows whether the line was saved.
    const Json stored = env.call("GET", "/tabs/" + bill.at("id").dump()).at("data");
    QCOMPARE(stored.at("lines").size(), std::size_t(1));
    QCOMPARE(stored.at("lines").at(0).value("name", ""), std::string("Croissant"));

    // A held sale recalled while a bill is loaded puts the bill back on its table first.
    env.state().addHeldSale(held("h1", 1));
    // The bill is fetched again because the JSON from its creation has no lines; loading that
    // would lose the croissants.
    screen.openBill().loadTabIntoSale(env.call("GET", "/tabs/" + bill.at("id").dump()).at("data"));
    auto pick =
        mwtest::whenModal([](QWidget* d) { clickRow(mwtest::child<QListView>(d, "heldSalesList"), 0); });
    QTest::mouseClick(screen.cartPanel()->button("held"), Qt::LeftButton);
    QVERIFY(pick.ran());
    QVERIFY2(pick.failure().isEmpty(), qPrintable(pick.failure()));
    // Retried because the bill is put back before the held sale takes its place.
    QTRY_COMPARE(cartNames(screen), QStringList{"Bread Loaf"});
    QVERIFY(!s.hasOpenTab());
    // The bill is saved with a delay. After this wait, a late save that wrote the recalled Bread
    // Loaf into the bill would show in the checks below.
    mwtest::waitPastTabSaveDelay();
    // A lambda, so that each retry asks the backend again instead of looking at one old answer.
    const auto kept = [&] { return env.call("GET", "/tabs/" + bill.at("id").dump()).at("data"); };
    QTRY_COMPARE(kept().at("lines").size(), std::size_t(1));
    QCOMPARE(kept().at("lines").at(0).value("name", ""), std::string("Croissant"));
}

void HeldSalesTest::listRowsAndHeight() {
    mwtest::ScreenTestEnv env(noCatalog());
    // The title counts lines, not pieces: three lines of 2 each are "3 items". A customer's name
    // takes the place of the whole text.
    QCOMPARE(mw::HeldSalesDialog::titleOf(held("1", 3)), QStringLiteral("Walk-in — 3 items"));
    QCOMPARE(mw::HeldSalesDialog::titleOf(held("1", 3, "Ann")), QStringLiteral("Ann"));
    QCOMPARE(mw::HeldSalesDialog::linesSum(held("1", 3)), 12.0);
    std::vector<mw::HeldSale> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(held(std::to_string(i).c_str(), 1));
    mw::HeldSalesDialog dialog(ten);
    auto* list = mwtest::child<QListView>(&dialog, "heldSalesList");
    // Ten rows of 64 would need 640; the list stops at 360 and the rest is reached by scrolling.
    QCOMPARE(list->height(), 360);
    QCOMPARE(list->model()->rowCount(), 10);
    // An empty list keeps the least height, and three rows of 64 need 192.
    QCOMPARE(mw::HeldSalesDialog::listHeight(0), 80);
    QCOMPARE(mw::HeldSalesDialog::listHeight(3), 192);
    // Rows taller than 64 (the font's own height) still show whole.
    QCOMPARE(mw::HeldSalesDialog::listHeight(3, 78), 234);
    // 780 is wanted here, so the limit of 360 holds for taller rows too.
    QCOMPARE(mw::HeldSalesDialog::listHeight(10, 78), 360);
    mw::HeldSalesDialog three({held("1", 1, "Ann"), held("2", 2), held("3", 3)});
    auto* threeRows = mwtest::child<QListView>(&three, "heldSalesList");
    // Measured with the row height of the font in use, so three rows fit without scrolling
    // whatever that height is.
    QVERIFY(threeRows->height() >= 3 * threeRows->sizeHintForRow(0));
}

void HeldSalesTest::heldSalesShots() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures only in the screenshot run");
    const mwtest::Look look = mwtest::fetchLook();
    mwtest::ScreenTestEnv env(noCatalog());
    // Set before the dialog is built, so that its texts and colours are made in the look of this
    // row.
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    std::vector<mw::HeldSale> sales{held("1", 3, "Ayesha Khan"), held("2", 2), held("3", 1, "Bilal Ahmed")};
    mw::HeldSalesDialog dialog(sales);
    dialog.show();
    // The layouts must be done before the picture is taken, or it could show rows at sizes that
    // are not final.
    mwtest::settleLayouts();
    QVERIFY(!mwtest::saveScreenshot(&dialog, "held", "held-sales", look).isEmpty());
}

MIRROWEN_QTEST_MAIN(HeldSalesTest)
#include "tst_HeldSalesScreen.moc"
