// Taking the money on the sell screen through its widgets against the real backend: cash with
// change, card, split payments, a discount approved with a manager's PIN, a gift card, Pay
// pressed again while a sale is being completed, the keypad in the shop's own decimals, and the
// receipt printed after every sale.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/SellScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/CountingApiClient.h"
#include "app/frame/NavRail.h"
#include "app/frame/NavTile.h"
#include "app/frame/NavigationFrame.h"
#include "app/jobs/JobRunner.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "output/printer/PrintTargets.h"
#include "output/printer/PrinterSettings.h"
#include "program/CheckoutScreens.h"
#include "screens/checkout/complete/PaymentController.h"
#include "screens/checkout/history/ReturnDialog.h"
#include "screens/checkout/history/SaleCard.h"
#include "screens/checkout/history/SalesHistoryScreen.h"
#include "screens/checkout/payment/PaymentDialog.h"
#include "screens/checkout/payment/SplitPaymentDialog.h"
#include "screens/checkout/sell/CartPanel.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTextLayout>
#include <QtTest>

#include <atomic>

using mw::SellScreen;

namespace {

using mwtest::click;

// The members are destroyed in reverse order, so the screen goes before the shop environment it
// works against; swapping the two would leave the screen outliving its backend. The pointer stays
// empty until openTill fills it.
struct SaleTill {
    mwtest::ScreenTestEnv env;
    std::unique_ptr<SellScreen> sell;

    explicit SaleTill(mwtest::ScreenShopOptions options) : env(std::move(options)) {}
    // Valid only once sell holds a screen. openTill hands out the till after that point or not at
    // all, so the tests need to check just the till pointer.
    SellScreen& screen() { return *sell; }
};

// A screen with an open till, selling.
std::unique_ptr<SaleTill> openTill(mwtest::ScreenShopOptions options = {},
                                   const std::string& user = "cashier") {
    // Signing in and opening the till come before the screen is made, so it starts with a cashier
    // and an open till and can go straight to Selling. A user other than the default cashier
    // matters where rights do: the returns test passes "manager".
    auto till = std::make_unique<SaleTill>(options);
    till->env.signInAs(user);
    till->env.openTill(20);
    till->sell = std::make_unique<SellScreen>();
    till->screen().resize(1200, 800);
    till->screen().show();
    // The wait answers with a null pointer instead of failing here, because QVERIFY expands to a
    // bare return and cannot stand in a function that returns a value. The callers therefore begin
    // with QVERIFY(till).
    if (!QTest::qWaitFor([&] { return till->screen().view() == SellScreen::View::Selling; }, 5000))
        return nullptr;
    return till;
}

// Puts a line straight into the cart without going through the product grid. The name must be a
// product the shop already has, since at() throws on an unknown key, so a test's own product is
// added to the environment first. The price is taken as given, not looked up, and the same product
// added twice gives two lines.
void addLine(SaleTill& till, const std::string& product, double price, double quantity) {
    mw::CartLine l;
    l.variantId = till.env.shop().variants.at(product);
    l.productId = till.env.shop().products.at(product);
    l.name = product;
    l.unitPrice = price;
    l.quantity = quantity;
    till.screen().state().cart.push_back(l);
    // Called after the push so that what hangs on the cart is brought up to date with the new line
    // in it, before a test presses Pay or Discount.
    till.screen().state().update();
}

// A missing label answers with a text that holds its name, such as "<no pay_change>", so a
// comparison fails with a readable message rather than through a null pointer.
QString labelText(QWidget* root, const char* name) {
    auto* l = mwtest::child<QLabel>(root, name);
    return l ? l->text() : QStringLiteral("<no %1>").arg(name);
}

// What the sale-complete dialog showed.
struct Completed {
    // The strings stay empty until the dialog has been read, which lets a test wait on them: the
    // discount test takes a filled total as the sign that the sale was completed.
    QString invoice, total, change;
    bool changeShown = false;
};

// Presses "New sale" on the sale-complete dialog after reading it.
mwtest::ModalAction whenSaleComplete(Completed& seen) {
    // The action keeps a reference to seen and fills it later, when the dialog opens, so the
    // caller's Completed must live at least until the action has run.
    return mwtest::whenModal([&seen](QWidget* d) {
        // Another dialog, an error for instance, would otherwise be read as a completed sale. The
        // thrown text names what opened instead, and the tests report it through failure().
        if (d->objectName() != "saleCompleteDialog")
            throw std::runtime_error("not the sale-complete dialog: " + d->objectName().toStdString());
        seen.invoice = labelText(d, "saleCompleteInvoice");
        seen.total = labelText(d, "saleCompleteTotal");
        // Whether the change line exists is kept apart from its text, because labelText gives a
        // placeholder for a missing label and the text alone would look filled.
        seen.changeShown = mwtest::child<QLabel>(d, "saleCompleteChange") != nullptr;
        seen.change = labelText(d, "saleCompleteChange");
        // Pressed last, after the labels are read, since it ends the dialog they belong to.
        click(d, "newSale");
    });
}

// Asks the backend rather than the screen, so the tests compare what was shown with what was
// really stored.
mw::Json storedSales(SaleTill& till) {
    return till.env.call("GET", "/sales").at("data");
}

// The tests take only the id from the listed entry and fetch the sale by it for its payments,
// lines and totals.
mw::Json storedSale(SaleTill& till, const mw::Json& listed) {
    return till.env.call("GET", "/sales/" + std::to_string(mw::toInt(listed.at("id")))).at("data");
}

// Pays the cart by card and presses "New sale"; answers what went wrong.
QString payByCard(SellScreen& screen) {
    // An empty answer means the sale went through. The second action sits in an optional declared
    // out here because it can be armed only once the payment dialog is up, yet must outlive that
    // dialog's callback.
    Completed seen;
    std::optional<mwtest::ModalAction> complete;
    auto pay = mwtest::whenModal<mw::PaymentDialog>([&](mw::PaymentDialog* d) {
        click(d, "pay_method_card");
        // Armed before "Complete sale" is pressed: the sale-complete dialog comes as a result of
        // that press, and an action armed afterwards could miss it.
        complete.emplace(whenSaleComplete(seen));
        click(d, "pay_complete");
    });
    click(&screen, "payButton");
    // Checked straight after the click without waiting, because the click returns once the modal
    // payment dialog has opened and closed again.
    if (!pay.ran())
        return "the payment dialog did not open: " + pay.failure();
    // Waits for the emptied cart as well as for the dialog. A caller that goes on to add lines for
    // its next sale would otherwise mix them with those of the sale just paid.
    if (!QTest::qWaitFor([&] { return complete && complete->ran() && screen.state().cart.empty(); }, 5000))
        return "the sale did not complete";
    return complete->failure();
}

QString payByCard(SaleTill& till) {
    return payByCard(till.screen());
}

// True when the frame's rail was made anew since the last look: a rebuild makes new tiles,
// which carry no mark yet.
bool railRebuilt(mw::NavigationFrame& frame) {
    // Widgets given to deleteLater stay children until their deferred deletion is delivered.
    // Without this flush findChild could return an old tile that still carries the mark, and a
    // rebuild would go unnoticed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* tile = frame.findChild<mw::NavRail*>()->findChild<mw::NavTile*>();
    // A rail without tiles counts as rebuilt, so a rail caught half made fails the caller's count
    // instead of passing it.
    if (!tile)
        return true;
    // A property that was never set reads as false, so an unmarked tile means a new one. It
    // follows that the first call on a frame answers true, and a test makes one call to set the
    // mark before it starts counting.
    const bool rebuilt = !tile->property("looked").toBool();
    tile->setProperty("looked", true);
    return rebuilt;
}

using StockFigures = std::map<std::int64_t, std::pair<std::optional<double>, std::optional<double>>>;

// Keyed by product id, with both figures left optional, so that a product without a stock figure
// is told apart from one with a stock of 0.
StockFigures tillFigures(const mw::SellScreenState& state) {
    StockFigures figures;
    for (const mw::CatalogProduct& p : state.catalog)
        figures[p.id] = {p.stockOnHand, p.reorderLevel};
    return figures;
}

// The till's stock figures against those a full reload of the catalogue reads; the products
// whose figures differ, or what went wrong.
QString staleFigures(SaleTill& till) {
    // Compares what the till worked out by itself with what the backend says. The reload
    // overwrites the till's figures, so a test that wants to check a figure the till reached on
    // its own must do so before calling this.
    mw::SellScreenState& state = till.screen().state();
    // Taken before the reload, since afterwards the same catalogue holds the fresh figures and
    // there would be nothing left to compare.
    const StockFigures shown = tillFigures(state);
    state.reloadCatalog();
    if (!QTest::qWaitFor([&] { return state.catalogStatus == mw::SellScreenState::CatalogStatus::Loaded; },
                         5000))
        return "the reload did not finish";
    QString stale;
    for (const mw::CatalogProduct& p : state.catalog) {
        const auto it = shown.find(p.id);
        // A product the till did not know counts as stale too. Two absent figures are equal, while
        // an absent one and 0 differ. If the till had kept 40 loaves where the backend has 37, the
        // answer would hold "Bread Loaf (now 37); ", and -1 stands for no figure.
        if (it == shown.end() || it->second != std::pair(p.stockOnHand, p.reorderLevel))
            stale += QString::fromStdString(p.name) +
                     QStringLiteral(" (now %1); ").arg(p.stockOnHand.value_or(-1));
    }
    return stale;
}

// Stands in for the receipt printer: counts the jobs handed to it, on the print worker.
class CountingPrinter : public mw::PrintTarget {
  public:
    // The count is atomic because it goes up on the worker's thread while the test polls it from
    // its own.
    void send(const QByteArray&) override { ++jobs; }
    std::atomic<int> jobs = 0;
};

}  // namespace

