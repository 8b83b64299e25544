// The gift cards dialog through its widgets against the real backend: a card sold for cash
// shows its code, heads the list and moves the till's cash; the form's refusals; the list's
// newest twelve and the cards switched off; pictures of the dialog and of a card's code checked
// in the payment dialog.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/kit/NumberField.h"
#include "i18n/MoneyFormat.h"
#include "screens/checkout/giftcards/GiftCardsScreen.h"
#include "screens/checkout/giftcards/GiftCardsScreenState.h"
#include "screens/checkout/payment/PaymentDialog.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using mw::GiftCardsScreen;
using mw::Json;

namespace {

using mwtest::click;

// An amount as this shop's cashier types it: the shop's decimal mark and group separator.
QString typed(double amount) {
    // Goes through the app's own formatter, so no test spells out separators that depend on the
    // shop's settings.
    return mw::formatAmount(amount);
}

// Reads the shift kept in the app state, not a fresh answer from the backend, so it shows whether
// a sale updated the till on this side. A till has to be open.
double cashIn(mw::AppState& state) {
    return state.till().currentShift()["summary"]["cash_in"].get<double>();
}

// The labels come in the order of the child objects, which the tests take as the order of the
// rows, newest card first.
QStringList shownCodes(GiftCardsScreen& screen) {
    QStringList codes;
    for (QLabel* l : screen.findChildren<QLabel*>("gift_card_code"))
        codes << l->text();
    return codes;
}

// Same order as shownCodes, so one index in both lists means the same card. A card switched off
// shows "off" here instead of an amount.
QStringList shownBalances(GiftCardsScreen& screen) {
    QStringList texts;
    for (QLabel* l : screen.findChildren<QLabel*>("gift_card_balance"))
        texts << l->text();
    return texts;
}

// The sale is posted from the event loop; the button is busy until the answer is in.
void settleGiftSale(QWidget* sellButton) {
    // Waiting runs the event loop, which is what lets the post go out. A sale the form refuses by
    // itself leaves the button enabled, so this returns at once. It throws because QVERIFY in a
    // helper would leave only the helper and let the test go on.
    if (!QTest::qWaitFor([sellButton] { return sellButton->isEnabled(); }, 5000))
        throw std::runtime_error("the gift card sale did not finish");
}

// Fills the form, presses Sell and returns once the answer is in, so callers can read the labels
// straight away. Both fields are cleared first because a refused sale leaves its text there. An
// empty string types nothing and leaves the field blank.
void sell(GiftCardsScreen& screen, const QString& amount, const QString& code) {
    auto* amountEdit = screen.findChild<QLineEdit*>("gift_amount");
    auto* codeEdit = screen.findChild<QLineEdit*>("gift_code");
    amountEdit->clear();
    QTest::keyClicks(amountEdit, amount);
    codeEdit->clear();
    QTest::keyClicks(codeEdit, code);
    auto* button = screen.findChild<QPushButton*>("gift_sell");
    QTest::mouseClick(button, Qt::LeftButton);
    settleGiftSale(button);
}

// Fills one field below any root. The gift cards dialog and the payment dialog both have a
// "gift_code" field, so the root decides which one is meant.
void type(QWidget* root, const char* name, const QString& text) {
    auto* edit = mwtest::child<QLineEdit>(root, name);
    if (!edit)
        throw std::runtime_error(std::string("no field ") + name);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// A hidden error line counts as no error, even if it still holds old text. Visibility is asked
// relative to the screen, so this also works on a screen that was not shown.
QString errorText(GiftCardsScreen& screen) {
    auto* line = screen.findChild<QLabel*>("gift_error");
    return line->isVisibleTo(&screen) ? line->text() : QString();
}

}  // namespace

// Each test builds its own ScreenTestEnv and signs in itself, so exact counts and totals can be
// expected. The screenshots test runs once for each row that addLookRows adds.
class GiftCardsScreenTest : public QObject {
    Q_OBJECT
  private slots:
    void opensFromTheTillAndSellsForCash();
    void cardPaidOtherwiseLeavesTheDrawer();
    void refusalsKeepTheFormAndTheLastSale();
    void listShowsNewestTwelveAndCardsSwitchedOff();
    void screenshots_data() { mwtest::addLookRows(); }
    void screenshots();
};

void GiftCardsScreenTest::opensFromTheTillAndSellsForCash() {
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    env.openTill(50);
    mw::SellScreen sellScreen;
    sellScreen.resize(1200, 800);
    sellScreen.show();
    QVERIFY(QTest::qWaitFor([&] { return sellScreen.view() == mw::SellScreen::View::Selling; }, 5000));
    // Taken before the sale so that the check at the end looks at the difference and not at what
    // the shift already held.
    const double cashBefore = cashIn(env.state());

    // What the dialog showed is copied out, because its widgets may be gone once it closes. The -1
    // is no possible total, so a callback that stops early cannot pass for an empty one.
    QString code;
    double outstanding = -1;
    QStringList codes;
    QString amountLeft, codeLeft, paidBy;
    // Set up before the click, as a modal dialog runs its own event loop and the test cannot act
    // in it from outside. A failed check in the lambda leaves only the lambda, which is why ran()
    // and failure() are checked before the copied values.
    auto act = mwtest::whenModal<QDialog>([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Gift cards"));
        auto* screen = d->findChild<GiftCardsScreen*>();
        QVERIFY(screen);
        // 1234.50 typed with the shop's separators reads as the shop writes money.
        sell(*screen, typed(1234.5), "  ");
        QCOMPARE(errorText(*screen), QString());
        code = screen->findChild<QLabel*>("gift_new_code")->text();
        outstanding = screen->state().outstanding;
        codes = shownCodes(*screen);
        amountLeft = screen->findChild<QLineEdit*>("gift_amount")->text();
        codeLeft = screen->findChild<QLineEdit*>("gift_code")->text();
        paidBy = screen->state().paidBy;
        QCOMPARE(screen->findChild<QLabel*>("gift_new_balance")->text(), mw::formatMoney(1234.5));
        // The dialog has to close here; left open, it would keep the test inside its event loop.
        QTest::mouseClick(d->findChild<QPushButton*>("gift_done"), Qt::LeftButton);
    });
    auto* button = sellScreen.findChild<QPushButton*>("tillGiftCards");
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return act.ran(); }, 5000));
    QVERIFY2(act.failure().isEmpty(), qPrintable(act.failure()));

    // A blank code is not sent: the backend made one, and that is what the cashier reads out.
    QVERIFY(code.size() >= 4);
    QVERIFY(!code.trimmed().isEmpty());
    QCOMPARE(codes.value(0), code);
    // The shop starts without cards, so the one just sold is the whole total.
    QCOMPARE(outstanding, 1234.5);
    QCOMPARE(amountLeft, QString());
    QCOMPARE(codeLeft, QString());
    QCOMPARE(paidBy, QString("cash"));
    // Looking the card up by the label's text proves that the code read out to the customer is the
    // stored one.
    const Json lookup = env.call("GET", "/gift-cards/lookup/" + code.toStdString(), Json::object());
    QCOMPARE(lookup["data"]["balance"].get<double>(), 1234.5);
    // The card's cash is in the drawer: the till's figures say so without a reload.
    QCOMPARE(cashIn(env.state()), cashBefore + 1234.5);
}

