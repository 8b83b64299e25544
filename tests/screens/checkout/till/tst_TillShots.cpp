// Pictures of the till for a person to look at: the open-till page, the status line, the X
// report of a till with sales, a return of a sale partly on account and cash moved, the close-till dialog
// with a count typed, the Z report and the customer picker; light and dark, English and Urdu.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "i18n/MoneyFormat.h"
#include "screens/checkout/customers/CustomerPickerDialog.h"
#include "screens/checkout/till/CloseTillDialog.h"
#include "screens/checkout/till/OpenTillScreen.h"
#include "screens/checkout/till/TillReportDialog.h"
#include "screens/checkout/till/TillStatusCard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using mw::Json;

// Qt Test pairs till_data with till by name and runs till once per row. Each run builds its own
// environment and takes one till from before opening, through sales, a return and cash movements,
// to closing, with pictures along the way. The blocks share that till, so their order matters: the
// open-till page must come before openTill, and the X report before closeTill.
class TillShots : public QObject {
    Q_OBJECT

  private slots:
    void till_data() { mwtest::addLookRows(); }
    void till();
};

void TillShots::till() {
    // The skip comes before the environment is built, so a run without pictures does no shop
    // setup.
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    const mwtest::Look look = mwtest::fetchLook();
    const QString symbol = mw::MoneyFormat::current().symbol;

    {
        // The frame is on the stack and owns its layout and screen, so both are destroyed at the
        // end of the block, while env is still alive.
        QWidget frame;
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new mw::OpenTillScreen(env.state(), symbol, &frame));
        frame.resize(900, 620);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // A picture passes when saveScreenshot returns something non-empty; nothing here compares
        // its contents, which are left to the person looking.
        QVERIFY(!mwtest::saveScreenshot(&frame, "till", "open-till", look).isEmpty());
    }

    env.openTill(100);
    // Posts a sale of one line paid by one method. The amount is given by the caller rather than
    // worked out from the price, so it has to match quantity times price.
    const auto sell = [&](const char* product, double quantity, const char* method, double amount) {
        env.call(
            "POST", "/sales",
            Json{{"lines",
                  {Json{{"product_variant_id", env.shop().variants.at(product)}, {"quantity", quantity}}}},
                 {"payments", {Json{{"method", method}, {"amount", amount}}}}},
            env.state().api().token().value_or(""));
    };
    // Three payment methods give the reports more than cash to show. Two loaves for 5 make a loaf
    // 2.50, the price the split sale below relies on.
    sell("Bread Loaf", 2, "cash", 5);
    sell("Cheddar 200g", 1, "card", 4.9);
    sell("Cappuccino", 1, "mobile_wallet", 3.2);
    {
        // Two loaves, half on Ayesha's account; one comes back: half of it off her account, half in cash.
        const std::int64_t ayesha = env.shop().customers.at("Ayesha Khan");
        // Written straight to the database before the sale, which puts 2.5 on the account, well
        // under the limit of 100.
        env.db().execute("UPDATE customers SET credit_limit = 100 WHERE id = ?", Json::array({ayesha}));
        const std::string token = env.state().api().token().value_or("");
        // The answer is kept because the return needs both the sale's id and the id of its line.
        // The two payments of 2.5 add up to the 5 due.
        const Json sale = env.call(
            "POST", "/sales",
            Json{{"customer_id", ayesha},
                 {"lines",
                  {Json{{"product_variant_id", env.shop().variants.at("Bread Loaf")}, {"quantity", 2}}}},
                 {"payments",
                  {Json{{"method", "store_credit"}, {"amount", 2.5}},
                   Json{{"method", "cash"}, {"amount", 2.5}}}}},
            token)["data"];
        // dump() writes a numeric id bare, so sale 4 gives "/sales/4/returns". One loaf of the two
        // goes back, and the manager's PIN goes along because the signed-in user is a cashier.
        env.call("POST", "/sales/" + sale["id"].dump() + "/returns",
                 Json{{"lines", {Json{{"sale_line_id", sale["lines"][0]["id"]}, {"quantity", 1}}}},
                      {"reason", "Damaged or faulty"},
                      {"approver_pin", mwtest::kManagerPin}},
                 token);
    }
    env.state().recordCashMovement("in", 20, "Change from the bank");
    env.state().recordCashMovement("out", 7.5, "Window cleaner");
    // Read after both cash movements, so the 20 in and the 7.5 out are part of it. The status line
    // and the X report are both drawn from this one copy.
    const Json shift = env.state().till().currentShift();

    {
        QWidget frame;
        auto* layout = new QVBoxLayout(&frame);
        // The handlers do nothing, because this block only pictures the card and clicks none of
        // its buttons.
        mw::TillStatusActions actions;
        actions.onWarranty = [] {};
        actions.onGiftCards = [] {};
        actions.onXReport = [] {};
        actions.onCashInOut = [] {};
        actions.onCloseTill = [] {};
        layout->addWidget(new mw::TillStatusCard(shift, actions, &frame));
        // The stretch takes up spare height and keeps the card at the top of the frame.
        layout->addStretch(1);
        frame.resize(900, 72);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(!mwtest::saveScreenshot(&frame, "till", "status-line", look).isEmpty());
    }
    {
        mw::TillReportDialog x(shift, false);
        x.show();
        QVERIFY(QTest::qWaitForWindowExposed(&x));
        QVERIFY(!mwtest::saveScreenshot(&x, "till", "x-report", look).isEmpty());
    }
    {
        mw::CloseTillDialog close(env.state(), symbol, 125.5);
        close.show();
        QVERIFY(QTest::qWaitForWindowExposed(&close));
        // Key clicks go through the field's own input handling, so the dialog reacts as it would
        // to a cashier typing.
        QTest::keyClicks(close.findChild<QLineEdit*>("closeTillCountedEdit"), "123");
        QTest::keyClicks(close.findChild<QLineEdit*>("closeTillNoteEdit"), "Two coins short");
        QVERIFY(!mwtest::saveScreenshot(&close, "till", "close-till", look).isEmpty());
        auto* counted = close.findChild<QLineEdit*>("closeTillCountedEdit");
        // Without clearing, the new keys would follow the 123 already there. The note stays for
        // the second picture.
        counted->clear();
        QTest::keyClicks(counted, "12..5");
        QVERIFY(!mwtest::saveScreenshot(&close, "till", "close-till-not-a-number", look).isEmpty());
    }
    {
        // The dialog above was only pictured, so the till is closed here through the state, with
        // the same count and note that were typed.
        const Json closed = env.state().closeTill(123, "Two coins short");
        mw::TillReportDialog z(closed, true);
        z.show();
        QVERIFY(QTest::qWaitForWindowExposed(&z));
        QVERIFY(!mwtest::saveScreenshot(&z, "till", "z-report", look).isEmpty());
    }
    {
        env.call("POST", "/customers", Json{{"name", "Zainab & Daughters"}, {"phone", "0321 7654321"}});
        env.call("POST", "/customers", Json{{"name", "Walk-in regular"}});
        mw::CustomerPickerDialog picker(env.state().api());
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto* search = picker.findChild<QLineEdit*>("customerSearchEdit");
        QTest::keyClick(search, Qt::Key_Return);
        // Waiting only for the search to end could pass before it had begun; asking for found
        // customers as well rules that out.
        QTRY_VERIFY(!picker.searching() && !picker.found().empty());
        auto* cancel = picker.findChild<QPushButton*>("customerPickerCancel");
        QVERIFY(cancel);
        // A window system without a window manager shows a dialog at its least size.
        picker.resize(picker.minimumSize());
        // Resizing leaves layout work in the event queue; it has to be done before the button is
        // measured.
        QApplication::processEvents();
        const QString cut = mwtest::whyNotShownWhole(cancel);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        // A button can be wholly visible and still too flat to read. With a hint of 32 px, a
        // height of 20 fails as "Cancel squeezed to 20 px of 32".
        QVERIFY2(cancel->height() >= cancel->sizeHint().height(),
                 qPrintable(QStringLiteral("Cancel squeezed to %1 px of %2")
                                .arg(cancel->height())
                                .arg(cancel->sizeHint().height())));
        QVERIFY(!mwtest::saveScreenshot(&picker, "till", "customer-picker", look).isEmpty());
    }
}

MIRROWEN_QTEST_MAIN(TillShots)
#include "tst_TillShots.moc"
