// An open bill on the sell screen through its widgets against the real backend: the lines
// saved once 400 ms after the last change, the kitchen rounds printed on a network printer
// that is a local listener, the messages without or with a failing printer, a round whose
// ticket did not print printed again (the till live while the printer stalls), the last changes
// kept when the screen goes, the user signs out or the sale is held, a failed save shown and
// the last one tried again, leaving a bill open and paying it; pictures of an open table bill.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "screens/support/SellScreenActions.h"
#include "support/QtTestRegistry.h"

#include "core/api/ApiError.h"
#include "core/values/Numbers.h"
#include "output/printer/PrinterSettings.h"
#include "output/support/LoopbackListener.h"
#include "screens/checkout/cart/CartController.h"
#include "screens/checkout/cart/CartLineTile.h"
#include "screens/checkout/openbill/BillLines.h"
#include "screens/checkout/openbill/KitchenNoteDialog.h"
#include "screens/checkout/openbill/OpenBillController.h"
#include "screens/checkout/payment/PaymentDialog.h"
#include "screens/checkout/sell/ProductGridModel.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <chrono>
#include <memory>

using mw::Json;
using mw::SellScreen;

namespace {

// A cashier with an open till in front of the sell screen, a table "T4" in the shop.
struct BillTill {
    // The table is made through the API first and its id kept, because openTableBill, pickTable
    // and the bill built by hand in billLinesComeBackIntoTheCart refer to it by number. By the
    // time the constructor returns the cashier is signed in and the till is open with 20, so a
    // test needs just open() to start selling.
    explicit BillTill(mwtest::ScreenShopOptions options = {.modules = {"tables"}}) : env(options) {
        table = env.call("POST", "/dining-tables", Json{{"name", "T4"}, {"seats", 4}, {"area", "Terrace"}})
                    .at("data")
                    .at("id")
                    .get<std::int64_t>();
        env.signInAs("cashier");
        env.openTill(20);
    }
    // Waits up to 8 seconds for the selling view and returns false if it does not come, so callers
    // wrap it in QVERIFY. A test that opens a second screen resets the first one beforehand: the
    // assignment would otherwise build the new screen while the old one still exists.
    bool open() {
        screen = std::make_unique<SellScreen>();
        screen->resize(1280, 820);
        screen->show();
        return QTest::qWaitFor([&] { return screen->view() == SellScreen::View::Selling; }, 8000);
    }
    // This and bill() dereference the screen, so they must not be called between screen.reset()
    // and the next open(). Tests that close the screen ask the backend through storedBill() and
    // puts() instead.
    mw::SellScreenState& state() { return screen->state(); }
    mw::OpenBillController& bill() { return screen->openBill(); }

    // A new bill on T4 through the API, loaded into the sale as the tables dialog would.
    std::int64_t openTableBill() {
        // The local variable hides the method of the same name, hence this->bill() below. The id
        // goes into bill_ before the sale is loaded, since billPath(), puts() and storedBill() are
        // built from it.
        const Json bill = env.call("POST", "/tabs", Json{{"table_id", table}}).at("data");
        bill_ = bill.at("id").get<std::int64_t>();
        this->bill().loadTabIntoSale(bill);
        return bill_;
    }
    // A bill with Bread Loaf saved and Croissant added within the last 400 ms, not yet saved.
    void billWithAnUnsavedLine(const std::vector<std::string>& failing = {}) {
        // The wait for the first PUT comes before the failures are switched on, so Bread Loaf is
        // stored whatever the caller asks to fail. Croissant is then tapped last, with its save
        // still on the timer; the caller has to act at once, before the delay runs out.
        openTableBill();
        tap("Bread Loaf");
        QTRY_COMPARE(puts(), 1);
        env.calls().failing = failing;
        tap("Croissant");
    }
    // Reads the bill back from the backend and not from the cart, so a check on it proves what was
    // really saved. It needs bill_ to be set, either by openTableBill() or by the test itself.
    Json storedBill() { return env.call("GET", "/tabs/" + std::to_string(bill_)).at("data"); }
    std::string billPath() const { return "/tabs/" + std::to_string(bill_); }
    // Counts the PUTs for the bill now in bill_, including those made to fail: one good save, one
    // failed save and one retry give 3. Setting bill_ to another bill makes the count follow that
    // one.
    int puts() { return env.calls().count("PUT", billPath()); }