void GiftCardsScreenTest::cardPaidOtherwiseLeavesTheDrawer() {
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    env.openTill(50);
    GiftCardsScreen screen;
    screen.show();
    // Index 1 is "card" and index 2 "mobile wallet"; the test before this one shows that an
    // untouched form pays by cash.
    auto* paidBy = screen.findChild<QComboBox*>("gift_paid_by");
    QCOMPARE(paidBy->count(), 3);
    QCOMPARE(paidBy->itemText(2), QString("mobile wallet"));
    paidBy->setCurrentIndex(1);
    QCOMPARE(screen.state().paidBy, QString("card"));
    // A press on Sell and Return in the code field before the post has run sell one card.
    auto* codeEdit = screen.findChild<QLineEdit*>("gift_code");
    QTest::keyClicks(screen.findChild<QLineEdit*>("gift_amount"), typed(20));
    QTest::keyClicks(codeEdit, "CARD-0001");
    auto* sellButton = screen.findChild<QPushButton*>("gift_sell");
    QTest::mouseClick(sellButton, Qt::LeftButton);
    QTest::keyClick(codeEdit, Qt::Key_Return);
    settleGiftSale(sellButton);
    // A second post would be refused for its used code and still leave one card, so the calls are
    // counted rather than the cards.
    QCOMPARE(env.calls().count("POST", "/gift-cards"), 1);
    QCOMPARE(screen.findChild<QLabel*>("gift_new_code")->text(), QString("CARD-0001"));
    // Unlike the amount and the code, the way of paying stays chosen after a sale.
    QCOMPARE(screen.state().paidBy, QString("card"));
    // Asked from the backend itself, past the state that cashIn reads. The 50 the till was opened
    // with is not part of cash_in, so the figure is exactly zero.
    const Json till =
        env.call("GET", "/shifts/current", Json::object(), env.state().api().token().value_or(""));
    QCOMPARE(till["data"]["summary"]["cash_in"].get<double>(), 0.0);
}

