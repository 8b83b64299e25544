// The gift cards dialog through its widgets against the real backend: a card sold for cash
// shows its code, heads the list and moves the till's cash; the form's refusals; the list's
// newest twelve and the cards switched off.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"

#include "app/i18n/MoneyFormat.h"
#include "screens/checkout/giftcards/GiftCardsScreen.h"
#include "screens/checkout/giftcards/GiftCardsScreenState.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using mw::GiftCardsScreen;
using mw::Json;

namespace {

// An amount as this shop's cashier types it: the shop's decimal mark and group separator.
QString typed(double amount) {
    return mw::formatAmount(amount);
}

double cashIn(mw::AppState& state) {
    return state.currentShift()["summary"]["cash_in"].get<double>();
}

QStringList shownCodes(GiftCardsScreen& screen) {
    QStringList codes;
    for (QLabel* l : screen.findChildren<QLabel*>("gift_card_code"))
        codes << l->text();
    return codes;
}

QStringList shownBalances(GiftCardsScreen& screen) {
    QStringList texts;
    for (QLabel* l : screen.findChildren<QLabel*>("gift_card_balance"))
        texts << l->text();
    return texts;
}

void sell(GiftCardsScreen& screen, const QString& amount, const QString& code) {
    auto* amountEdit = screen.findChild<QLineEdit*>("gift_amount");
    auto* codeEdit = screen.findChild<QLineEdit*>("gift_code");
    amountEdit->clear();
    QTest::keyClicks(amountEdit, amount);
    codeEdit->clear();
    QTest::keyClicks(codeEdit, code);
    QTest::mouseClick(screen.findChild<QPushButton*>("gift_sell"), Qt::LeftButton);
}

QString errorText(GiftCardsScreen& screen) {
    auto* line = screen.findChild<QLabel*>("gift_error");
    return line->isVisibleTo(&screen) ? line->text() : QString();
}

}  // namespace

class GiftCardsScreenTest : public QObject {
    Q_OBJECT
  private slots:
    void opensFromTheTillAndSellsForCash();
    void cardPaidOtherwiseLeavesTheDrawer();
    void refusalsKeepTheFormAndTheLastSale();
    void listShowsNewestTwelveAndCardsSwitchedOff();
};

void GiftCardsScreenTest::opensFromTheTillAndSellsForCash() {
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    env.openTill(50);
    mw::SellScreen sellScreen;
    sellScreen.resize(1200, 800);
    sellScreen.show();
    QVERIFY(QTest::qWaitFor([&] { return sellScreen.view() == mw::SellScreen::View::Selling; }, 5000));
    const double cashBefore = cashIn(env.state());

    QString code;
    double outstanding = -1;
    QStringList codes;
    QString amountLeft, codeLeft, paidBy;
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
    QCOMPARE(outstanding, 1234.5);
    QCOMPARE(amountLeft, QString());
    QCOMPARE(codeLeft, QString());
    QCOMPARE(paidBy, QString("cash"));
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
    auto* paidBy = screen.findChild<QComboBox*>("gift_paid_by");
    QCOMPARE(paidBy->count(), 3);
    QCOMPARE(paidBy->itemText(2), QString("mobile wallet"));
    paidBy->setCurrentIndex(1);
    QCOMPARE(screen.state().paidBy, QString("card"));
    sell(screen, typed(20), "CARD-0001");
    QCOMPARE(screen.findChild<QLabel*>("gift_new_code")->text(), QString("CARD-0001"));
    QCOMPARE(screen.state().paidBy, QString("card"));
    const Json till = env.call("GET", "/shifts/current", Json::object(), env.state().api().token().value_or(""));
    QCOMPARE(till["data"]["summary"]["cash_in"].get<double>(), 0.0);
}

void GiftCardsScreenTest::refusalsKeepTheFormAndTheLastSale() {
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    GiftCardsScreen screen;
    screen.show();
    sell(screen, typed(10), "KEEP-1");
    QCOMPARE(screen.findChild<QLabel*>("gift_new_code")->text(), QString("KEEP-1"));

    struct Case {
        QString amount, code, error;
        bool asksBackend;
    };
    const QList<Case> cases{
        {"", "", "Enter the amount on the card.", false},
        {typed(0), "", "Enter the amount on the card.", false},
        {"-5", "", "Enter the amount on the card.", false},
        {"abc", "", "Enter the amount on the card.", false},
        {typed(5), "KEEP-1", "That code is already used by another gift card.", true},
        {typed(5), "ab", "", true},
    };
    for (const Case& c : cases) {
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
    QCOMPARE(screen.state().cards.size(), std::size_t(1));

    // A sale that goes through clears the error line.
    sell(screen, typed(5), "NEXT-2");
    QCOMPARE(errorText(screen), QString());
    QCOMPARE(shownCodes(screen).value(0), QString("NEXT-2"));
}

void GiftCardsScreenTest::listShowsNewestTwelveAndCardsSwitchedOff() {
    mwtest::ScreenTestEnv env({.modules = {"gift_cards"}});
    env.signInAs("cashier");
    std::int64_t offId = 0;
    for (int i = 1; i <= 14; ++i) {
        const Json reply = env.call("POST", "/gift-cards",
                                    Json{{"amount", 10}, {"code", "GC-" + std::to_string(100 + i)}});
        if (i == 13)
            offId = reply["data"]["id"].get<std::int64_t>();
    }
    env.call("POST", "/gift-cards/" + std::to_string(offId) + "/deactivate", Json::object());

    // A failing load shows an empty list and nothing owed.
    env.calls().failing = {"GET /gift-cards"};
    {
        GiftCardsScreen screen;
        QCOMPARE(shownCodes(screen), QStringList());
        QCOMPARE(screen.findChild<QLabel*>("gift_outstanding")->text(),
                 QString("Cards in circulation: ") + mw::formatMoney(0));
    }
    env.calls().failing.clear();

    GiftCardsScreen screen;
    QStringList newest;
    for (int i = 14; i >= 3; --i)
        newest << QString("GC-%1").arg(100 + i);
    QCOMPARE(shownCodes(screen), newest);
    QCOMPARE(shownBalances(screen).value(1), QString("off"));
    QCOMPARE(shownBalances(screen).value(0), mw::formatMoney(10));
    // Every active card counts, the two below the shown twelve too.
    QCOMPARE(screen.findChild<QLabel*>("gift_outstanding")->text(),
             QString("Cards in circulation: ") + mw::formatMoney(130));
}

QTEST_MAIN(GiftCardsScreenTest)
#include "tst_GiftCardsScreen.moc"