    void tap(const char* name) { QVERIFY2(mwtest::tapProduct(*screen, name), name); }
    QAbstractButton* button(const char* key) { return screen->cartPanel()->button(QString::fromUtf8(key)); }
    // A click on a hidden or disabled button would have no effect and the test would fail later
    // for an unclear reason, so both are checked first, with the key as the message.
    void press(const char* key) {
        QAbstractButton* b = button(key);
        QVERIFY2(b && b->isVisible() && b->isEnabled(), key);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The index is the line's place in the cart, from 0: index 1 looks for the tile named
    // cartLine_1. The tile is searched for again on each call, so no pointer to a row has to
    // survive a change of the cart.
    QToolButton* lineButton(int index, const char* name) {
        auto* row = mwtest::child<mw::CartLineTile>(screen.get(),
                                                    qPrintable(QStringLiteral("cartLine_%1").arg(index)));
        return mwtest::child<QToolButton>(row, name);
    }
    // Can be called again during a test to move the kitchen to another listener; the next round
    // then goes to the new port.
    void useNetworkKitchenPrinter(int port) {
        mw::PrinterSettings kitchen;
        kitchen.type = QStringLiteral("network");
        kitchen.host = QStringLiteral("127.0.0.1");
        kitchen.port = port;
        env.setAppSettings(kitchen.toSettingsMap("kitchen"));
    }

    // The order of the members matters: they are destroyed in reverse, so the screen goes first,
    // while the environment it talks to still exists.
    mwtest::ScreenTestEnv env;
    std::int64_t table = 0;
    std::int64_t bill_ = 0;
    std::unique_ptr<SellScreen> screen;
};

// A bill without a "lines" entry gives an empty array, so a size check fails with a number and
// does not throw.
Json linesOf(const Json& bill) {
    return bill.value("lines", Json::array());
}

}  // namespace

class OpenBillTest : public QObject {
    Q_OBJECT