void GiftCardsScreenTest::refusalsKeepTheFormAndTheLastSale() {
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    GiftCardsScreen screen;
    screen.show();
    // No till is opened in this test, and the sale still goes through. It gives the refusals below
    // a last sale to keep and a code that is already used.
    sell(screen, typed(10), "KEEP-1");
    QCOMPARE(screen.findChild<QLabel*>("gift_new_code")->text(), QString("KEEP-1"));

    // An empty error means that some message must show, whatever its wording. asksBackend tells a
    // refusal by the form, which sends nothing, from one by the backend, which costs one post.
    struct Case {
        QString amount, code, error;
        bool asksBackend;
    };
    const QList<Case> cases{
        {"", "", "Enter the amount on the card.", false},
        {typed(0), "", "Enter the amount on the card.", false},
        {"-5", "", "Enter the amount on the card.", false},
        {typed(5), "KEEP-1", "That code is already used by another gift card.", true},
        {typed(5), "ab", "", true},
    };
    for (const Case& c : cases) {
        // Counted anew for each case, since KEEP-1 and earlier cases have already posted. The
        // "KEEP-1" case goes from 1 post to 2, the "ab" case from 2 to 3.
        const int posts = env.calls().count("POST", "/gift-cards");
        sell(screen, c.amount, c.code);
        const QString shown = errorText(screen);
        if (c.error.isEmpty())
            QVERIFY2(!shown.isEmpty(), qPrintable(c.code));
        else
            QCOMPARE(shown, c.error);
        QCOMPARE(env.calls().count("POST", "/gift-cards") - posts, c.asksBackend ? 1 : 0);
        // The box of the last card sold stays, and so does what was typed.
        QVERIFY(screen.findChild<QWidget*>("gift_sold_box")->isVisibleTo(&screen));
        QCOMPARE(screen.findChild<QLabel*>("gift_new_code")->text(), QString("KEEP-1"));
        QCOMPARE(screen.findChild<QLineEdit*>("gift_code")->text(), c.code);
    }
    // Five refusals later, KEEP-1 is still the only card listed.
    QCOMPARE(screen.state().cards.size(), std::size_t(1));

    // Letters are no amount: the field says so and Sell stays off, so nothing is sent.
    auto* amountEdit = screen.findChild<QLineEdit*>("gift_amount");
    amountEdit->clear();
    QTest::keyClicks(amountEdit, "abc");
    QVERIFY(mw::NumberField::isMarked(amountEdit));
    QVERIFY(!screen.findChild<QPushButton*>("gift_sell")->isEnabled());

    // A sale that goes through clears the error line.
    sell(screen, typed(5), "NEXT-2");
    // The sale also shows that a number in place of "abc" turns Sell on again; a click on a
    // disabled button would have sold nothing.
    QCOMPARE(errorText(screen), QString());
    QCOMPARE(shownCodes(screen).value(0), QString("NEXT-2"));
}

void GiftCardsScreenTest::listShowsNewestTwelveAndCardsSwitchedOff() {
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    std::int64_t offId = 0;
    // Fourteen cards, GC-101 to GC-114, are two more than the list shows. The thirteenth, GC-113,
    // is switched off so that it lands in the second row.
    for (int i = 1; i <= 14; ++i) {
        const Json reply =
            env.call("POST", "/gift-cards", Json{{"amount", 10}, {"code", "GC-" + std::to_string(100 + i)}});
        if (i == 13)
            offId = reply["data"]["id"].get<std::int64_t>();
    }
    env.call("POST", "/gift-cards/" + std::to_string(offId) + "/deactivate", Json::object());
    // Sold at 01:00 in Karachi, the evening before in UTC: listed under the shop's day.
    env.db().execute("UPDATE gift_cards SET created_at = '2026-03-14 20:00:00' WHERE code = 'GC-114'");

    // A failing load shows an empty list and nothing owed.
    env.calls().failing = {"GET /gift-cards"};
    {
        // The screen loads while it is being built, so its labels are checked without showing it
        // or waiting. The failure has to be set before this line.
        GiftCardsScreen screen;
        QCOMPARE(shownCodes(screen), QStringList());
        QCOMPARE(screen.findChild<QLabel*>("gift_outstanding")->text(),
                 QString("Cards in circulation: ") + mw::formatMoney(0));
    }
    // Cleared before the next screen is built, or that one would come up empty too.
    env.calls().failing.clear();

    GiftCardsScreen screen;
    QStringList newest;
    // Counts down from GC-114 to GC-103, leaving out GC-101 and GC-102. GC-114 stays on top with
    // its rewritten created_at.
    for (int i = 14; i >= 3; --i)
        newest << QString("GC-%1").arg(100 + i);
    QCOMPARE(shownCodes(screen), newest);
    // 20:00 UTC on the 14th plus five hours is 01:00 on the 15th.
    QCOMPARE(screen.findChildren<QLabel*>("gift_card_day").value(0)->text(), QString("2026-03-15"));
    QCOMPARE(shownBalances(screen).value(1), QString("off"));
    QCOMPARE(shownBalances(screen).value(0), mw::formatMoney(10));
    // Every active card counts, the two below the shown twelve too.
    QCOMPARE(screen.findChild<QLabel*>("gift_outstanding")->text(),
             QString("Cards in circulation: ") + mw::formatMoney(130));
}