// The tests build their own environments, so the sales they store start from none and a stored
// sale can be taken by its position. The payments follow one pattern: arm an action for the
// payment dialog, arm the next one for "Sale complete" from inside it, press Pay, then compare the
// dialog's words with the backend. Slots run in the order declared here, and the one ending in
// _data feeds the slot of the same name.
class CompleteSaleTest : public QObject {
    Q_OBJECT

  private slots:
    void cashSaleWithChangeShowsWhatWasStored();
    void cashRoundedSaleShowsTheAmountTaken();
    void cardSalePostsTheTotal();
    void payPressedAgainWhileCompletingStoresOneSale();
    void aSecondEnterNeverPressesNewSale();
    void keypadKeepsTheShopsDecimalsAfterExact();
    void typedKeysEnterTheCashReceived();
    void splitOfCashAndCardStoresBoth();
    void splitWithCashAboveTheTotalShowsTheChange();
    void splitTakesAGiftCardForAtMostItsBalance();
    void discountAboveTheLimitNeedsTheManagersPin();
    void giftCardPaysWithTheCheckedCode();
    void paymentDialogFitsAndKeepsTheKeypadLeftToRight_data();
    void paymentDialogFitsAndKeepsTheKeypadLeftToRight();
    void giftCardBalanceReadsLeftToRightInUrdu();
    void aGiftCardCheckTellsAFaultAndKeepsToItsCode();
    void stockFiguresAfterSalesAndReturnsMatchAFullReload();
    void aSaleMovesOnlyTheTillPillOfTheFrame();
    void theReceiptPrintsOnceAfterEverySaleAndAgainOnlyWhenAsked();
    // Qt Test runs this after each test function, also when a failed check has left it early. The
    // look is set through a static call and would carry over, and the next test compares English
    // texts.
    void cleanup() { mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en")); }
};

void CompleteSaleTest::cashSaleWithChangeShowsWhatWasStored() {
    auto till = openTill();
    QVERIFY(till);
    addLine(*till, "Bread Loaf", 2.50, 3);  // 7.50
    Completed seen;
    std::optional<mwtest::ModalAction> complete;
    QString stillToPay, changeDue;
    bool disabledBeforeTyping = false;
    auto pay = mwtest::whenModal<mw::PaymentDialog>([&](mw::PaymentDialog* d) {
        stillToPay = labelText(d, "pay_change_caption");
        // Nothing has been received yet against 7.50 due, so the sale must not be completable.
        disabledBeforeTyping = !mwtest::child<QAbstractButton>(d, "pay_complete")->isEnabled();
        // The keys 1 and 0 make 10 received, from which 10.00 - 7.50 leaves 2.50 to hand back.
        click(d, "pay_key_1");
        click(d, "pay_key_0");
        changeDue = labelText(d, "pay_change_caption") + "|" + labelText(d, "pay_change");
        // From here the callback must arm before it presses: the press on the next line leads to
        // the second dialog.
        complete.emplace(whenSaleComplete(seen));
        click(d, "pay_complete");
    });
    click(&till->screen(), "payButton");
    QVERIFY2(pay.failure().isEmpty(), qPrintable(pay.failure()));
    QVERIFY(pay.ran());
    QCOMPARE(stillToPay, QString("Still to pay"));
    QVERIFY(disabledBeforeTyping);
    QCOMPARE(changeDue, "Change due|" + mw::formatMoney(2.5));
    QTRY_VERIFY(complete && complete->ran());
    QVERIFY2(complete->failure().isEmpty(), qPrintable(complete->failure()));

    const mw::Json sales = storedSales(*till);
    QCOMPARE(sales.size(), std::size_t(1));
    const mw::Json sale = storedSale(*till, sales[0]);
    QCOMPARE(seen.invoice, "Invoice " + QString::fromStdString(sale.at("invoice_number").get<std::string>()));
    QCOMPARE(seen.total, mw::formatMoney(mw::toDouble(sale.at("grand_total"))));
    QCOMPARE(seen.total, mw::formatMoney(7.5));
    QCOMPARE(seen.change, "Give change: " + mw::formatMoney(2.5));
    // The stored payment keeps the amount put against the sale, 7.50, apart from the cash handed
    // over, 10.00. The change is the difference between them, so recording 10.00 as the amount
    // would overstate the takings.
    const mw::Json& payment = sale.at("payments").at(0);
    QCOMPARE(payment.at("method").get<std::string>(), std::string("cash"));
    QCOMPARE(mw::toDouble(payment.at("amount")), 7.5);
    QCOMPARE(mw::toDouble(payment.at("tendered")), 10.0);

    // The sale is cleared and the catalogue asked for again.
    QVERIFY(till->screen().state().cart.empty());
    // Were the flag still set after the sale, the screen would go on treating it as being
    // completed and the next Pay could be ignored.
    QVERIFY(!till->screen().state().completingSale);
    QVERIFY(QTest::qWaitFor([&] { return till->screen().view() == SellScreen::View::Selling; }, 5000));
}

// A sale of 229.84 under cash rounding: "Sale complete" shows what the stored payments took,
// the rounded amount, which the sale's grand_total leaves out, and the change handed back.
void CompleteSaleTest::cashRoundedSaleShowsTheAmountTaken() {
    // The step is kept as text because the setting is written as text, and the keys as a string so
    // they can be pressed one by one.
    struct Case {
        const char* step;
        const char* keys;  // the cash received, on the keypad
        double taken;
        double change;  // 0: no change line
    };
    // With a step of 1, 229.84 becomes 230, so 230 leaves no change and 250 leaves 20. With 0.05
    // the total is 4596.8 steps, which rounds to 4597 and gives 229.85, so 230 leaves 0.15.
    const Case cases[] = {
        {"1", "230", 230, 0},
        {"1", "250", 230, 20},
        {"0.05", "230", 229.85, 0.15},
    };
    for (const Case& c : cases) {
        // The cases run in a loop rather than as data rows, so the failure messages carry this
        // label to tell which one broke.
        const QByteArray label = QByteArray("step ") + c.step + " paid " + c.keys;
        // A fresh till for each case keeps the rounding step of one out of the next and makes the
        // sale read back below the only one stored.
        auto till = openTill();
        QVERIFY2(till, label);
        till->env.setAppSettings(mw::Json{{"sales.cash_rounding", c.step}});
        // Must come before addLine, which looks the product up by name in the shop's lists.
        till->env.addProduct({"Tasting Menu", 229.84, "Kitchen", "", "TM-01", 5});
        addLine(*till, "Tasting Menu", 229.84, 1);
        Completed seen;
        std::optional<mwtest::ModalAction> complete;
        auto pay = mwtest::whenModal<mw::PaymentDialog>([&](mw::PaymentDialog* d) {
            // Each character picks its key by object name: "230" presses pay_key_2, pay_key_3 and
            // pay_key_0.
            for (const char* k = c.keys; *k; ++k)
                click(d, ("pay_key_" + std::string(1, *k)).c_str());
            complete.emplace(whenSaleComplete(seen));
            click(d, "pay_complete");
        });
        click(&till->screen(), "payButton");
        QVERIFY2(pay.ran() && pay.failure().isEmpty(), qPrintable(label + " " + pay.failure()));
        QTRY_VERIFY2(complete && complete->ran(), label);
        QVERIFY2(complete->failure().isEmpty(), qPrintable(complete->failure()));

        const mw::Json sale = storedSale(*till, storedSales(*till).at(0));
        QCOMPARE(mw::toDouble(sale.at("grand_total")), 229.84);
        QVERIFY2(seen.total == mw::formatMoney(c.taken), qPrintable(label + " shows " + seen.total));
        // A sale paid to the exact amount has no change line at all, which is stricter than a line
        // saying 0.
        QCOMPARE(seen.changeShown, c.change > 0);
        if (c.change > 0)
            QCOMPARE(seen.change, "Give change: " + mw::formatMoney(c.change));
    }
}

void CompleteSaleTest::cardSalePostsTheTotal() {
    auto till = openTill();
    QVERIFY(till);
    addLine(*till, "Cheddar 200g", 4.90, 2);  // 9.80
    Completed seen;
    std::optional<mwtest::ModalAction> complete;
    QString charge;
    bool enabled = false;
    auto pay = mwtest::whenModal<mw::PaymentDialog>([&](mw::PaymentDialog* d) {
        click(d, "pay_method_card");
        charge = labelText(d, "pay_charge");
        // Unlike cash, a card needs no amount typed in: the button can be pressed as soon as the
        // method is chosen.
        enabled = mwtest::child<QAbstractButton>(d, "pay_complete")->isEnabled();
        complete.emplace(whenSaleComplete(seen));
        click(d, "pay_complete");
    });
    click(&till->screen(), "payButton");
    QVERIFY2(pay.failure().isEmpty(), qPrintable(pay.failure()));
    QVERIFY(enabled);
    QCOMPARE(charge,
             "Charge " + mw::formatMoney(9.8) + " to card and confirm when the payment has gone through.");
    QTRY_VERIFY(complete && complete->ran());
    // A card is charged exactly the total, so there is nothing to give back and the line must be
    // missing.
    QVERIFY(!seen.changeShown);
    const mw::Json sale = storedSale(*till, storedSales(*till).at(0));
    QCOMPARE(sale.at("payments").size(), std::size_t(1));
    QCOMPARE(sale.at("payments")[0].at("method").get<std::string>(), std::string("card"));
    QCOMPARE(mw::toDouble(sale.at("payments")[0].at("amount")), 9.8);
    QCOMPARE(seen.total, mw::formatMoney(9.8));
}

void CompleteSaleTest::payPressedAgainWhileCompletingStoresOneSale() {
    auto till = openTill();
    QVERIFY(till);
    addLine(*till, "Bread Loaf", 2.50, 2);
    int dialogs = 0;
    std::optional<mwtest::ModalAction> complete;
    auto pay = mwtest::whenModal<mw::PaymentDialog>([&](mw::PaymentDialog* d) {
        ++dialogs;
        click(d, "pay_method_card");
        // The second dialog is answered by hand here instead of through whenSaleComplete, because
        // the repeated presses must happen while it is still open and before "New sale" clears the
        // cart.
        complete.emplace(mwtest::whenModal([&](QWidget* done) {
            // Pay and F4 again while the stored sale is still on screen.
            till->screen().payment().completeSale();
            // Both ways in are tried: the call above goes past the button to the controller, and
            // this key goes to the screen, where a cashier's shortcut would land.
            QTest::keyClick(&till->screen(), Qt::Key_F4);
            click(done, "newSale");
        }));
        click(d, "pay_complete");
    });
    click(&till->screen(), "payButton");
    QVERIFY2(pay.failure().isEmpty(), qPrintable(pay.failure()));
    QTRY_VERIFY(complete && complete->ran());
    QVERIFY2(complete->failure().isEmpty(), qPrintable(complete->failure()));
    QCOMPARE(dialogs, 1);
    // The backend's count is the check that matters: a second sale could be stored without a
    // second payment dialog having opened.
    QCOMPARE(storedSales(*till).size(), std::size_t(1));
    QVERIFY(till->screen().state().cart.empty());
}

// Enter pressed twice in the payment dialog: the first completes the sale, the second, within
// the double-click time, never reaches the "Sale complete" dialog the first one opened, so the
// change stays in view. Once that time has passed, Enter presses "New sale" as it should.
void CompleteSaleTest::aSecondEnterNeverPressesNewSale() {
    QStyleHints* hints = QGuiApplication::styleHints();
    const int before = hints->mouseDoubleClickInterval();
    // Long enough for the sale to be stored between the two presses on a loaded machine.
    hints->setMouseDoubleClickInterval(1000);
    // The interval belongs to the whole application. The guard puts it back even when a failed
    // check returns early, so later tests do not run with the long one.
    const auto restore = qScopeGuard([hints, before] { hints->setMouseDoubleClickInterval(before); });
    // The theme brings the rules every screen follows, as the program's start does.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
    auto till = openTill();
    QVERIFY(till);
    addLine(*till, "Bread Loaf", 2.50, 3);  // 7.50
    QString change;
    // The flags start as false, so a callback that stops before reaching one of them fails the
    // test rather than passing it.
    bool openAfterSecondEnter = false, holdsChangeKeyRepeats = false, closedByLaterEnter = false;
    std::optional<mwtest::ModalAction> complete;
    auto pay = mwtest::whenModal<mw::PaymentDialog>([&](mw::PaymentDialog* d) {
        // Typed: Qt Test spaces its clicks by the double-click time it read at its start.
        QTest::keyClicks(d, "10");
        complete.emplace(mwtest::whenModal([&](QWidget* done) {
            // The key goes to the widget a real Enter would reach, or to the dialog itself if none
            // in it has the focus.
            QWidget* focus = done->focusWidget() ? done->focusWidget() : done;
            QTest::keyClick(focus, Qt::Key_Return);
            QCoreApplication::processEvents();
            // Read after the pending events have run, so that a close set off by the key has had
            // time to show.
            openAfterSecondEnter = done->isVisible();
            // Enter held down repeats into the dialog: the repeats reach nothing either.
            QTest::keyPress(focus, Qt::Key_Return, Qt::NoModifier);
            // Built by hand to set the last argument, which marks the event as an automatic
            // repeat. A second plain key press would only test another separate Enter.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QCoreApplication::sendEvent(focus, &repeat);
            QTest::keyRelease(focus, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::processEvents();
            holdsChangeKeyRepeats = done->isVisible();
            change = labelText(done, "saleCompleteChange");
            // Counted from after the last key was released, so with the interval of 1000 ms the
            // following Enter comes at least 1100 ms after any earlier one, whichever of them
            // started the waiting time.
            QTest::qWait(hints->mouseDoubleClickInterval() + 100);
            QTest::keyClick(done->focusWidget() ? done->focusWidget() : done, Qt::Key_Return);
            closedByLaterEnter = !done->isVisible();
            // Closes a dialog that ignored Enter, so that the failure is reported through the flag
            // instead of the test hanging in an open modal dialog.
            if (done->isVisible())
                click(done, "newSale");
        }));
        // Enter on "Complete sale", as a cashier who moved to it presses it.
        QWidget* completeButton = mwtest::child<QWidget>(d, "pay_complete");
        completeButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(completeButton, Qt::Key_Return);
        // Likewise for the payment dialog: if Enter did not complete the sale, the click on Pay
        // would not return until something closed it.
        if (d->isVisible())
            d->reject();
    });
    click(&till->screen(), "payButton");
    QVERIFY2(pay.failure().isEmpty(), qPrintable(pay.failure()));
    QTRY_VERIFY_WITH_TIMEOUT(complete && complete->ran(), 8000);
    QVERIFY2(complete->failure().isEmpty(), qPrintable(complete->failure()));
    QCOMPARE(storedSales(*till).size(), std::size_t(1));
    QVERIFY2(openAfterSecondEnter, "the second Enter pressed New sale");
    QVERIFY2(holdsChangeKeyRepeats, "a held Enter pressed New sale");
    QCOMPARE(change, "Give change: " + mw::formatMoney(2.5));
    QVERIFY2(closedByLaterEnter, "Enter never pressed New sale once the double-click time was over");
}

// "Exact" writes the amount the shop's way (12,30 in a comma shop); the point key then types
// nothing more and further digits never shift the amount by a power of ten.
void CompleteSaleTest::keypadKeepsTheShopsDecimalsAfterExact() {
    auto till = openTill();
    QVERIFY(till);
    addLine(*till, "Bread Loaf", 2.50, 1);
    addLine(*till, "Cheddar 200g", 4.90, 2);  // 12.30
    // Read after the till is open, because the separator is the one the shop under test uses, and
    // the same test runs for shops with a point and with a comma.
    const QString sep = mw::MoneyFormat::current().decimalSeparator;
    QString afterExact, afterKeys, quick, emptyAfterLongPress;
    std::optional<mw::PaymentResult> result;
    auto pay = mwtest::whenModal<mw::PaymentDialog>([&](mw::PaymentDialog* d) {
        click(d, "pay_exact");
        afterExact = d->state().typed;
        // The amount already has its separator and two decimals, so neither this key nor the 5
        // after it may change it. Were the 5 taken, 12.30 would turn into another amount without
        // the cashier noticing.
        click(d, "pay_key_dot");
        click(d, "pay_key_5");
        afterKeys = labelText(d, "pay_received");
        quick = mwtest::child<QAbstractButton>(d, "pay_quick_0")->text() + "|" +
                mwtest::child<QAbstractButton>(d, "pay_quick_1")->text() + "|" +
                mwtest::child<QAbstractButton>(d, "pay_quick_2")->text();
        // Throws where a QVERIFY would only leave the callback: the text reaches pay.failure() and
        // the exact wrong amount is reported.
        if (d->state().tendered() != 12.3)
            throw std::runtime_error("tendered " + std::to_string(d->state().tendered()));
        // Backspace and a new last decimal: 12,3 then 12,35.
        click(d, "pay_key_back");
        click(d, "pay_key_5");
        if (d->state().tendered() != 12.35)
            throw std::runtime_error("after backspace " + std::to_string(d->state().tendered()));
        // Leaves without paying, which also gives the checks below a cancelled payment to look at.
        d->reject();
    });
    click(&till->screen(), "payButton");
    QVERIFY2(pay.failure().isEmpty(), qPrintable(pay.failure()));
    QCOMPARE(afterExact, "12" + sep + "30");
    QCOMPARE(afterKeys, mw::MoneyFormat::current().withSymbol("12" + sep + "30"));
    // For 12.30 due the quick amounts are round sums above it, 15, 20 and 50, written without
    // decimals.
    QCOMPARE(quick, mw::MoneyFormat::current().format(15, 0) + "|" +
                        mw::MoneyFormat::current().format(20, 0) + "|" +
                        mw::MoneyFormat::current().format(50, 0));
    // Dismissed: nothing stored, the cart as it was.
    QCOMPARE(storedSales(*till).size(), std::size_t(0));
    QCOMPARE(till->screen().state().cart.size(), std::size_t(2));
}

// A cashier with a keyboard types the cash as on the keypad, whichever button has the focus:
// digits, the shop's decimal separator or "." (a "," in a shop that writes "." groups digits and
// types nothing), Backspace; other keys type nothing. In the gift card's part the digits go to
// the card's code.
void CompleteSaleTest::typedKeysEnterTheCashReceived() {
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    const mw::MoneyFormat money = mw::MoneyFormat::current();
    const QString sep = money.decimalSeparator;
    mw::PaymentDialog dialog(env.state().api(), money.symbol, 42.30, 42.30, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // In the key strings "<" stands for Backspace. The target is looked up anew for each
    // character, since a key may move the focus and the next one must follow it as real typing
    // would.
    const auto type = [&](const QString& keys) {
        for (const QChar c : keys) {
            QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
            if (c == QLatin1Char('<'))
                QTest::keyClick(target, Qt::Key_Backspace);
            else
                QTest::keyClick(target, c.toLatin1());
        }
    };
    struct Case {
        QString keys;
        QString typed;
        double tendered;
    };
    // In the first case the 5 is typed, taken back and replaced by 7, which leaves 12.7. The
    // letter and the signs in "4x5-+" drop out and leave 45. In the last case the third decimal is
    // refused, so 7.12 stays and is not rounded up to 7.13.
    const std::vector<Case> cases{
        {"12" + sep + "5<7", "12" + sep + "7", 12.7},
        // Marks stay as typed and read as in every field: "1,5" is 1.5 in both shops.
        {"3.25", "3.25", 3.25},
        {"4x5-+", "45", 45},
        {"1,5", "1,5", 1.5},
        {"7.125", "7.12", 7.12},
    };
    for (const Case& c : cases) {
        // One dialog serves all the cases, so the entry is emptied through the state and the
        // widgets are drawn again before the next keys.
        dialog.state().typed.clear();
        dialog.refresh();
        // Puts the focus on a button that has its own use for keys, to show that digits still
        // reach the amount from there.
        mwtest::child<QWidget>(&dialog, "pay_exact")->setFocus();
        type(c.keys);
        QCOMPARE(dialog.state().typed, c.typed);
        QCOMPARE(dialog.state().tendered(), c.tendered);
        // The label shows the text as typed with the symbol added, not the number formatted again,
        // so an entry such as "45" does not grow decimals while the cashier is still typing.
        QCOMPARE(labelText(&dialog, "pay_received"), money.withSymbol(c.typed));
    }
    mwtest::click(&dialog, "pay_method_gift_card");
    // Choosing the method must move the focus to the code field by itself, because the typing
    // helper below sends its keys to whatever has the focus.
    QTRY_VERIFY(dialog.focusWidget() == mwtest::child<QWidget>(&dialog, "gift_code"));
    type("77");
    QCOMPARE(mwtest::child<QLineEdit>(&dialog, "gift_code")->text(), QStringLiteral("77"));
    // The last case left 7.12 here. It must be gone, and the two digits typed for the card must
    // not have been added to the cash as well.
    QVERIFY(dialog.state().typed.isEmpty());
}

void CompleteSaleTest::splitOfCashAndCardStoresBoth() {
    auto till = openTill();
    QVERIFY(till);
    addLine(*till, "Cheddar 200g", 4.90, 2);  // 9.80
    // The entries are held by value because the action uses them after this call has returned. A
    // null entered means the caller does not need the running total. In the method box, index 0 is
    // cash and index 1 is card.
    const auto enterSplit = [&](std::vector<std::pair<int, QString>> entries, QString* entered) {
        return mwtest::whenModal<mw::SplitPaymentDialog>([entries, entered](mw::SplitPaymentDialog* d) {
            auto* method = mwtest::child<QComboBox>(d, "splitMethod");
            auto* amount = mwtest::child<QLineEdit>(d, "splitAmount");
            for (const auto& [index, text] : entries) {
                method->setCurrentIndex(index);
                amount->setText(text);
                click(d, "splitAdd");
            }
            if (entered)
                *entered = labelText(d, "splitEntered");
            click(d, "splitDone");
        });
    };
    // Card alone, and amounts of 0 or below, which add nothing: not enough, nothing posted.
    auto first = enterSplit({{1, mw::moneyInputText(4.8)}, {0, "0"}, {0, "-5"}}, nullptr);
    click(&till->screen(), "splitButton");
    QVERIFY2(first.failure().isEmpty(), qPrintable(first.failure()));
    // Three presses on Add leave one row: the card's 4.80.
    QCOMPARE(till->screen().state().splitPayments.size(), std::size_t(1));
    // With a split in place Pay goes by its rows and opens no payment dialog. Here 4.80 does not
    // cover 9.80, so the sale must stop with a message before anything is posted.
    click(&till->screen(), "payButton");
    QVERIFY(mwtest::waitSnack(
        &till->screen(),
        "Payments (" + mw::formatMoney(4.8) + ") do not cover the total (" + mw::formatMoney(9.8) + ")."));
    QCOMPARE(storedSales(*till).size(), std::size_t(0));

    // Opened again it shows the same entry; cash 5 more covers the total and Pay posts at once.
    QString entered;
    // Only the cash is entered this time. The 9.80 read back afterwards shows that the card's 4.80
    // survived the dialog being closed and the refused Pay.
    auto second = enterSplit({{0, mw::moneyInputText(5)}}, &entered);
    click(&till->screen(), "splitButton");
    QVERIFY2(second.failure().isEmpty(), qPrintable(second.failure()));
    QCOMPARE(entered, "Entered so far: " + mw::formatMoney(9.8));
    Completed seen;
    // Armed before Pay, with no payment dialog in between, since the split already says how the
    // money comes in.
    auto complete = whenSaleComplete(seen);
    click(&till->screen(), "payButton");
    QTRY_VERIFY(complete.ran());
    QVERIFY2(complete.failure().isEmpty(), qPrintable(complete.failure()));
    QVERIFY(!seen.changeShown);
    const mw::Json payments = storedSale(*till, storedSales(*till).at(0)).at("payments");
    QCOMPARE(payments.size(), std::size_t(2));
    // Gathered by method, so the check does not depend on the order in which the payments come
    // back.
    std::map<std::string, double> byMethod;
    for (const mw::Json& p : payments)
        byMethod[p.at("method").get<std::string>()] = mw::toDouble(p.at("amount"));
    QCOMPARE(byMethod["card"], 4.8);
    QCOMPARE(byMethod["cash"], 5.0);
    // A row left behind would be counted towards the next customer's total.
    QVERIFY(till->screen().state().splitPayments.empty());
}

// A split whose cash goes above the total: the change shown is what the stored payments hand back.
void CompleteSaleTest::splitWithCashAboveTheTotalShowsTheChange() {
    auto till = openTill();
    QVERIFY(till);
    addLine(*till, "Cheddar 200g", 4.90, 2);  // 9.80
    // Written straight into the state, because the dialog is not what is tested here. The rows
    // make 14.80 against 9.80, so 5.00 goes back, and it comes out of the cash as a card is not
    // overcharged.
    till->screen().state().splitPayments = {mw::Json{{"method", "card"}, {"amount", 4.8}},
                                            mw::Json{{"method", "cash"}, {"amount", 10}}};
    Completed seen;
    auto complete = whenSaleComplete(seen);
    click(&till->screen(), "payButton");
    QTRY_VERIFY(complete.ran());
    QCOMPARE(seen.change, "Give change: " + mw::formatMoney(5));
}

// A gift card short of the total pays its balance in a split and cash the rest: the card is
// looked up by its code, and no row, nor two rows of the same card, takes more than it holds.
void CompleteSaleTest::splitTakesAGiftCardForAtMostItsBalance() {
    auto till = openTill({.modules = {"gift_cards"}});
    QVERIFY(till);
    till->env.call("POST", "/gift-cards",
                   mw::Json{{"amount", 102.10}, {"code", "GC-SHORT-1"}, {"paid_by", "card"}});
    mwtest::ProductSeed hamper;
    hamper.name = "Hamper";
    hamper.price = 287.50;
    hamper.stock = 3;
    till->env.addProduct(hamper);
    addLine(*till, "Hamper", 287.50, 1);
    QStringList seen;
    QString row;
    // Walks one dialog through the whole story and notes what it said after each step, so that a
    // single comparison below checks the sequence. Problems are thrown, since a QVERIFY in here
    // would not fail the steps that follow.
    const auto enter = [&](mw::SplitPaymentDialog* d) {
        auto* method = mwtest::child<QComboBox>(d, "splitMethod");
        // Found by its data rather than by position, as the place of the gift card in the list is
        // not something this test should depend on.
        method->setCurrentIndex(method->findData(QStringLiteral("gift_card")));
        auto* code = mwtest::child<QLineEdit>(d, "splitGiftCode");
        auto* amount = mwtest::child<QLineEdit>(d, "splitAmount");
        if (!code || !code->isVisible())
            throw std::runtime_error("no gift card code field");
        // What the line under the code says, while it shows.
        const auto message = [d] {
            auto* l = mwtest::child<QLabel>(d, "splitGiftMessage");
            return l && l->isVisible() ? l->text() : QString();
        };
        // The old message must go as soon as the code is edited. The wait below depends on it too:
        // it takes any message as the answer, so one left over would end the wait before the
        // backend had replied.
        const auto check = [&](const QString& typed) {
            code->clear();
            QTest::keyClicks(code, typed);
            if (!message().isEmpty())
                throw std::runtime_error("an edited code keeps the last check's message");
            click(d, "splitGiftCheck");
            if (!QTest::qWaitFor([&] { return !message().isEmpty(); }, 5000))
                throw std::runtime_error("the check did not answer");
            seen << message();
        };
        // The row count after each entry, beside what the dialog said.
        const auto add = [&](double value) {
            // Notes the number of rows with the message, so a refused amount shows as an unchanged
            // count: "0 ..." after the first try means that nothing was added.
            amount->setText(mw::moneyInputText(value));
            click(d, "splitAdd");
            seen << QStringLiteral("%1 %2").arg(till->screen().state().splitPayments.size()).arg(message());
        };
        // An unknown code gives no balance to draw on, so the 10 after it is refused. The real
        // code is typed with spaces around it, which must be dropped before the lookup.
        check("GC-NONE");
        add(10);
        check(" GC-SHORT-1 ");
        add(287.50);
        // This 60 fits into 102.10 and leaves 42.10. The next amount, 42.11, is one cent too much,
        // although it would fit the card's full balance: the rows of the same card are counted
        // together.
        add(60);
        add(42.11);
        // Taking the row away gives its 60 back to what the card may still pay, so the full 102.10
        // is accepted next.
        d->removeAt(0);
        add(102.10);
        row = labelText(mwtest::child<QWidget>(d, "splitRow_0"), "splitRowMethod");
        method->setCurrentIndex(method->findData(QStringLiteral("cash")));
        if (code->isVisible())
            throw std::runtime_error("the code field stays for cash");
        // Cash covers the rest: 102.10 + 185.40 = 287.50, the hamper's price.
        add(185.40);
        click(d, "splitDone");
    };
    auto split = mwtest::whenModal<mw::SplitPaymentDialog>([&](mw::SplitPaymentDialog* d) {
        try {
            enter(d);
        } catch (...) {
            d->reject();  // the test goes on to report what went wrong
            throw;
        }
    });
    click(&till->screen(), "splitButton");
    QVERIFY2(split.failure().isEmpty(), qPrintable(split.failure()));
    const QString left = "This gift card has only %1 left.";
    // The entries follow the steps in order. The last is "2 " with nothing after it, because the
    // gift card's message is hidden once cash is the method.
    QCOMPARE(seen,
             (QStringList{"No active gift card with that code.", "0 Check the gift card's code first.",
                          "Balance: " + mw::formatMoney(102.10), "0 " + left.arg(mw::formatMoney(102.10)),
                          "1 Balance: " + mw::formatMoney(102.10), "1 " + left.arg(mw::formatMoney(42.10)),
                          "1 Balance: " + mw::formatMoney(102.10), "2 "}));
    QCOMPARE(row, QString("Gift card GC-SHORT-1"));

    Completed done;
    auto complete = whenSaleComplete(done);
    click(&till->screen(), "payButton");
    QTRY_VERIFY(complete.ran());
    QVERIFY2(complete.failure().isEmpty(), qPrintable(complete.failure()));
    const mw::Json payments = storedSale(*till, storedSales(*till).at(0)).at("payments");
    QCOMPARE(payments.size(), std::size_t(2));
    QCOMPARE(payments[0].at("method").get<std::string>(), std::string("gift_card"));
    // The stored reference is the code without the spaces it was typed with, so the payment points
    // to the card that was charged.
    QCOMPARE(payments[0].at("reference").get<std::string>(), std::string("GC-SHORT-1"));
    QCOMPARE(mw::toDouble(payments[0].at("amount")), 102.10);
    QCOMPARE(payments[1].at("method").get<std::string>(), std::string("cash"));
    QCOMPARE(mw::toDouble(payments[1].at("amount")), 185.40);
    // Read back from the backend: the card was really drawn down to 0, not just listed on the
    // sale.
    QCOMPARE(mw::toDouble(till->env.call("GET", "/gift-cards/lookup/GC-SHORT-1").at("data").at("balance")),
             0.0);
}

void CompleteSaleTest::discountAboveTheLimitNeedsTheManagersPin() {
    auto till = openTill();
    QVERIFY(till);
    addLine(*till, "Bread Loaf", 2.50, 3);  // 7.50, the cashier may give 10 %
    auto discount = mwtest::whenModal<QDialog>([](QDialog* d) {
        mwtest::child<QLineEdit>(d, "discount_amount")->setText(mw::moneyInputText(5));
        click(d, "discount_ok");
    });
    click(&till->screen(), "discountButton");
    QVERIFY2(discount.failure().isEmpty(), qPrintable(discount.failure()));
    // The till accepts the 5.00 at this point, although 10 % of 7.50 is 0.75. The approval is
    // asked for when the sale is paid, which is why the prompts below are armed around Pay.
    QCOMPARE(till->screen().state().saleDiscount, 5.0);

    // Pays by card and answers each PIN prompt in turn; records what each prompt said.
    // Each payment's prompt function holds itself (each prompt arms the next): the test lets go
    // of them when it ends.
    struct Release {
        std::vector<std::shared_ptr<std::function<void()>>> prompts;
        // Setting the function to null drops the pointer to itself that it captured, which ends
        // the circle. The vector's own pointer keeps the function object alive while that happens.
        ~Release() {
            for (const auto& prompt : prompts)
                *prompt = nullptr;
        }
    } release;
    // Returns before the prompts have been answered, so messages and seen must outlive the call
    // and the callers wait for the result afterwards. A null QString among the pins means pressing
    // Cancel. The answer is what went wrong in the payment dialog, not in the prompts.
    const auto payWithPins = [&](std::vector<QString> pins, QStringList& messages, Completed* seen) {
        auto shared = std::make_shared<std::vector<QString>>(std::move(pins));
        // Keeps the armed actions alive after this function has returned, for as long as the
        // prompt function that shares them.
        auto holders = std::make_shared<std::vector<mwtest::ModalAction>>();
        // The prompts come from the event loop, after Pay has returned.
        auto nextPrompt = std::make_shared<std::function<void()>>();
        release.prompts.push_back(nextPrompt);
        *nextPrompt = [shared, holders, &messages, nextPrompt, seen] {
            // With no PIN left, no further prompt is expected, and the next dialog should be "Sale
            // complete". A run that ends in a cancel passes no seen and arms nothing.
            if (shared->empty()) {
                if (seen)
                    holders->push_back(whenSaleComplete(*seen));
                return;
            }
            holders->push_back(mwtest::whenModal<QDialog>([shared, &messages, nextPrompt](QDialog* d) {
                messages << labelText(d, "approvalMessage");
                // Taken off the list before the next prompt is armed, because nextPrompt decides
                // by what remains: after the last PIN it must wait for the completed sale instead
                // of another prompt.
                const QString pin = shared->front();
                shared->erase(shared->begin());
                // Cancelling ends the chain here, without arming anything that would catch an
                // unrelated dialog later.
                if (pin.isNull()) {
                    click(d, "approval_cancel");
                    return;
                }
                (*nextPrompt)();
                auto* field = mwtest::child<QLineEdit>(d, "approval_pin");
                field->setText(pin);
                // A person's next Enter: one within the double-click time of the Enter that
                // opened this prompt again reaches nothing.
                QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
                QTest::keyClick(field, Qt::Key_Return);
            }));
        };
        auto pay = mwtest::whenModal<mw::PaymentDialog>([&](mw::PaymentDialog* d) {
            click(d, "pay_method_card");
            (*nextPrompt)();
            click(d, "pay_complete");
        });
        click(&till->screen(), "payButton");
        return pay.failure();
    };

    QStringList messages;
    QCOMPARE(payWithPins({QString()}, messages, nullptr), QString());
    // The prompt comes after Pay has returned, so this wait is also what gives it time to be shown
    // and cancelled before the messages are counted.
    QVERIFY(mwtest::waitSnack(&till->screen(), "Approval cancelled."));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith("Manager approval needed: "), qPrintable(messages[0]));
    QCOMPARE(storedSales(*till).size(), std::size_t(0));
    // A cancelled approval leaves the cart alone, and the same sale is paid again below with its
    // discount still in place.
    QCOMPARE(till->screen().state().cart.size(), std::size_t(1));

    messages.clear();
    Completed seen;
    // First a wrong PIN, then the manager's. The second prompt must say that the first was
    // refused, and the sale must go through without Pay being pressed again.
    QCOMPARE(payWithPins({"0000", QString::fromLatin1(mwtest::kManagerPin)}, messages, &seen), QString());
    QTRY_VERIFY(!seen.total.isEmpty());
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[1], QString("That manager PIN was not accepted."));
    const mw::Json sales = storedSales(*till);
    QCOMPARE(sales.size(), std::size_t(1));
    const mw::Json sale = storedSale(*till, sales[0]);
    // The full 5.00 is stored, which leaves 7.50 - 5.00 = 2.50 to pay.
    QCOMPARE(mw::toDouble(sale.at("discount_total")), 5.0);
    QCOMPARE(seen.total, mw::formatMoney(2.5));
    QCOMPARE(seen.total, mw::formatMoney(mw::toDouble(sale.at("grand_total"))));
    // The approval was for one sale, so the discount must not carry over to the next.
    QCOMPARE(till->screen().state().saleDiscount, 0.0);
}

void CompleteSaleTest::giftCardPaysWithTheCheckedCode() {
    mwtest::ScreenShopOptions options;
    options.modules = {"gift_cards"};
    auto till = openTill(options);
    QVERIFY(till);
    till->env.call("POST", "/gift-cards",
                   mw::Json{{"amount", 30}, {"code", "GC-2024_x"}, {"paid_by", "card"}});
    addLine(*till, "Cheddar 200g", 4.90, 2);  // 9.80
    QString unknown, balance;
    // The starting values are the wrong answers: true here, and 99 stored sales below. A callback
    // that does not reach the checks fails the test instead of matching by chance.
    bool enabledAfterEdit = true;
    bool openAfterEnter = false;
    std::size_t storedAfterEnter = 99;
    Completed seen;
    std::optional<mwtest::ModalAction> complete;
    auto pay = mwtest::whenModal<mw::PaymentDialog>([&](mw::PaymentDialog* d) {
        click(d, "pay_method_gift_card");
        auto* code = mwtest::child<QLineEdit>(d, "gift_code");
        QTest::keyClicks(code, "GC-2024_y");
        click(d, "gift_check");
        // Waits for a widget to show, because the backend answers after the press. If it does not
        // show, the text stays empty and the comparison after the dialog reports it.
        const auto shown = [d](const char* name) {
            return QTest::qWaitFor([d, name] { return mwtest::child<QWidget>(d, name)->isVisible(); });
        };
        if (shown("gift_error"))
            unknown = labelText(d, "gift_error");
        code->clear();
        QTest::keyClicks(code, " GC-2024_x ");
        QTest::keyClick(code, Qt::Key_Return);
        if (shown("gift_balance"))
            balance = labelText(d, "gift_balance");
        // Enter only checked the card: the sale is not completed on the same key.
        openAfterEnter = d->isVisible();
        // Asked while the dialog is still open: a sale stored by the same Enter would already be
        // counted here.
        storedAfterEnter = storedSales(*till).size();
        // One more character: the check no longer holds.
        QTest::keyClick(code, Qt::Key_A);
        enabledAfterEdit = mwtest::child<QAbstractButton>(d, "pay_complete")->isEnabled();
        // The code is now the checked one again, but the edit dropped the check, so Check is
        // pressed once more before the sale can be completed.
        QTest::keyClick(code, Qt::Key_Backspace);
        click(d, "gift_check");
        (void)QTest::qWaitFor([d] { return mwtest::child<QAbstractButton>(d, "pay_complete")->isEnabled(); });
        complete.emplace(whenSaleComplete(seen));
        click(d, "pay_complete");
    });
    click(&till->screen(), "payButton");
    QVERIFY2(pay.failure().isEmpty(), qPrintable(pay.failure()));
    QCOMPARE(unknown, QString("No active gift card with that code."));
    QCOMPARE(balance, "Balance: " + mw::formatMoney(30));
    QVERIFY(openAfterEnter);
    QCOMPARE(storedAfterEnter, std::size_t(0));
    QVERIFY(!enabledAfterEdit);
    QTRY_VERIFY(complete && complete->ran());
    const mw::Json payment = storedSale(*till, storedSales(*till).at(0)).at("payments").at(0);
    QCOMPARE(payment.at("method").get<std::string>(), std::string("gift_card"));
    QCOMPARE(payment.at("reference").get<std::string>(), std::string("GC-2024_x"));
    // 30.00 - 9.80 leaves 20.20 on the card, so the amount taken is the sale's total and not the
    // whole balance.
    QCOMPARE(mw::toDouble(till->env.call("GET", "/gift-cards/lookup/GC-2024_x").at("data").at("balance")),
             20.2);
}

// Every tile, quick amount and key lies inside the dialog, whose tiles follow the interface's
// direction while the digits keep 7 8 9 from the left, as on any keypad.
void CompleteSaleTest::paymentDialogFitsAndKeepsTheKeypadLeftToRight_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Urdu") << "ur";
}