  private slots:
    void quickChangesSaveTheBillOnce();
    void tablesButtonSwitchesBills();
    void billLinesComeBackIntoTheCart();
    void kitchenRoundsPrintOnlyTheNewLines();
    void sendMessagesFollowThePrinter_data();
    void sendMessagesFollowThePrinter();
    void aRoundThatDidNotPrintCanBePrintedAgain();
    void refusedSendMarksNothing();
    void pendingSaveIsKeptWhenTheSaleLeaves_data();
    void pendingSaveIsKeptWhenTheSaleLeaves();
    void leavingTheBillOpenEmptiesTheSale();
    void aFailedSaveIsShownAndKeepsTheSale();
    void aLoadedBillOutlivesTheScreenAndIsNeverHeld_data();
    void aLoadedBillOutlivesTheScreenAndIsNeverHeld();
    void aFailedLastSaveCanBeTriedAgain_data();
    void aFailedLastSaveCanBeTriedAgain();
    void payingTheBillFreesTheTable();
    void openBillShots_data() { mwtest::addLookRows(); }
    void openBillShots();
    // The picture rows change brightness and language for the whole process, so an empty look is
    // applied once the last test is done.
    void cleanupTestCase() { mwtest::applyLook({}); }
};

// Follows the save timer from a walk-in sale to a bill: nothing is sent for the first, and three
// quick taps on the second end in a single PUT.
void OpenBillTest::quickChangesSaveTheBillOnce() {
    BillTill till;
    QVERIFY(till.open());

    // A walk-in sale talks to no bill.
    till.tap("Bread Loaf");
    mwtest::waitPastTabSaveDelay();
    // The walk-in tap has had longer than the save delay by now, so a save wrongly started for it
    // would already stand among the counted calls.
    for (const auto& [call, n] : till.env.calls().counts)
        QVERIFY2(call.find("/tabs") == std::string::npos, call.c_str());
    QVERIFY(!till.button("kitchen")->isVisible());
    QVERIFY(till.button("tables")->isVisible());

    // The bill replaces the walk-in sale.
    till.openTableBill();
    QVERIFY(till.state().cart.empty());
    QCOMPARE(SellScreen::cartTitle(till.state()), QString("T4"));
    QVERIFY(till.button("leaveBill")->isVisible());

    till.tap("Bread Loaf");
    till.tap("Bread Loaf");
    till.tap("Croissant");
    QCOMPARE(till.puts(), 0);
    // Half the delay is too short for the save to be due, so the count must still be 0; the wait
    // after it then sees the single PUT arrive.
    QTest::qWait(mwtest::kTabSaveDelayMs / 2);
    QCOMPARE(till.puts(), 0);
    QTRY_COMPARE(till.puts(), 1);
    QVERIFY(!till.state().tabSaveTimer->isActive());  // and no second save waits

    const Json lines = linesOf(till.storedBill());
    // Three taps make two lines: the second Bread Loaf raises the quantity of the first to 2, and
    // Croissant gets a line of its own.
    QCOMPARE(lines.size(), std::size_t(2));
    QCOMPARE(lines[0].value("name", ""), std::string("Bread Loaf"));
    QCOMPARE(mw::toDouble(lines[0].at("quantity")), 2.0);
    QCOMPARE(lines[1].value("name", ""), std::string("Croissant"));
    // The fallback is true, the opposite of what is expected, so a bill line stored without "sent"
    // fails here as well.
    QCOMPARE(lines[1].value("sent", true), false);
    // A line without a note or options is written without them.
    const Json put = till.env.calls().bodies.at(till.billPath()).at("lines").at(0);
    QVERIFY(!put.contains("note") && !put.contains("modifiers"));

    // The number in the title counts lines and not pieces: the cart holds 2 + 1 = 3 pieces but
    // shows 2. With an empty cart the title was just the table's name.
    QCOMPARE(SellScreen::cartTitle(till.state()), QString("T4 · 2"));
    // A bill already lives on the server, so holding it as a walk-in sale is not offered; the
    // kitchen button takes part instead because there are unsent lines.
    QVERIFY(!till.button("hold")->isEnabled());
    QVERIFY(till.button("kitchen")->isVisible() && till.button("kitchen")->isEnabled());
}

void OpenBillTest::tablesButtonSwitchesBills() {
    BillTill till;
    QVERIFY(till.open());
    till.tap("Bread Loaf");  // a walk-in sale, held for the table's bill

    // Prepares the click before the dialog exists, since pressing the tables button does not
    // return until the dialog has closed. The name is captured by value because the action runs
    // after this lambda has returned. The table's widget may appear some time after the dialog,
    // hence the wait; the exception comes back to the test through failure().
    auto pickTable = [&](const QString& name) {
        return mwtest::whenModal([name](QWidget* d) {
            if (!QTest::qWaitFor([&] { return d->findChild<QWidget*>(name) != nullptr; }, 5000))
                throw std::runtime_error("no " + name.toStdString() + " in the tables dialog");
            QTest::mouseClick(d->findChild<QWidget*>(name), Qt::LeftButton);
        });
    };
    auto first = pickTable(QStringLiteral("table_%1").arg(till.table));
    till.press("tables");
    QVERIFY(first.ran());
    QVERIFY2(first.failure().isEmpty(), qPrintable(first.failure()));
    QVERIFY(till.state().hasOpenTab());
    // This bill was opened by the dialog and not by openTableBill(), so its id must be copied here
    // before puts() or storedBill() is used.
    till.bill_ = till.state().openTab.at("id").get<std::int64_t>();
    QVERIFY(till.state().cart.empty());
    QCOMPARE(SellScreen::cartTitle(till.state()), QString("T4"));
    QCOMPARE(till.state().openTab.value("order_type", ""), std::string("dine_in"));
    // Picking the table moved the walk-in line out of the cart into a held sale, so the cart is
    // empty for the bill and Bread Loaf is not lost.
    const auto& held = till.env.state().till().heldSales();
    QCOMPARE(held.size(), std::size_t(1));
    QCOMPARE(held.front().lines.size(), std::size_t(1));
    QCOMPARE(held.front().lines.front().name, std::string("Bread Loaf"));

    // A change still waiting is saved before the dialog opens.
    till.tap("Croissant");
    // Starts at -1 so that an action that never ran cannot be taken for a count of 0. The count is
    // read as the action's first step, before anything in the dialog is clicked, so the 1 checked
    // below shows the save was done when the dialog came up.
    int savedBeforeDialog = -1;
    auto second = mwtest::whenModal([&](QWidget* d) {
        savedBeforeDialog = till.puts();
        if (!QTest::qWaitFor([&] { return d->findChild<QWidget*>("newTakeaway") != nullptr; }, 5000))
            throw std::runtime_error("no New takeaway");
        QTest::mouseClick(d->findChild<QWidget*>("newTakeaway"), Qt::LeftButton);
    });
    till.press("tables");
    QVERIFY(second.ran());
    QVERIFY2(second.failure().isEmpty(), qPrintable(second.failure()));
    QCOMPARE(savedBeforeDialog, 1);
    // bill_ still names the bill on T4 although the sale now shows the takeaway, so this reads the
    // bill that was left and finds Croissant on it.
    QCOMPARE(linesOf(till.storedBill()).size(), std::size_t(1));
    QCOMPARE(SellScreen::cartTitle(till.state()), QString("Takeaway #1"));
    QVERIFY(till.state().cart.empty());
    QCOMPARE(till.env.state().till().heldSales().size(), std::size_t(1));  // a bill's lines stay on the bill
}

void OpenBillTest::billLinesComeBackIntoTheCart() {
    // The server keeps no product ids: the catalogue gives them back by variant.
    const std::vector<mw::CatalogProduct> catalog{mw::CatalogProduct::fromJson(Json{
        {"id", 7}, {"name", "Tea"}, {"variants", Json::array({Json{{"id", 70}, {"sale_price", "1.00"}}})}})};
    // One line as the server might return it and what the cart line made from it must hold; "what"
    // is the message when a check fails.
    struct Case {
        const char* what;
        Json line;
        std::int64_t productId;
        bool sent;
        std::optional<std::string> note;
        std::size_t modifiers;
    };
    // The order of preference is the line's own product id, then the catalogue's product for the
    // variant, then 0: with variant 70 the result is 7, with an added product_id 9 it is 9, and
    // variant 71, which the catalogue lacks, gives 0. The text "1" does not count as sent, and a
    // variant id written as 70.0 still matches 70.
    const Case cases[] = {
        {"product from the catalogue",
         Json{
             {"product_variant_id", 70}, {"name", "Tea"}, {"quantity", 2}, {"unit_price", 1}, {"sent", true}},
         7, true, std::nullopt, 0},
        {"unknown variant keeps 0",
         Json{{"product_variant_id", 71}, {"name", "Gone"}, {"quantity", 1}, {"unit_price", 1}}, 0, false,
         std::nullopt, 0},
        {"own product id wins",
         Json{{"product_variant_id", 70},
              {"name", "Tea"},
              {"quantity", 1},
              {"unit_price", 1},
              {"product_id", 9}},
         9, false, std::nullopt, 0},
        {"sent only when true",
         Json{{"product_variant_id", 70}, {"name", "Tea"}, {"quantity", 1}, {"unit_price", 1}, {"sent", "1"}},
         7, false, std::nullopt, 0},
        {"note and options",
         Json{{"product_variant_id", 70.0},
              {"name", "Tea"},
              {"quantity", 1},
              {"unit_price", 1.5},
              {"note", "hot"},
              {"modifiers", Json::array({Json{{"id", 3}, {"name", "Oat"}, {"price_delta", 0.5}}})}},
         7, false, "hot", 1},
    };
    for (const Case& c : cases) {
        const mw::CartLine line = mw::cartLineOfBill(c.line, catalog);
        QVERIFY2(line.productId == c.productId, c.what);
        QVERIFY2(line.sent == c.sent, c.what);
        QVERIFY2(line.note == c.note, c.what);
        QVERIFY2(line.modifiers.size() == c.modifiers, c.what);
        // None of the cases carries a discount or serial numbers, so the cart line must start
        // without either.
        QVERIFY2(line.discountAmount == 0 && line.serials.empty(), c.what);
    }

    // Through the screen: a loaded bill's line takes More like any other and is saved.
    BillTill till;
    QVERIFY(till.open());
    // The line gets a variant and no product id, so the product id expected in the cart further
    // down has to come from the catalogue lookup.
    mw::CartLine bread;
    bread.variantId = till.env.shop().variants.at("Bread Loaf");
    bread.name = "Bread Loaf";
    bread.unitPrice = 2.5;
    bread.quantity = 1;
    const Json bill =
        till.env
            .call("POST", "/tabs",
                  Json{{"table_id", till.table}, {"lines", Json::array({mw::billLineOf(bread)})}})
            .at("data");
    till.bill_ = bill.at("id").get<std::int64_t>();
    till.bill().loadTabIntoSale(bill);
    QCOMPARE(till.state().cart.size(), std::size_t(1));
    QCOMPARE(till.state().cart[0].productId, till.env.shop().products.at("Bread Loaf"));
    QToolButton* more = till.lineButton(0, "cartLineMore");
    QVERIFY(more && more->isVisible());
    QTest::mouseClick(more, Qt::LeftButton);
    // The click raises 1 to 2 in the cart at once but the save follows after the delay, so the
    // bill is fetched again and again until the stored quantity agrees.
    QTRY_COMPARE(mw::toDouble(linesOf(till.storedBill())[0].at("quantity")), 2.0);
}

void OpenBillTest::kitchenRoundsPrintOnlyTheNewLines() {
    BillTill till;
    QVERIFY(till.open());
    till.openTableBill();
    till.tap("Bread Loaf");
    till.tap("Bread Loaf");
    till.tap("Croissant");

    // The note dialog: the line's name as title, the field limited, the text trimmed.
    QToolButton* note = till.lineButton(0, "cartLineNote");
    QVERIFY(note && note->isVisible());
    // The dialog's values are copied out and compared after it has closed, because a failed check
    // inside the lambda would leave just the lambda and not the test.
    QString title, hint;
    int maxLength = 0;
    bool focused = false;
    auto typed = mwtest::whenModal<mw::KitchenNoteDialog>([&](mw::KitchenNoteDialog* d) {
        title = d->windowTitle();
        auto* field = mwtest::child<QLineEdit>(d, "kitchen_note_input");
        hint = field->placeholderText();
        maxLength = field->maxLength();
        // focusWidget() names the child that has the focus within the dialog, even when the window
        // system has not made the dialog the active window, so the check does not depend on the
        // desktop.
        focused = d->focusWidget() == field;
        field->setText("  No onions  ");
        QTest::keyClick(field, Qt::Key_Return);
    });
    QTest::mouseClick(note, Qt::LeftButton);
    QVERIFY(typed.ran());
    QVERIFY2(typed.failure().isEmpty(), qPrintable(typed.failure()));
    QCOMPARE(title, QString("Bread Loaf"));
    QCOMPARE(hint, QString("No onions"));
    QCOMPARE(maxLength, 120);
    QVERIFY(focused);
    QCOMPARE(till.state().cart[0].note, std::optional<std::string>("No onions"));
    // Cancel changes nothing.
    auto cancelled = mwtest::rejectNextModal();
    QTest::mouseClick(till.lineButton(0, "cartLineNote"), Qt::LeftButton);
    QVERIFY(cancelled.ran());
    QCOMPARE(till.state().cart[0].note, std::optional<std::string>("No onions"));

    mw::testing::LoopbackListener printer;
    till.useNetworkKitchenPrinter(printer.port());
    // The listener starts reading before the button is pressed, so the ticket's connection finds
    // somebody waiting. The future is waited on for 5 seconds before get(), which alone would
    // block without limit if no ticket came.
    auto firstRound = printer.readOneConnection();
    till.press("kitchen");
    QVERIFY(mwtest::waitSnack(till.screen.get(), "Sent to the kitchen."));
    QVERIFY(firstRound.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
    const QByteArray first = firstRound.get();
    QVERIFY2(first.contains("Table T4"), first.constData());
    QVERIFY(first.contains("2 x Bread Loaf"));
    QVERIFY(first.contains("! No onions"));
    QVERIFY(first.contains("1 x Croissant"));
    QVERIFY(first.contains("-1"));
    for (const mw::CartLine& line : till.state().cart)
        QVERIFY(line.sent);
    QVERIFY(!till.button("kitchen")->isEnabled());
    // The fallback of -1 makes a missing "unsent" fail, so that it is not taken for a bill with
    // nothing left to send.
    QCOMPARE(till.storedBill().value("unsent", -1), 0);

    // A sent line raised stays sent; the same item again is a new line for the next round.
    QTest::mouseClick(till.lineButton(1, "cartLineMore"), Qt::LeftButton);
    QVERIFY(!till.button("kitchen")->isEnabled());
    till.tap("Croissant");
    QCOMPARE(till.state().cart.size(), std::size_t(3));
    QVERIFY(!till.state().cart[2].sent);
    QVERIFY(till.button("kitchen")->isEnabled());

    // The first listener was asked to read one connection, so the second round gets its own
    // printer and its bytes cannot mix with the first ticket.
    mw::testing::LoopbackListener second;
    till.useNetworkKitchenPrinter(second.port());
    auto secondRound = second.readOneConnection();
    till.press("kitchen");
    // The send goes from the event loop; the first round's message may still be showing.
    QTRY_VERIFY(till.state().cart[2].sent);
    QVERIFY(mwtest::waitSnack(till.screen.get(), "Sent to the kitchen."));
    QVERIFY(secondRound.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
    const QByteArray next = secondRound.get();
    // The new line's 1 is printed, not the 2 of the raised line or the 3 of both together, and
    // Bread Loaf is missing because it went with the first round.
    QVERIFY(next.contains("1 x Croissant"));
    QVERIFY(next.contains("-2"));
    QVERIFY(!next.contains("Bread Loaf"));
    const Json stored = linesOf(till.storedBill());
    QCOMPARE(stored.size(), std::size_t(3));
    // The raise of the sent line reached the bill although no ticket shows it: the stored
    // quantities are 2, 2 and 1.
    QCOMPARE(mw::toDouble(stored[1].at("quantity")), 2.0);
}

void OpenBillTest::sendMessagesFollowThePrinter_data() {
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << "none"
                          << "Marked as sent. Set up a kitchen printer in Settings to print tickets.";
    // The expected text stops at the colon because the port is a different one in each run; the
    // test compares the start of the message.
    QTest::newRow("unreachable")
        << "unreachable"
        << "Sent, but the kitchen printer failed: Cannot reach the printer at 127.0.0.1:";
}

void OpenBillTest::sendMessagesFollowThePrinter() {
    QFETCH(QString, printer);
    QFETCH(QString, message);
    BillTill till;
    QVERIFY(till.open());
    if (printer == "unreachable") {
        int port = 0;
        {
            // The listener is opened just to be given a free port by the system. It is closed at
            // the end of the block, so a connection to that port is refused and does not have to
            // time out.
            mw::testing::LoopbackListener closed;  // a port nobody listens on once it goes
            port = closed.port();
        }
        till.useNetworkKitchenPrinter(port);
    }
    till.openTableBill();
    till.tap("Cheddar 200g");
    till.press("kitchen");
    // Waits for the message itself, as the result of the send comes later from the event loop; the
    // flag checked at the end must be down again by then.
    QVERIFY(QTest::qWaitFor([&] { return mwtest::snackText(till.screen.get()).startsWith(message); }, 8000));
    // The kitchen has the round whatever the printer did.
    QVERIFY(till.state().cart[0].sent);
    QCOMPARE(till.storedBill().value("unsent", -1), 0);
    QVERIFY(!till.state().sendingToKitchen);
}

void OpenBillTest::aRoundThatDidNotPrintCanBePrintedAgain() {
    BillTill till;
    QVERIFY(till.open());
    // A printer that never answers the connection: the wait is a worker's, the till stays live.
    mw::testing::LoopbackListener stalled(0);
    stalled.fillBacklog();
    till.useNetworkKitchenPrinter(stalled.port());
    till.openTableBill();
    till.tap("Cheddar 200g");
    // Ticks are counted by a 20 ms timer in the screen's own thread, so they grow only while that
    // thread keeps handling events.
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start(20);
    till.press("kitchen");
    // The flag is up as soon as the press returns, before the printing has had a result, which
    // keeps a second press from starting another round.
    QVERIFY(till.state().sendingToKitchen);
    const int before = ticks;
    // Ten more ticks are about 200 ms of a working event loop. Both buttons are still disabled
    // after that, so the printer was being waited for during this time and the screen was not
    // blocked by it.
    QTRY_VERIFY(ticks >= before + 10);
    QVERIFY(!till.button("kitchen")->isEnabled());
    QVERIFY(!till.button("reprint")->isEnabled());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return mwtest::snackText(till.screen.get())
                .startsWith(
                    QStringLiteral(
                        "Sent, but the kitchen printer failed: The printer at 127.0.0.1:%1 did not answer.")
                        .arg(stalled.port()));
        },
        10000));
    // The failure ends the sending but does not take back the mark: the server has accepted the
    // round, so the line stays sent and just the ticket is offered again.
    QVERIFY(!till.state().sendingToKitchen);
    QVERIFY(till.state().cart[0].sent);
    QAbstractButton* again = till.button("reprint");
    QVERIFY(again->isVisible() && again->isEnabled());
    QCOMPARE(again->text(), QString("Print again"));
    QVERIFY(!till.button("kitchen")->isEnabled());  // the server has nothing new to send