void GiftCardsScreenTest::screenshots() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    env.openTill(50);
    const mwtest::Look look = mwtest::fetchLook();

    std::int64_t offId = 0;
    // STAFF-01 comes last and is switched off below, so the first picture has an "off" row at the
    // top. BDAY-2026 serves as the used code for the refusal, EID-MUBARAK as the card checked in
    // the payment dialog.
    for (const auto& [code, amount] : std::vector<std::pair<std::string, double>>{
             {"BDAY-2026", 25}, {"GC-7Q4M-2KX9", 1500}, {"EID-MUBARAK", 75.5}, {"STAFF-01", 10}}) {
        const Json reply =
            env.call("POST", "/gift-cards", Json{{"amount", amount}, {"code", code}, {"paid_by", "card"}});
        if (code == "STAFF-01")
            offId = reply["data"]["id"].get<std::int64_t>();
    }
    env.call("POST", "/gift-cards/" + std::to_string(offId) + "/deactivate", Json::object());

    mw::SellScreen sell;
    sell.resize(1200, 800);
    sell.show();
    QVERIFY(QTest::qWaitFor([&] { return sell.view() == mw::SellScreen::View::Selling; }, 5000));

    QStringList saved;
    // The order matters: the list is taken before any sale, then the sold box, then the refusal,
    // which still shows that box. Each sale is waited for, so no picture catches the busy button.
    auto dialog = mwtest::whenModal<QDialog>([&](QDialog* d) {
        saved << mwtest::saveScreenshot(d, "giftcards", "list", look);
        type(d, "gift_amount", mw::formatAmount(1234.5));
        click(d, "gift_sell");
        settleGiftSale(mwtest::child<QPushButton>(d, "gift_sell"));
        saved << mwtest::saveScreenshot(d, "giftcards", "sold", look);
        type(d, "gift_amount", mw::formatAmount(20));
        type(d, "gift_code", "BDAY-2026");
        click(d, "gift_sell");
        settleGiftSale(mwtest::child<QPushButton>(d, "gift_sell"));
        saved << mwtest::saveScreenshot(d, "giftcards", "refused", look);
        click(d, "gift_done");
    });
    click(&sell, "tillGiftCards");
    QVERIFY(QTest::qWaitFor([&] { return dialog.ran(); }, 5000));
    QVERIFY2(dialog.failure().isEmpty(), qPrintable(dialog.failure()));

    mw::CartLine line;
    line.variantId = env.shop().variants.at("Cheddar 200g");
    line.productId = env.shop().products.at("Cheddar 200g");
    line.name = "Cheddar 200g";
    line.unitPrice = 4.90;
    line.quantity = 2;
    // Filling the cart changes just the data; update() lets the screen follow before Pay is
    // pressed. Two at 4.90 come to 9.80, well within the 75.50 on the card.
    sell.state().cart.push_back(line);
    sell.state().update();
    auto pay = mwtest::whenModal<mw::PaymentDialog>([&](mw::PaymentDialog* d) {
        click(d, "pay_method_gift_card");
        type(d, "gift_code", "EID-MUBARAK");
        click(d, "gift_check");
        saved << mwtest::saveScreenshot(d, "giftcards", "checked-code", look);
        // Leaves the payment dialog without paying.
        d->reject();
    });
    click(&sell, "payButton");
    QVERIFY(QTest::qWaitFor([&] { return pay.ran(); }, 5000));
    QVERIFY2(pay.failure().isEmpty(), qPrintable(pay.failure()));

    // Three pictures from the gift cards dialog and one from the payment dialog; a callback that
    // stopped early would leave fewer.
    QCOMPARE(saved.size(), 4);
    for (const QString& path : saved)
        QVERIFY(!path.isEmpty());
}

MIRROWEN_QTEST_MAIN(GiftCardsScreenTest)
#include "tst_GiftCardsScreen.moc"