void CompleteSaleTest::paymentDialogFitsAndKeepsTheKeypadLeftToRight() {
    QFETCH(QString, language);
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    // The look comes after the environment and before the dialog, so the dialog is built in the
    // row's language and direction from the start.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, language);
    mw::PaymentDialog dialog(env.state().api(), mw::MoneyFormat::current().symbol, 42.30, 42.30, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* scroll = dialog.findChild<QScrollArea*>();
    QVERIFY(scroll);
    QWidget* viewport = scroll->viewport();
    // The buttons sit at different depths in the scrolled content, so they and the visible area
    // are both turned into the dialog's coordinates before they are compared.
    const QRect room(viewport->mapTo(&dialog, QPoint(0, 0)), viewport->size());
    for (QAbstractButton* b : viewport->findChildren<QAbstractButton*>()) {
        // Buttons of parts that are not showing have no meaningful place, and the gift card's
        // Check button belongs to such a part while another method is chosen.
        if (!b->isVisibleTo(&dialog) || b->objectName() == "gift_check")
            continue;
        const QRect at(b->mapTo(&dialog, QPoint(0, 0)), b->size());
        // Only the left and right edges are tested. What lies below the visible area can still be
        // scrolled to.
        QVERIFY2(at.left() >= room.left() && at.right() <= room.right(),
                 qPrintable(b->objectName() + " lies outside the dialog"));
    }
    const auto x = [&](const char* name) {
        return mwtest::child<QWidget>(&dialog, name)->mapTo(&dialog, QPoint(0, 0)).x();
    };
    QVERIFY(x("pay_key_7") < x("pay_key_8") && x("pay_key_8") < x("pay_key_9"));
    QVERIFY(x("pay_key_dot") < x("pay_key_back"));
    // Cash stands left of card in English and right of it in Urdu, so one comparison serves both
    // rows. The keypad checks above must hold in either language.
    QCOMPARE(x("pay_method_cash") > x("pay_method_card"), language == "ur");
}

// A check that could not reach the backend says so instead of calling the card unknown, and
// the answer for a code the cashier has since changed is not shown for the new one.
void CompleteSaleTest::aGiftCardCheckTellsAFaultAndKeepsToItsCode() {
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    env.openTill(20);
    env.call("POST", "/gift-cards", mw::Json{{"amount", 30}, {"code", "GC-77"}, {"paid_by", "card"}});
    // Passes the dialog's requests on to the real backend, counts them and can make chosen ones
    // fail, so the fault and the real answers go through the same dialog.
    mwtest::CountingApiClient counting(env.state().api());
    mw::PaymentDialog dialog(counting, mw::MoneyFormat::current().symbol, 9.80, 9.80, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    mwtest::click(&dialog, "pay_method_gift_card");
    auto* code = mwtest::child<QLineEdit>(&dialog, "gift_code");
    auto* error = mwtest::child<QLabel>(&dialog, "gift_error");
    auto* balance = mwtest::child<QLabel>(&dialog, "gift_balance");

    // Matches by the beginning of the request, so the lookup fails whatever code follows. The code
    // typed is a real one, which makes "no active gift card" plainly the wrong answer.
    counting.failing = {"GET /gift-cards/lookup"};
    QTest::keyClicks(code, "GC-77");
    mwtest::click(&dialog, "gift_check");
    QTRY_VERIFY(error->isVisible());
    QCOMPARE(error->text(), QString("connection lost"));
    QVERIFY(!balance->isVisible());

    // The code changes after Check is pressed and before the backend answers.
    counting.failing.clear();
    code->clear();
    QTest::keyClicks(code, "GC-77");
    mwtest::click(&dialog, "gift_check");
    // Pressed without letting the event loop run in between, so the field already reads GC-779
    // when the answer for GC-77 arrives.
    QTest::keyClick(code, Qt::Key_9);
    // The failed request was counted as well, so the second check brings the count to 2.
    QTRY_COMPARE(counting.count("GET", "/gift-cards/lookup/GC-77"), 2);
    // The button coming back is the sign that the answer has been dealt with. Without this wait
    // the checks below would pass simply because nothing had arrived yet.
    QTRY_VERIFY(mwtest::child<QWidget>(&dialog, "gift_check")->isEnabled());
    QVERIFY(!balance->isVisible());
    QVERIFY(!dialog.state().giftCardBalance);
    QVERIFY(!mwtest::child<QAbstractButton>(&dialog, "pay_complete")->isEnabled());

    // The field reads GC-77 again, the very code the dropped answer was for, and still needs a
    // check of its own.
    QTest::keyClick(code, Qt::Key_Backspace);
    mwtest::click(&dialog, "gift_check");
    QTRY_VERIFY(balance->isVisible());
    QCOMPARE(dialog.state().giftCardBalance.value_or(-1), 30.0);
    QVERIFY(mwtest::child<QAbstractButton>(&dialog, "pay_complete")->isEnabled());
}

// After the Urdu caption the amount still reads as the shop writes it ("$75.50", not "75.50$";
// "75,50 €", not "€ 75,50"): left to right from its first character to its last.
void CompleteSaleTest::giftCardBalanceReadsLeftToRightInUrdu() {
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "ur");
    mw::PaymentDialog dialog(env.state().api(), mw::MoneyFormat::current().symbol, 9.80, 9.80, true);
    // The balance is put into the state and drawn by refresh(), without a card or a request, as
    // only the wording and its direction are tested.
    dialog.state().chooseMethod("gift_card");
    dialog.state().giftCardBalance = 75.5;
    dialog.refresh();
    auto* label = mwtest::child<QLabel>(&dialog, "gift_balance");
    QVERIFY(label);
    const QString text = label->text();
    const QString money = mw::formatMoney(75.5);
    // Finds the amount within the translated sentence. The Urdu words around it are not compared,
    // so a changed translation does not break the test.
    const int start = text.indexOf(money);
    QVERIFY2(start >= 0, qPrintable(text));

    // The characters are stored in the same order whatever the direction, so comparing strings
    // cannot show a turned amount. The text is laid out again in the label's font, right to left,
    // to see where the characters come to stand.
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QTextLine line = layout.lineAt(0);
    // Each edge between two of the amount's characters lies right of the one before it.
    for (int i = start + 1; i + 1 < start + money.size(); ++i)
        QVERIFY2(line.cursorToX(i) < line.cursorToX(i + 1), qPrintable(QString("%1 at %2").arg(text).arg(i)));
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "en");
}