    // The printer is back: the kept round prints and the offer goes.
    mw::testing::LoopbackListener printer;
    till.useNetworkKitchenPrinter(printer.port());
    auto round = printer.readOneConnection();
    // Prints the ticket kept from the failed attempt. The line is already sent and the kitchen
    // button disabled, so this button is the way left to get that round on paper.
    till.press("reprint");
    QVERIFY(round.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
    const QByteArray ticket = round.get();
    QVERIFY2(ticket.contains("Cheddar 200g"), ticket.constData());
    QVERIFY(mwtest::waitSnack(till.screen.get(), "Sent to the kitchen.", 8000));
    QVERIFY(!again->isVisible());
    QVERIFY(till.state().unprintedKitchenTickets.empty());
}

// The opposite of a failing printer: here the server itself refuses the round, so no line may be
// marked as sent.
void OpenBillTest::refusedSendMarksNothing() {
    BillTill till;
    QVERIFY(till.open());
    const std::int64_t id = till.openTableBill();
    till.tap("Cheddar 200g");
    // Another till settled the bill meanwhile.
    till.env.call("DELETE", "/tabs/" + std::to_string(id));
    till.press("kitchen");
    QVERIFY(mwtest::waitSnack(till.screen.get(), "No such open bill."));
    QVERIFY(!till.state().cart[0].sent);
    QVERIFY(!till.state().sendingToKitchen);
    // The line is still unsent and the button usable, so the cashier can try again; a mark set too
    // early would have hidden the line from later rounds.
    QVERIFY(till.button("kitchen")->isEnabled());
}

void OpenBillTest::pendingSaveIsKeptWhenTheSaleLeaves_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("screen closed") << "close";
    QTest::newRow("signed out") << "signOut";
    QTest::newRow("sale held") << "hold";
    QTest::newRow("program exits") << "exit";
}

// The Croissant save is still on the timer when the sale goes away in one of four ways, and it has
// to be carried out on the way and not dropped with the timer.
void OpenBillTest::pendingSaveIsKeptWhenTheSaleLeaves() {
    QFETCH(QString, how);
    BillTill till;
    QVERIFY(till.open());
    till.billWithAnUnsavedLine();
    QCOMPARE(till.puts(), 1);
    if (how == "close")
        till.screen.reset();
    else if (how == "signOut")
        till.env.state().signOut();
    else if (how == "exit")  // what the application announces as its event loop ends
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    else
        QTest::keyClick(till.screen->searchField(), Qt::Key_F8);
    // A plain compare without waiting is meant here: the save must be finished when the action
    // returns, since after an exit no event loop would be left to run it.
    QCOMPARE(till.puts(), 2);
    const Json lines = linesOf(till.storedBill());
    QCOMPARE(lines.size(), std::size_t(2));
    QCOMPARE(lines[1].value("name", ""), std::string("Croissant"));
    // A closed screen has no state to look at. In the other cases the timer must be stopped and
    // the count stay at 2 after the delay, so the same change is not written a second time.
    if (till.screen) {
        QVERIFY(!till.state().tabSaveTimer->isActive());
        mwtest::waitPastTabSaveDelay();
        QTRY_COMPARE(till.puts(), 2);
    }
}