void CompleteSaleTest::stockFiguresAfterSalesAndReturnsMatchAFullReload() {
    if (mwtest::commaShopRun())
        QSKIP("stock figures read back are not about the shop's decimals");
    auto till = openTill({}, "manager");  // a manager returns without a PIN
    QVERIFY(till);
    mwtest::ScreenTestEnv& env = till->env;
    const auto& shop = env.shop();
    // Cheddar is made of half a croissant: selling it takes croissants, not cheddar.
    env.call("PUT", "/recipes/" + std::to_string(shop.products.at("Cheddar 200g")),
             mw::Json{{"ingredients", mw::Json::array({mw::Json{{"variant_id", shop.variants.at("Croissant")},
                                                                {"quantity", 0.5}}})}});
    // A baseline read after the recipe was saved: saving it moves no stock, and any difference
    // found later comes from a sale or a return.
    QCOMPARE(staleFigures(*till), QString());

    addLine(*till, "Bread Loaf", 2.50, 3);
    addLine(*till, "Croissant", 1.75, 1);
    // Paid through the widgets, so the till updates its figures as it does in use. The comparison
    // after it would find a loaf still counted.
    QCOMPARE(payByCard(*till), QString());
    QCOMPARE(staleFigures(*till), QString());

    addLine(*till, "Cheddar 200g", 4.90, 2);
    QCOMPARE(payByCard(*till), QString());
    // Reads the till's own figure by name and gives -1 for an unknown product or one without a
    // figure, which cannot be mistaken for an expected stock here.
    const auto figure = [&](const char* name) {
        for (const mw::CatalogProduct& p : till->screen().state().catalog) {
            if (p.name == name)
                return p.stockOnHand.value_or(-1);
        }
        return -1.0;
    };
    // Checked before staleFigures, whose reload would cover up a wrong figure. Two cheddars at
    // half a croissant take 1, after the 1 sold in the first sale. The bread stands at 37 after
    // the 3 loaves, untouched by this sale.
    QCOMPARE(figure("Croissant"), 1.0);
    QCOMPARE(figure("Bread Loaf"), 37.0);
    QCOMPARE(staleFigures(*till), QString());

    // A return from the till's history brings the bread back into the till's figures.
    auto* history = till->screen().findChild<mw::SalesHistoryScreen*>("salesHistoryTab");
    QVERIFY(history);
    // Brings the history page to the front directly, without its tab button; its cards then load,
    // which the next line waits for.
    qobject_cast<QStackedWidget*>(history->parentWidget())->setCurrentWidget(history);
    QTRY_VERIFY(!history->findChildren<mw::SaleCard*>("saleCard").isEmpty());
    const mw::Json sales = storedSales(*till);
    // The list has the newest sale first, so the bread sale, which was paid first, is the last
    // entry.
    const mw::Json first = storedSale(*till, sales.at(sales.size() - 1));
    // Stays 0 if the sale has no bread line, which the check after the loop turns into a clear
    // failure. The return field is named after this line id, not after the product.
    std::int64_t breadLine = 0;
    for (const mw::Json& line : first.at("lines"))
        breadLine = mw::toInt(line.at("product_variant_id")) == shop.variants.at("Bread Loaf")
                        ? mw::toInt(line.at("id"))
                        : breadLine;
    QVERIFY(breadLine > 0);
    mw::SaleCard* card = nullptr;
    // Picks the card by its sale id, as two sales are listed and the one with the cheddar has no
    // bread to return.
    for (mw::SaleCard* c : history->findChildren<mw::SaleCard*>("saleCard"))
        card = c->property("saleId").toLongLong() == mw::toInt(first.at("id")) ? c : card;
    QVERIFY(card);
    auto dialog = mwtest::whenModal<mw::ReturnDialog>([&](mw::ReturnDialog* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("returnQty_%1").arg(breadLine));
        if (!edit)
            throw std::runtime_error("no quantity field for the bread");
        QTest::keyClicks(edit, "1");
        QTest::mouseClick(mwtest::child<QPushButton>(d, "return_ok"), Qt::LeftButton);
    });
    QTest::mouseClick(mwtest::child<QPushButton>(card, "saleReturn"), Qt::LeftButton);
    QVERIFY2(dialog.ran() && dialog.failure().isEmpty(), qPrintable(dialog.failure()));
    // Waits, because the figure changes some time after the dialog has closed. One loaf back makes
    // 37 + 1 = 38, and it must reach the till before the reload in the next line could supply it.
    QTRY_COMPARE(figure("Bread Loaf"), 38.0);
    QCOMPARE(staleFigures(*till), QString());
}