// The line is tapped just before the bill is left, so leaving has to save it first and then empty
// the sale; emptying first could write a bill without lines.
void OpenBillTest::leavingTheBillOpenEmptiesTheSale() {
    BillTill till;
    QVERIFY(till.open());
    till.openTableBill();
    till.tap("Bread Loaf");
    // The bill's customer and discount go with it: the next walk-in sale is nobody's.
    till.state().customer = mw::Customer{};
    till.state().customer->id = till.env.shop().customers.at("Ayesha Khan");
    till.state().saleDiscount = 0.5;
    till.press("leaveBill");
    QCOMPARE(till.puts(), 1);
    QVERIFY(till.state().openTab.is_null());
    QVERIFY(till.state().cart.empty());
    QVERIFY(!till.state().customer);
    QCOMPARE(till.state().saleDiscount, 0.0);
    QCOMPARE(SellScreen::cartTitle(till.state()), QString("Current sale"));
    QVERIFY(!till.button("kitchen")->isVisible());
    mwtest::waitPastTabSaveDelay();
    // The count stays at 1 after the delay, so the emptied cart was not saved over the bill; the
    // one stored line and the still occupied table show the same from the server.
    QTRY_COMPARE(till.puts(), 1);
    QCOMPARE(linesOf(till.storedBill()).size(), std::size_t(1));
    const Json tables = till.env.call("GET", "/dining-tables").at("data");
    QCOMPARE(tables.at(0).value("occupied", false), true);
}

void OpenBillTest::aFailedSaveIsShownAndKeepsTheSale() {
    BillTill till;
    QVERIFY(till.open());
    const std::int64_t id = till.openTableBill();
    // Another till settled the bill meanwhile: the delayed save says so.
    till.env.call("DELETE", "/tabs/" + std::to_string(id));
    till.tap("Cheddar 200g");
    QVERIFY(mwtest::waitSnack(till.screen.get(), "The bill could not be saved: No such open bill."));
    // Leaving it open, holding it or picking another table would lose the line: the sale stays.
    auto noDialog = mwtest::rejectNextModal(300);
    // Each of these actions must save the waiting line before it may go on, and the save fails
    // because the bill is gone. The sale must therefore keep both its bill and its line after
    // every press.
    for (const char* key : {"leaveBill", "tables"}) {
        till.press(key);
        QVERIFY2(till.state().hasOpenTab() && till.state().cart.size() == 1, key);
    }
    QTest::keyClick(till.screen->searchField(), Qt::Key_F8);
    QVERIFY(till.state().hasOpenTab() && till.state().cart.size() == 1);
    QVERIFY(till.env.state().till().heldSales().empty());
    // Waits until the helper has either met a dialog or given up. Giving up is the wanted end: it
    // leaves a failure text and ran() stays false, which shows that the tables dialog was not
    // opened.
    QTRY_VERIFY(!noDialog.failure().isEmpty() || noDialog.ran());
    QVERIFY(!noDialog.ran());
}

void OpenBillTest::aLoadedBillOutlivesTheScreenAndIsNeverHeld_data() {
    QTest::addColumn<bool>("saveFails");
    QTest::newRow("saved as the screen goes") << false;
    QTest::newRow("its save failed") << true;
}

// Closing the screen hands the loaded bill on to the next screen of the same session, while
// signing out ends that: the bill then stays on its table and the next session starts empty.
void OpenBillTest::aLoadedBillOutlivesTheScreenAndIsNeverHeld() {
    QFETCH(bool, saveFails);
    BillTill till;
    QVERIFY(till.open());
    till.billWithAnUnsavedLine(saveFails ? std::vector<std::string>{"PUT /tabs/"}
                                         : std::vector<std::string>{});
    till.screen.reset();
    // With the failure the server holds Bread Loaf alone; otherwise the save made while closing
    // has added Croissant. Failures are cleared right after, so the next screen's retry can
    // succeed.
    QCOMPARE(linesOf(till.storedBill()).size(), std::size_t(saveFails ? 1 : 2));
    till.env.calls().failing.clear();

    // The next till screen has the bill loaded with both lines; a save that failed runs again.
    QVERIFY(till.open());
    QVERIFY(till.state().hasOpenTab());
    QCOMPARE(till.state().openTab.at("id").get<std::int64_t>(), till.bill_);
    QCOMPARE(SellScreen::cartTitle(till.state()), QString("T4 · 2"));
    mwtest::waitPastTabSaveDelay();
    // Without a failure there are 2 PUTs, one for each tap, and reopening adds none. With it there
    // are 3: Bread Loaf, the failed one on closing and the retry by the new screen.
    QTRY_COMPARE(till.puts(), saveFails ? 3 : 2);
    QCOMPARE(linesOf(till.storedBill()).size(), std::size_t(2));

    // Signing out with the bill kept leaves it open on its table, not copied into a held sale.
    till.screen.reset();
    till.env.state().signOut();
    till.env.signInAs("cashier");
    QVERIFY(till.env.state().till().heldSales().empty());
    QCOMPARE(linesOf(till.storedBill()).size(), std::size_t(2));
    QVERIFY(till.open());
    // The bill is still open on the server with its two lines, but a new session must not find it
    // loaded; it has to be picked from its table again.
    QVERIFY(!till.state().hasOpenTab());
    QVERIFY(till.state().cart.empty());
}

void OpenBillTest::aFailedLastSaveCanBeTriedAgain_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("signed out") << "signOut";
    QTest::newRow("window closing") << "close";
}