// A whole sale under the frame: opening the till, selling and completing move the top bar's till
// pill and nothing else; the rail, its shop header and the user are never rebuilt.
void CompleteSaleTest::aSaleMovesOnlyTheTillPillOfTheFrame() {
    if (mwtest::commaShopRun())
        QSKIP("nothing about numbers here");
    mwtest::ScreenTestEnv env;
    // Makes the checkout screens known to the frame before it is asked to open the section;
    // without it the cast below would find no sell screen.
    mw::registerCheckoutScreens();
    env.signInAs("cashier");
    mw::NavigationFrame frame(env.state());
    frame.resize(1280, 800);
    frame.show();
    frame.openSection("Checkout");
    auto* screen = qobject_cast<SellScreen*>(frame.currentScreen());
    QVERIFY(screen);
    // Unlike the other tests this one does not open the till beforehand, as opening it is part of
    // what must leave the rail alone.
    QVERIFY(QTest::qWaitFor([&] { return screen->view() == SellScreen::View::OpenTill; }, 5000));
    // The sign-in's profile reload has landed once the header shows the shop's name.
    const auto shownName = [&frame] {
        for (QLabel* label : frame.findChildren<QLabel*>("brandShopName"))
            if (label->isVisible())
                return label->text();
        return QString();
    };
    QTRY_COMPARE(shownName(), QString("Corner Shop"));
    // The answer is dropped on purpose: the first look finds an unmarked tile and says true. It
    // sets the mark that the later looks rely on, and comes after the profile has landed so that
    // its changes are not counted.
    railRebuilt(frame);
    // The same pointer is read to the end of the test, so the pill has to change its text in place
    // rather than be replaced.
    auto* pill = frame.findChild<QLabel*>("tillStatus");
    QVERIFY(pill);
    QVERIFY(pill->text().contains(mw::tr("Till closed")));

    int rebuilds = 0;
    auto* floatEdit = screen->findChild<QLineEdit*>("openTillFloatEdit");
    QVERIFY(floatEdit);
    // Empties the field first, so that a value already in it does not run together with the 20
    // typed.
    floatEdit->clear();
    QTest::keyClicks(floatEdit, mw::moneyInputText(20));
    click(screen, "openTillButton");
    QVERIFY(QTest::qWaitFor([&] { return screen->view() == SellScreen::View::Selling; }, 5000));
    QVERIFY(pill->text().contains(mw::tr("Till open")));
    // Adds 1 for a rebuilt rail and 0 otherwise. Looking after each step matters, since the look
    // marks the tile again for the next one.
    rebuilds += railRebuilt(frame);

    QVERIFY(mwtest::tapProduct(*screen, "Bread Loaf"));
    QTRY_COMPARE(screen->state().cart.size(), std::size_t(1));
    rebuilds += railRebuilt(frame);

    const QString failure = payByCard(*screen);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(env.call("GET", "/sales").at("data").size(), std::size_t(1));
    // Lets the event loop run briefly, so that work still queued by the finished sale is seen by
    // the last look.
    QTest::qWait(20);
    rebuilds += railRebuilt(frame);
    QCOMPARE(rebuilds, 0);
    QVERIFY(pill->text().contains(mw::tr("Till open")));
}