void OpenBillTest::aFailedLastSaveCanBeTriedAgain() {
    QFETCH(QString, how);
    BillTill till;
    QVERIFY(till.open());
    till.billWithAnUnsavedLine({"PUT /tabs/"});

    // The first answer tries again while the backend still fails; the second goes through.
    QStringList texts;
    // Lives outside the lambda because it is filled while the first box is still being answered
    // and is checked after both have closed.
    std::optional<mwtest::ModalAction> second;
    auto first = mwtest::whenModal<QMessageBox>([&](QMessageBox* box) {
        texts << box->text();
        // The second action is set up before the first retry is clicked, as that click runs the
        // save again and its failure brings up the next box. Failures are cleared while the second
        // box is open, so its retry succeeds and no third box follows: two texts in total.
        second = mwtest::whenModal<QMessageBox>([&](QMessageBox* again) {
            texts << again->text();
            till.env.calls().failing.clear();
            QTest::mouseClick(mwtest::child<QAbstractButton>(again, "billSaveRetry"), Qt::LeftButton);
        });
        QTest::mouseClick(mwtest::child<QAbstractButton>(box, "billSaveRetry"), Qt::LeftButton);
    });
    if (how == "signOut")
        till.env.state().signOut();
    else
        till.env.state().announceClosing();
    QVERIFY(first.ran());
    QVERIFY(second && second->ran());
    QVERIFY2(second->failure().isEmpty(), qPrintable(second->failure()));
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[0].startsWith("The bill could not be saved: "), qPrintable(texts[0]));
    QCOMPARE(linesOf(till.storedBill()).size(), std::size_t(2));

    // Leaving without the save asks once and goes.
    if (how == "close") {
        // Closing handed the sale to the app state; the bill is picked again.
        till.bill().loadTabIntoSale(till.storedBill());
        till.env.calls().failing = {"PUT /tabs/"};
        till.tap("Croissant");
        auto leave = mwtest::whenModal<QMessageBox>([](QMessageBox* box) {
            QTest::mouseClick(mwtest::child<QAbstractButton>(box, "billSaveLeave"), Qt::LeftButton);
        });
        till.env.state().announceClosing();
        QVERIFY(leave.ran());
        // PUTs are still made to fail here, so true means that no save was left waiting: choosing
        // to leave has dropped it, and the cashier is not asked again.
        QVERIFY(till.bill().flushTabSave());
        QCOMPARE(linesOf(till.storedBill()).size(), std::size_t(2));
    }
}

// The sale is paid right after the tap, while the line's save is still due, so the paid bill must
// also end its timer.
void OpenBillTest::payingTheBillFreesTheTable() {
    BillTill till;
    QVERIFY(till.open());
    const std::int64_t id = till.openTableBill();
    till.tap("Bread Loaf");
    auto pay = mwtest::whenModal<mw::PaymentDialog>([](mw::PaymentDialog* d) {
        QTest::mouseClick(mwtest::child<QAbstractButton>(d, "pay_exact"), Qt::LeftButton);
        // The action for the next dialog has to be ready before pay_complete is clicked, since
        // that click opens it and returns after it has closed.
        auto complete = mwtest::whenModal([](QWidget* done) {
            QTest::mouseClick(mwtest::child<QAbstractButton>(done, "newSale"), Qt::LeftButton);
        });
        QTest::mouseClick(mwtest::child<QAbstractButton>(d, "pay_complete"), Qt::LeftButton);
    });
    till.press("pay");
    QVERIFY(pay.ran());
    QVERIFY2(pay.failure().isEmpty(), qPrintable(pay.failure()));
    QTRY_VERIFY(till.state().openTab.is_null());
    QVERIFY(!till.state().tabSaveTimer->isActive());

    const Json sales = till.env.call("GET", "/sales").at("data");
    QCOMPARE(sales.size(), std::size_t(1));
    const Json tables = till.env.call("GET", "/dining-tables").at("data");
    QCOMPARE(tables.at(0).value("occupied", true), false);
    // A paid bill can no longer be fetched as an open one, so a late PUT would have no bill to go
    // to; the count taken next must not move once the delay has passed.
    QVERIFY_THROWS_EXCEPTION(mw::ApiError, till.env.call("GET", "/tabs/" + std::to_string(id)));
    // A save that was still waiting for the paid bill never goes out.
    const int saves = till.puts();
    mwtest::waitPastTabSaveDelay();
    QTRY_COMPARE(till.puts(), saves);
}

void OpenBillTest::openBillShots() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    const mwtest::Look look = mwtest::fetchLook();
    BillTill till;
    // The look is set before the screen is built, so its widgets are created with the right
    // colours and language.
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    QVERIFY(till.open());
    till.openTableBill();
    till.tap("Bread Loaf");
    till.tap("Bread Loaf");
    till.tap("Cheddar 200g");
    till.state().cart[0].note = "No butter";
    // The note was written straight into the cart, past the dialog, so the widgets have to be told
    // to show it.
    till.state().update();
    // One round already in the kitchen (no kitchen printer: the lines are only marked), then
    // one more line for the next round.
    till.press("kitchen");
    QTRY_VERIFY(till.state().cart[1].sent);
    till.tap("Croissant");
    // Waits until the button reacts to the new line, so the picture shows two lines already sent,
    // one still to go and the kitchen button ready for the next round.
    QTRY_VERIFY(till.button("kitchen")->isEnabled());
    QVERIFY(!mwtest::saveScreenshot(till.screen.get(), "openbill", "table-bill", look).isEmpty());
}

MIRROWEN_QTEST_MAIN(OpenBillTest)
#include "tst_OpenBill.moc"