// With "Print a receipt after every sale" each completed sale prints once, without a press;
// "View / print receipt" prints again only on its printer button.
void CompleteSaleTest::theReceiptPrintsOnceAfterEverySaleAndAgainOnlyWhenAsked() {
    auto printer = std::make_shared<CountingPrinter>();
    // The resolver is shared by the whole program, and setting one hands back the one before.
    // Settings without a target still get no printer, so a job is counted only if the shop's
    // printer settings were really read.
    const mw::PrintTargets::Resolver previous = mw::PrintTargets::setResolver(
        [printer](const mw::PrinterSettings& s) { return s.target() ? printer : nullptr; });
    struct Restore {
        mw::PrintTargets::Resolver previous;
        // Declared before the till and therefore run after the till is gone, so its screen does
        // not meet the former resolver, and it runs on a failed check too.
        ~Restore() { mw::PrintTargets::setResolver(previous); }
    } restore{previous};
    auto till = openTill();
    QVERIFY(till);
    mw::PrinterSettings receipts;
    // Type and host only make the settings name a target. The resolver above answers with the
    // counting printer, so nothing is sent to that host.
    receipts.type = "network";
    receipts.host = "127.0.0.1";
    receipts.autoprint = true;
    till->env.setAppSettings(receipts.toSettingsMap("printer"));

    // The first sale also views the receipt and prints it again. The second does not, which shows
    // that the extra print does not stick and that the automatic one keeps working.
    for (int sale = 1; sale <= 2; ++sale) {
        addLine(*till, "Bread Loaf", 2.50, 1);
        // Starts at -1, which no count can be, so a step that was not reached shows up in the
        // comparisons.
        int printedWhenComplete = -1, printedWhenViewed = -1, printedAfterPress = -1;
        bool printedInTime = false, pressPrintedInTime = false;
        // The printer is shared by both sales, so the waits count from here: from 0 in the first
        // round and from 2 in the second.
        const int printedBefore = printer->jobs;
        QString viewed;
        std::optional<mwtest::ModalAction> complete;
        auto pay = mwtest::whenModal<mw::PaymentDialog>([&](mw::PaymentDialog* d) {
            click(d, "pay_method_card");
            complete.emplace(mwtest::whenModal([&](QWidget* done) {
                printedInTime = QTest::qWaitFor([&] { return printer->jobs == printedBefore + 1; }, 5000);
                // The wait above ends at the first job. This pause gives a second, unwanted one
                // time to arrive before the count is taken.
                QTest::qWait(50);
                printedWhenComplete = printer->jobs;
                if (sale == 1) {
                    auto view = mwtest::whenModal([&](QWidget* receipt) {
                        // Opening the receipt must print nothing, and a job started by it would
                        // need a moment to reach the worker.
                        QTest::qWait(50);
                        printedWhenViewed = printer->jobs;
                        click(receipt, "receiptPrinter");
                        pressPrintedInTime =
                            QTest::qWaitFor([&] { return printer->jobs == printedBefore + 2; }, 5000);
                        printedAfterPress = printer->jobs;
                        click(receipt, "receiptClose");
                    });
                    click(done, "viewReceipt");
                    // The inner action's outcome is carried out of the callback as text, because a
                    // QVERIFY in here would return before "New sale" is pressed and leave the
                    // dialog open.
                    viewed = view.ran() ? view.failure() : QStringLiteral("no receipt dialog");
                }
                click(done, "newSale");
            }));
            click(d, "pay_complete");
        });
        click(&till->screen(), "payButton");
        QVERIFY2(pay.failure().isEmpty(), qPrintable(pay.failure()));
        QTRY_VERIFY(complete && complete->ran());
        QVERIFY2(complete->failure().isEmpty(), qPrintable(complete->failure()));
        // The print jobs run in the background, so the final count is read only once the runner
        // has nothing left to do.
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        QTest::qWait(30);
        QVERIFY(printedInTime);
        if (sale == 1) {
            QVERIFY2(viewed.isEmpty(), qPrintable(viewed));
            QVERIFY(pressPrintedInTime);
            // One job for the finished sale, still one with the receipt open, two after the press
            // on its printer button.
            QCOMPARE(printedWhenComplete, 1);
            QCOMPARE(printedWhenViewed, 1);
            QCOMPARE(printedAfterPress, 2);
            QCOMPARE(printer->jobs.load(), 2);
        } else {
            // The 2 jobs of the first sale and 1 for this one. A reprint carried over from before
            // would make it 4.
            QCOMPARE(printedWhenComplete, 3);
            QCOMPARE(printer->jobs.load(), 3);
        }
    }
}

MIRROWEN_QTEST_MAIN(CompleteSaleTest)
#include "tst_CompleteSale.moc"
