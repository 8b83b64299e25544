// The till through its widgets against the real backend: opening with a float typed in the
// shop's own way, the status line, cash in and out moving the X report as worked out by hand,
// closing with the live difference and the Z report, and refusals that stay where they were made.
#include "core/values/Numbers.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/Contrast.h"
#include "support/QtTestRegistry.h"

#include "app/theme/Tone.h"
#include "app/widgets/forms/MoneyLineEdit.h"
#include "i18n/MoneyFormat.h"
#include "i18n/PaymentMethodLabel.h"
#include "screens/checkout/till/CashMovementDialog.h"
#include "screens/checkout/till/CloseTillDialog.h"
#include "screens/checkout/till/OpenTillScreen.h"
#include "screens/checkout/till/TillReportDialog.h"
#include "screens/checkout/till/TillStatusCard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

using mw::Json;

namespace {

// What a till report showed, copied into plain values while its dialog was open, so that a test
// can check it after the dialog has closed.
struct ReportView {
    QString title;
    QStringList rows;       // "label = value"
    QStringList greyLines;  // movements and "No payments yet."
    QString balanceColour;  // the style of the last row's value
};

// Finds everything by object name and must run while the dialog is open. Rows come in the order of
// the dialog's child widgets, and tests rely on it when they look at the last row or at
// neighbouring ones.
ReportView readReport(mw::TillReportDialog* dialog) {
    ReportView view;
    view.title = dialog->findChild<QLabel*>("tillReportTitle")->text();
    for (QWidget* row : dialog->findChildren<QWidget*>("tillReportRow")) {
        auto* value = row->findChild<QLabel*>("rowValue");
        view.rows << row->findChild<QLabel*>("rowLabel")->text() + " = " + value->text();
        // Overwritten on each pass, so what is left is the style of the last row. A row added to
        // the report below the balance would change what the colour checks read.
        view.balanceColour = value->styleSheet();
    }
    // One pass over the labels, testing for both names, keeps the two kinds of line in the order
    // the dialog holds them. A search per name would lose which came first.
    for (QLabel* line : dialog->findChildren<QLabel*>()) {
        if (line->objectName() == "tillReportMovement" || line->objectName() == "tillReportNoPayments")
            view.greyLines << line->text();
    }
    return view;
}

// Shows the report and returns what it said. The action is set up before the dialog is shown,
// because it has to read the dialog and press Done before showTillReport comes back; its result is
// checked straight after.
ReportView reportOf(const Json& shift, bool isZ) {
    ReportView view;
    auto act = mwtest::whenModal<mw::TillReportDialog>([&view](mw::TillReportDialog* d) {
        view = readReport(d);
        QTest::mouseClick(d->findChild<QPushButton*>("tillReportDone"), Qt::LeftButton);
    });
    mw::showTillReport(nullptr, shift, isZ);
    // This helper returns a value, so it cannot use QVERIFY. The failure goes into the title,
    // where a comparison prints the reason.
    if (!act.ran() || !act.failure().isEmpty())
        view.title = "<not shown: " + act.failure() + ">";
    return view;
}

// A cashier signed in on a shop without a catalogue; the comma run's shop unless told.
struct TillEnv {
    // Without an argument the shop follows the run, with true or false it is fixed: TillEnv(true)
    // is a comma shop in either run. Tests whose rows name their own shop pass the flag.
    explicit TillEnv(std::optional<bool> comma = std::nullopt)
        : env(mwtest::ScreenShopOptions{comma.value_or(mwtest::commaShopRun()), {}, false}) {
        // Someone has to be signed in before cashierCall can pass on a token. The look is set to
        // light and English because the tests compare English words and the tone colours of the
        // current theme.
        env.signInAs("cashier");
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "en");
    }
    mw::AppState& state() { return env.state(); }
    // The signed-in cashier's own call, past the app state (another till, say).
    Json cashierCall(const std::string& method, const std::string& path, const Json& body = Json::object()) {
        // Goes to the backend with the cashier's token but leaves state() as it was. Tests use
        // that to make the app's idea of the till out of date. With nobody signed in the token is
        // empty.
        return env.call(method, path, body, state().api().token().value_or(""));
    }
    mwtest::ScreenTestEnv env;
};

// Formats with the money format in force at the moment of the call, so expected texts follow the
// shop of the run. Call it only once the shop, or the format, has been set.
QString money(double x) {
    return mw::formatMoney(x);
}

// An amount as the cashier of this shop types it: with the shop's decimal mark.
QString typed(QString dotted) {
    // Replaces every dot, so the amount must come without grouping: "5.25" becomes "5,25" in a
    // comma shop and stays as it is in a dot shop. The argument is taken by value because
    // replace() changes it in place.
    return dotted.replace('.', mw::MoneyFormat::current().decimalSeparator);
}

// A dialog's call runs from the event loop: waits until it has closed the dialog or its button
// is free again.
void waitForTillCall(QDialog* dialog, const char* button) {
    // The button must already be disabled by the press when this is called; if it were still
    // enabled, the wait would end at once and the caller would read the dialog before the reply.
    auto* b = dialog->findChild<QPushButton*>(button);
    // Throws after five seconds. A failed QVERIFY would leave only this helper and let the caller
    // go on with its clicks, while the exception ends the caller's steps too.
    if (!QTest::qWaitFor([dialog, b] { return !dialog->isVisible() || b->isEnabled(); }, 5000))
        throw std::runtime_error("the till call did not finish");
}

double number(const Json& v) {
    return mw::toDouble(v);
}

}  // namespace

// Slots run in the order declared, and one with a _data partner runs once for each row. Those that
// need the backend build their own TillEnv, so no shift carries over. The money format and the
// look are set through static calls and can outlast a slot, so a test that depends on them sets
// them itself or through TillEnv.
class TestTillScreens : public QObject {
    Q_OBJECT

  private slots:
    void paymentMethodLabels_data();
    void paymentMethodLabels();
    void openTillWithTypedFloat_data();
    void openTillWithTypedFloat();
    void refusedOpenStaysOnPage();
    void statusLine();
    void cashInAndOutMoveTheXReport();
    void theReportSplitsReturnsIntoCashAndAccounts();
    void refusedCashMovementStaysInDialog();
    void closeShowsDifferenceThenZReport();
    void closeKeepsTheTextAsTyped_data();
    void closeKeepsTheTextAsTyped();
    void refusedCloseStaysInDialog();
    void differenceReadsInTheDarkTheme();
};

void TestTillScreens::paymentMethodLabels_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::newRow("cash") << "cash"
                          << "Cash";
    QTest::newRow("card") << "card"
                          << "Card";
    QTest::newRow("wallet") << "mobile_wallet"
                            << "Wallet";
    QTest::newRow("credit") << "store_credit"
                            << "Store credit";
    QTest::newRow("points") << "loyalty_points"
                            << "Loyalty points";
    QTest::newRow("gift card") << "gift_card"
                               << "Gift card";
    // A key without a label of its own comes back untouched, so a payment method unknown to the
    // till still shows by its name.
    QTest::newRow("unknown unchanged") << "Cheque"
                                       << "Cheque";
}

void TestTillScreens::paymentMethodLabels() {
    QFETCH(QString, key);
    QFETCH(QString, label);
    QCOMPARE(mw::paymentMethodLabel(key), label);
}

// Each row gives the shop, the keys pressed and the number that must reach the backend. The same
// marks change roles: "1,250.75" in a dot shop and "1.250,75" in a comma shop are both 1250.75.
void TestTillScreens::openTillWithTypedFloat_data() {
    QTest::addColumn<bool>("commaShop");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::newRow("dot shop") << false << "150.50" << 150.5;
    QTest::newRow("dot shop, grouped") << false << "1,250.75" << 1250.75;
    QTest::newRow("comma shop") << true << "150,50" << 150.5;
    QTest::newRow("comma shop, grouped") << true << "1.250,75" << 1250.75;
    // Here the dot usually groups thousands, but a single digit after it cannot be a group of
    // three, so "12.5" has to be read as twelve and a half and not as 125.
    QTest::newRow("comma shop, dot typed") << true << "12.5" << 12.5;
}

// Takes a typed float all the way: keys into the field, Return to open the till, then the amount
// as the app state holds it and as the backend reports it.
void TestTillScreens::openTillWithTypedFloat() {
    QFETCH(bool, commaShop);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    TillEnv env(commaShop);
    mw::OpenTillScreen page(env.state(), mw::MoneyFormat::current().symbol);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* edit = page.findChild<QLineEdit*>("openTillFloatEdit");
    // The field starts with a dot in the comma shop too, so the expected text is the same for
    // every row.
    QCOMPARE(edit->text(), QString("0.00"));
    // Focused with the pre-filled float selected: typing replaces it.
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), QString("0.00"));
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    // Return alone must open the till; the button is not pressed in this test. The reply comes
    // later, so the next line waits for the shift to turn from null into an object.
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(env.state().till().currentShift().is_object());
    QCOMPARE(number(env.state().till().currentShift()["opening_float"]), stored);
    // Asks the backend as well, since a float misread on the way there could still look right in
    // the app state.
    QCOMPARE(number(env.cashierCall("GET", "/shifts/current")["data"]["opening_float"]), stored);
    QVERIFY(page.state().error.isEmpty());
    QVERIFY(!page.state().busy);
}

// A refused open must leave the app state, the typed float and the page as they were, and a second
// try must be able to succeed from the same page.
void TestTillScreens::refusedOpenStaysOnPage() {
    TillEnv env;
    // Opened at another till in the meantime: this app state still has none.
    env.cashierCall("POST", "/shifts/open", Json{{"opening_float", 20}});
    // Counts the change signals of the till state. It is compared with 0 before the second try,
    // since that one does change the state.
    int notified = 0;
    QObject::connect(&env.state().till(), &mw::TillState::changed, [&notified] { ++notified; });
    mw::OpenTillScreen page(env.state(), mw::MoneyFormat::current().symbol);
    page.show();
    auto* button = page.findChild<QPushButton*>("openTillButton");
    QTest::mouseClick(button, Qt::LeftButton);
    // Must come straight after the click, before events are processed: the reply arrives through
    // the event loop and frees the button again.
    QVERIFY(!button->isEnabled());  // busy until the reply
    // The button is free again once the refusal has been handled, so the message can be read only
    // after this.
    QTRY_VERIFY(button->isEnabled());
    auto* error = page.findChild<QLabel*>("openTillError");
    QCOMPARE(error->text(), QString("You already have an open till."));
    QVERIFY(error->isVisible());
    QVERIFY(env.state().till().currentShift().is_null());
    QCOMPARE(notified, 0);
    QCOMPARE(page.findChild<QLineEdit*>("openTillFloatEdit")->text(), QString("0.00"));

    // The next try starts without the old message.
    env.cashierCall("POST", "/shifts/close", Json{{"counted_cash", 20}});
    QTest::mouseClick(button, Qt::LeftButton);
    // Checked before the reply to the second try can arrive, so it is the press itself that clears
    // the message; the check after the wait shows that success does not bring it back.
    QVERIFY(error->isHidden());
    QTRY_VERIFY(env.state().till().currentShift().is_object());
    QVERIFY(error->isHidden());
}

// Works on hand-made shifts without a backend: first the wording, then which buttons appear and
// what they call, then how the line shortens as the card narrows.
void TestTillScreens::statusLine() {
    // No TillEnv sets the format here, and an earlier slot may have left a comma shop's, so the
    // default is put in place before money() is called.
    mw::MoneyFormat::setCurrent(mw::MoneyFormat());
    const Json summary{{"sales_count", 3}, {"expected_cash", "120.5"}};
    // The shift's time is in UTC and the line shows local time. Converting the expected time the
    // same way keeps the test right in any zone: five hours ahead of UTC, 04:05 reads 09:05.
    const QString localTime =
        QDateTime(QDate(2025, 3, 14), QTime(4, 5), Qt::UTC).toLocalTime().toString("HH:mm");
    QCOMPARE(mw::TillStatusCard::statusText(
                 Json{{"opened_at", "2025-03-14T04:05:00.000000Z"}, {"summary", summary}}),
             "Till open since " + localTime + " · 3 sales · drawer should hold " + money(120.5));
    // A time that cannot be read, or is missing as in the next case, drops only the "since" part;
    // the sales and the drawer amount stay. The next case also covers the singular "1 sale".
    QCOMPARE(mw::TillStatusCard::statusText(Json{{"opened_at", "not a time"}, {"summary", summary}}),
             "Till open · 3 sales · drawer should hold " + money(120.5));
    QCOMPARE(mw::TillStatusCard::statusText(Json{{"summary", {{"sales_count", 1}, {"expected_cash", "0"}}}}),
             "Till open · 1 sale · drawer should hold " + money(0));

    QStringList pressed;
    mw::TillStatusActions actions;
    actions.onXReport = [&] { pressed << "x"; };
    actions.onCashInOut = [&] { pressed << "cash"; };
    actions.onCloseTill = [&] { pressed << "close"; };
    // An action left unset gets no button, so a card without the warranty and gift card actions
    // must not show those two. The null time must be accepted as well.
    mw::TillStatusCard bare(Json{{"opened_at", nullptr}, {"summary", summary}}, actions);
    QVERIFY(!bare.findChild<QPushButton*>("tillWarranty"));
    QVERIFY(!bare.findChild<QPushButton*>("tillGiftCards"));
    actions.onWarranty = [&] { pressed << "warranty"; };
    actions.onGiftCards = [&] { pressed << "gift"; };
    mw::TillStatusCard card(Json{{"opened_at", "2025-03-14T04:05:00.000000Z"}, {"summary", summary}},
                            actions);
    card.resize(220, 100);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QStringList order;
    // Each button is pressed as its text is noted, so the two lists compared below pair up by
    // position and show that every button calls its own action.
    for (auto* b : card.findChildren<QPushButton*>()) {
        order << b->text();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QCOMPARE(order, QStringList({"Warranty", "Gift cards", "X report", "Cash in/out", "Close till"}));
    QCOMPARE(pressed, QStringList({"warranty", "gift", "x", "cash", "close"}));
    // Too narrow for the buttons beside the text: they stand below it, whole, and the card
    // keeps the width it was given.
    QCOMPARE(card.width(), 220);
    QVERIFY(card.buttonsBelow());
    for (auto* b : card.findChildren<QPushButton*>())
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
    QCOMPARE(card.fullText(), mw::TillStatusCard::statusText(
                                  Json{{"opened_at", "2025-03-14T04:05:00.000000Z"}, {"summary", summary}}));
    // Too narrow for the whole line: the lesser parts go first, and the drawer's amount stays
    // whole down to a card as narrow as its widest button; only narrower still is it cut.
    auto* text = card.findChild<QLabel*>("tillStatusText");
    const QString amount = money(120.5);
    // The forms run from the full line down to the amount alone, which is why the first and the
    // last are checked by name.
    const QStringList forms = mw::TillStatusCard::statusForms(
        Json{{"opened_at", "2025-03-14T04:05:00.000000Z"}, {"summary", summary}});
    QCOMPARE(forms.size(), 4);
    QCOMPARE(forms.first(), card.fullText());
    QCOMPARE(forms.last(), amount);
    // A set of bits, not a count: bit i is set once form i has been shown. Showing form 2 adds 1
    // << 2 = 4, and all four forms together make 0b1111.
    int formsSeen = 0;
    // Runs from wide to narrow so that each form gets its turn. Changing the texts or the font may
    // call for other widths, or a form could be skipped and the mask below would miss its bit.
    for (const int width : {900, 600, 470, 400, 340, 300, 260, 220, card.minimumWidth()}) {
        card.resize(width, 100);
        mwtest::settleLayouts();
        const QString shown = text->text();
        // Has to come before the shift below: for an unknown text indexOf gives -1, and shifting
        // by a negative count is undefined.
        QVERIFY2(forms.contains(shown), qPrintable(QStringLiteral("%1 at %2").arg(shown).arg(width)));
        QVERIFY2(shown.contains(amount), qPrintable(QStringLiteral("%1 at %2").arg(shown).arg(width)));
        QVERIFY2(text->fontMetrics().horizontalAdvance(shown) <= text->width(), qPrintable(shown));
        formsSeen |= 1 << forms.indexOf(shown);
    }
    QCOMPARE(formsSeen, 0b1111);
    // The card's own minimum would stop it from shrinking to 60, so it is lifted first. Only then
    // is the amount itself too long and ends in an ellipsis, U+2026.
    card.setMinimumWidth(0);
    card.resize(60, 100);
    QTRY_VERIFY2(text->text().endsWith(QChar(0x2026)), qPrintable(text->text()));
}

// Records one movement in and one out through the dialog, then checks the report against sums made
// by hand.
void TestTillScreens::cashInAndOutMoveTheXReport() {
    TillEnv env;
    env.state().openTill(100);

    // Joined with "and" in both dialogs, so a miss in either one stays visible after the second.
    bool amountFocused = true;  // the amount field has the focus at once
    const auto move = [&](bool in, const QString& amount, const QString& reason) {
        auto act = mwtest::whenModal<mw::CashMovementDialog>([=, &amountFocused](mw::CashMovementDialog* d) {
            auto* edit = d->findChild<QLineEdit*>("cashAmountEdit");
            amountFocused = amountFocused && d->focusWidget() == edit;
            // Cash out is the choice the dialog opens with, so only cash in needs a click.
            if (in)
                QTest::mouseClick(d->findChild<QPushButton*>("cashInChoice"), Qt::LeftButton);
            QTest::keyClicks(edit, amount);
            QTest::keyClicks(d->findChild<QLineEdit*>("cashReasonEdit"), reason);
            // A second press while the first is being recorded records nothing more.
            QTest::mouseClick(d->findChild<QPushButton*>("cashMovementSave"), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton*>("cashMovementSave"), Qt::LeftButton);
            waitForTillCall(d, "cashMovementSave");
            if (d->isVisible())
                d->reject();
        });
        mw::showCashMovementDialog(nullptr, env.state(), mw::MoneyFormat::current().symbol);
        QVERIFY(act.ran() && act.failure().isEmpty());
    };
    move(true, "10", "float top-up");
    // The blanks around the reason are there on purpose: the report further down must show it
    // trimmed.
    move(false, typed("5.25"), "  supplier paid  ");
    QVERIFY(amountFocused);
    const Json shift = env.state().till().currentShift();
    // Two dialogs with two presses each must leave two movements; a second press that counted
    // would make more.
    QCOMPARE(shift["movements"].size(), std::size_t(2));

    const ReportView x = reportOf(shift, false);
    QCOMPARE(x.title, QString("Till so far (X report)"));
    // By hand: 100 + 10 - 5.25 = 104.75; no sales, so no payments.
    QCOMPARE(x.rows,
             QStringList({"Cashier = Cashier cashier", "Opening float = " + money(100),
                          "Sales (0) = " + money(0), "Returns (0) = " + money(0), "Net sales = " + money(0),
                          "Cash paid in = " + money(10), "Cash paid out = -" + money(5.25),
                          "Cash that should be in the drawer = " + money(104.75)}));
    // The latest movement comes first: the supplier's 5.25 was recorded after the top-up but is
    // listed above it.
    QCOMPARE(x.greyLines, QStringList({"No payments yet.", "-" + money(5.25) + " · supplier paid",
                                       "+" + money(10) + " · float top-up"}));
}

// Uses a made-up summary whose figures fit together: returns of 30 are 12 in cash and 18 off
// accounts, and net sales are 50 - 30 = 20. The drawer should hold 100 + 50 - 12 = 138, as the 18
// never leaves it.
void TestTillScreens::theReportSplitsReturnsIntoCashAndAccounts() {
    mw::MoneyFormat::setCurrent(mw::MoneyFormat());
    const Json summary{{"sales_count", 1},    {"sales_total", 50},           {"returns_count", 1},
                       {"returns_total", 30}, {"cash_refunds", 12},          {"account_refunds", 18},
                       {"net_sales", 20},     {"by_method", {{"cash", 50}}}, {"cash_in", 0},
                       {"cash_out", 0},       {"expected_cash", 138}};
    const ReportView x = reportOf(Json{{"opening_float", 100}, {"summary", summary}}, false);
    // Gives -1 when the row is missing. That is caught next, with all rows printed, before the
    // position is used to take four neighbouring rows.
    const int returns = x.rows.indexOf("Returns (1) = -" + money(30));
    QVERIFY2(returns >= 0, qPrintable(x.rows.join(" | ")));
    QCOMPARE(x.rows.mid(returns, 4),
             QStringList({"Returns (1) = -" + money(30), "Refunded in cash = -" + money(12),
                          "Taken off customers' accounts = -" + money(18), "Net sales = " + money(20)}));
    QCOMPARE(x.rows.last(), "Cash that should be in the drawer = " + money(138));
}

// Three attempts, each refused for another reason: no open till, an amount below the least
// allowed, and text that is no number. None may leave a trace in the app state or on the backend.
void TestTillScreens::refusedCashMovementStaysInDialog() {
    TillEnv env;
    QStringList errors;
    // Adds one entry to errors per attempt: the message shown, or a marker in angle brackets when
    // the outcome was something else. A wrong outcome then shows up by name in the comparison.
    const auto attempt = [&](const QString& amount, const QString& reason, bool closeAfter) {
        auto act = mwtest::whenModal<mw::CashMovementDialog>([=, &errors](mw::CashMovementDialog* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>("cashAmountEdit"), amount);
            QTest::keyClicks(d->findChild<QLineEdit*>("cashReasonEdit"), reason);
            auto* save = d->findChild<QPushButton*>("cashMovementSave");
            if (!save->isEnabled()) {
                // An amount that is no number is refused at its field: nothing is sent.
                errors << "<save off>";
                QTest::mouseClick(d->findChild<QPushButton*>("cashMovement_cancel"), Qt::LeftButton);
                return;
            }
            QTest::mouseClick(save, Qt::LeftButton);
            waitForTillCall(d, "cashMovementSave");
            auto* error = d->findChild<QLabel*>("cashMovementError");
            errors << (d->isVisible() ? (error->isVisible() ? error->text() : "<open, no error>")
                                      : "<closed>");
            if (closeAfter && d->isVisible())
                QTest::mouseClick(d->findChild<QPushButton*>("cashMovement_cancel"), Qt::LeftButton);
        });
        mw::showCashMovementDialog(nullptr, env.state(), mw::MoneyFormat::current().symbol);
        QVERIFY(act.ran() && act.failure().isEmpty());
    };
    attempt("20", "change for the float", true);  // no till yet
    env.state().openTill(50);
    const Json before = env.state().till().currentShift();
    attempt("", "change for the float", true);  // sent as 0
    attempt("abc", "ok", true);
    QCOMPARE(errors,
             QStringList({"Open the till first.", "The amount field must be at least 0.01.", "<save off>"}));
    // The shift taken before the attempts must be unchanged, and the backend is asked too, since a
    // movement recorded there would not have to show in the app state.
    QCOMPARE(env.state().till().currentShift(), before);
    QVERIFY(env.cashierCall("GET", "/shifts/current")["data"]["movements"].empty());
}

// Expected cash is 130 + 10 - 5 = 135, and the counts typed below are chosen around it. The
// callbacks mostly collect, and the checks follow once both dialogs are gone.
void TestTillScreens::closeShowsDifferenceThenZReport() {
    TillEnv env;
    env.state().openTill(130);
    env.state().recordCashMovement("in", 10, "top-up");
    env.state().recordCashMovement("out", 5, "window cleaner");
    QCOMPARE(number(env.state().till().currentShift()["summary"]["expected_cash"]), 135.0);

    // One snapshot of the close dialog for each text typed into the count.
    struct Seen {
        QString typed, line, colour;
        bool enabled = false;
        QRect confirmAt;  // Close till, in the dialog: it never moves as the line comes and goes
    };
    QList<Seen> seen;
    ReportView z;
    QObject context;
    // Filled inside the close dialog's callback but kept out here, because it is checked after
    // both dialogs have closed.
    std::optional<mwtest::ModalAction> report;
    auto act = mwtest::whenModal<mw::CloseTillDialog>([&](mw::CloseTillDialog* d) {
        auto* edit = d->findChild<QLineEdit*>("closeTillCountedEdit");
        auto* line = d->findChild<QLabel*>("closeTillDifference");
        auto* confirm = d->findChild<QPushButton*>("closeTillConfirm");
        const auto look = [&](const QString& text) {
            // Emptied first so that each text is typed from nothing; for the empty text this alone
            // is the case under test.
            edit->clear();
            QTest::keyClicks(edit, typed(text));
            // The line appearing or going only asks for a new layout. Without carrying that out
            // now, the button's place would be read from before the change and a jump would go
            // unseen.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            seen << Seen{text, line->isVisible() ? line->text() : "<none>",
                         line->isVisible() ? line->styleSheet() : QString(), confirm->isEnabled(),
                         QRect(confirm->mapTo(d, QPoint(0, 0)), confirm->size())};
        };
        // The count is rounded to two places before comparing: 135.004 and 134.996 both become
        // 135.00 and balance, while 135.005 becomes 135.01 and is over by 0.01. The empty text and
        // "x" are no amounts, so they show no line and keep the button off.
        for (const char* text : {"", "135", "135.004", "134.996", "135.005", "150", "132.5", "x"})
            look(text);
        // The last text is the one submitted, so it must be a valid count; it also shows that the
        // dialog recovers after "x".
        look("132.50");
        // The Z report follows the close at once.
        report = mwtest::whenModal<mw::TillReportDialog>([&](mw::TillReportDialog* r) {
            z = readReport(r);
            r->accept();
        });
        QTest::keyClicks(d->findChild<QLineEdit*>("closeTillNoteEdit"), "   ");
        // The action for the Z report has to be set up before this press, since the report opens
        // without any further step from the test.
        QTest::mouseClick(confirm, Qt::LeftButton);
    });
    QWidget screen;
    screen.show();
    mw::showCloseTillDialog(&screen, env.state(), mw::MoneyFormat::current().symbol);
    QVERIFY(act.ran() && act.failure().isEmpty());
    // The optional stays empty if the first callback stopped before filling it, so it is tested
    // before it is used.
    QVERIFY(report && report->ran() && report->failure().isEmpty());

    const QString green = QString("color: %1;").arg(mw::toneColor(mw::Tone::success).name());
    const QString red = QString("color: %1;").arg(mw::toneColor(mw::Tone::danger).name());
    // Eight texts in the loop and one after it. The table below pairs with them by position, so a
    // new text needs its row at the same place.
    QCOMPARE(seen.size(), 9);
    const QList<std::tuple<QString, QString, bool>> expected{
        {"<none>", "", false},
        {"Balanced with the till records.", green, true},
        {"Balanced with the till records.", green, true},
        {"Balanced with the till records.", green, true},
        {"Over by " + money(0.01) + " against the records.", red, true},
        {"Over by " + money(15) + " against the records.", red, true},
        {"Short by " + money(2.5) + " against the records.", red, true},
        {"<none>", "", false},
        {"Short by " + money(2.5) + " against the records.", red, true}};
    for (int i = 0; i < seen.size(); ++i) {
        QCOMPARE(seen[i].line, std::get<0>(expected[i]));
        QCOMPARE(seen[i].colour, std::get<1>(expected[i]));
        QCOMPARE(seen[i].enabled, std::get<2>(expected[i]));
        // Measured against the first snapshot, taken with an empty count and no line, so any shift
        // caused by the line is caught.
        QVERIFY2(seen[i].confirmAt == seen[0].confirmAt,
                 qPrintable(QStringLiteral("Close till moved from %1,%2 to %3,%4 after \"%5\"")
                                .arg(seen[0].confirmAt.x())
                                .arg(seen[0].confirmAt.y())
                                .arg(seen[i].confirmAt.x())
                                .arg(seen[i].confirmAt.y())
                                .arg(seen[i].typed)));
    }

    QVERIFY(env.state().till().currentShift().is_null());
    QCOMPARE(z.title, QString("Till closed (Z report)"));
    QVERIFY(z.rows.contains("Cash that should be in the drawer = " + money(135)));
    // 132.5 counted against 135 expected. The report puts the direction into words and shows 2.5
    // without a sign, while the stored variance below is -2.5.
    QCOMPARE(z.rows.mid(z.rows.size() - 2),
             QStringList({"Cash counted = " + money(132.5), "Short by = " + money(2.5)}));
    QCOMPARE(z.balanceColour, red);
    QCOMPARE(z.greyLines.first(), QString("No payments yet."));
    // A note of blanks is not kept.
    const Json stored =
        env.env.db().selectOne("SELECT counted_cash, variance, close_note FROM shifts", Json::array());
    QCOMPARE(number(stored["variance"]), -2.5);
    QVERIFY(stored["close_note"].is_null());
}

void TestTillScreens::closeKeepsTheTextAsTyped_data() {
    QTest::addColumn<bool>("commaShop");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<double>("stored");
    // In a dot shop the comma groups thousands, but one digit after it is no group of three, so
    // "114,2" counts as 114.2 and not 1142. The text in the field must still keep its comma.
    QTest::newRow("dot shop, comma typed") << false << "114,2" << 114.2;
    QTest::newRow("comma shop") << true << "114,2" << 114.2;
}

// The line under the count appears as it is typed; the fields below it keep their height, so
// what they show is what was typed, down to the tail of a comma.
void TestTillScreens::closeKeepsTheTextAsTyped() {
    // The rows fix their shop themselves, so the comma run would only repeat the same cases.
    if (mwtest::commaShopRun())
        QSKIP("each row picks its own shop");
    QFETCH(bool, commaShop);
    QFETCH(QString, counted);
    QFETCH(double, stored);
    TillEnv env(commaShop);
    env.state().openTill(100);
    // Holds both marks, to show that a note is kept as plain text and not rewritten like an
    // amount.
    const QString note = "a,b.c";
    QStringList seen;
    auto act = mwtest::whenModal<mw::CloseTillDialog>([&](mw::CloseTillDialog* d) {
        auto* edit = d->findChild<mw::MoneyLineEdit*>("closeTillCountedEdit");
        auto* noteEdit = d->findChild<QLineEdit*>("closeTillNoteEdit");
        QTest::keyClicks(edit, counted);
        QTest::keyClicks(noteEdit, note);
        QCoreApplication::processEvents();
        QVERIFY(d->findChild<QLabel*>("closeTillDifference")->isVisible());
        // The third entry is the reason some text is cut off. It is compared with an empty string
        // below, so a clipped field fails with its explanation.
        seen << edit->text() << noteEdit->text() << mwtest::whyTextClipped(d);
        QCOMPARE(edit->amount(), std::optional<double>(stored));
        // Set up before the press below, or nothing would dismiss the Z report that follows the
        // close.
        mwtest::rejectNextModal();  // the Z report
        QTest::mouseClick(d->findChild<QPushButton*>("closeTillConfirm"), Qt::LeftButton);
    });
    QWidget screen;
    screen.show();
    mw::showCloseTillDialog(&screen, env.state(), mw::MoneyFormat::current().symbol);
    QVERIFY(act.ran() && act.failure().isEmpty());
    QCOMPARE(seen, QStringList({counted, note, QString()}));
    const Json row = env.env.db().selectOne("SELECT counted_cash, close_note FROM shifts", Json::array());
    QCOMPARE(number(row["counted_cash"]), stored);
    QCOMPARE(QString::fromStdString(row["close_note"].get<std::string>()), note);
}

// Covers a close with no till, where no action is waiting and a dialog would have nobody to
// dismiss it, then a refusal by the backend, and last a balanced close.
void TestTillScreens::refusedCloseStaysInDialog() {
    TillEnv env;
    // No till: nothing opens.
    mw::showCloseTillDialog(nullptr, env.state(), mw::MoneyFormat::current().symbol);

    env.state().openTill(40);
    const Json before = env.state().till().currentShift();
    // Closed at another till meanwhile.
    env.cashierCall("POST", "/shifts/close", Json{{"counted_cash", 40}});
    QString error;
    bool stayedOpen = false;
    auto act = mwtest::whenModal<mw::CloseTillDialog>([&](mw::CloseTillDialog* d) {
        QTest::keyClicks(d->findChild<QLineEdit*>("closeTillCountedEdit"), "40");
        QTest::mouseClick(d->findChild<QPushButton*>("closeTillConfirm"), Qt::LeftButton);
        // The message and the dialog's state mean something only after the reply; reading them
        // right after the press would miss the refusal.
        waitForTillCall(d, "closeTillConfirm");
        stayedOpen = d->isVisible();
        error = d->findChild<QLabel*>("closeTillError")->text();
        d->reject();
    });
    mw::showCloseTillDialog(nullptr, env.state(), mw::MoneyFormat::current().symbol);
    QVERIFY(act.ran() && act.failure().isEmpty());
    QVERIFY(stayedOpen);
    QCOMPARE(error, QString("There is no open till to close."));
    // The refusal does not clear the shift, although the backend has already closed it. That is
    // why it is set to null by hand before the next till is opened.
    QCOMPARE(env.state().till().currentShift(), before);

    // The balanced Z report of a till closed with the count it expected.
    env.state().till().setCurrentShift(nullptr);
    env.state().openTill(25);
    // Closing returns the closed shift, which is what the Z report is drawn from. 25 counted
    // against a float of 25 with no movements leaves a difference of 0.
    const Json closed = env.state().closeTill(25, "");
    const ReportView z = reportOf(closed, true);
    QCOMPARE(z.rows.last(), "Balanced = " + money(0));
    QCOMPARE(z.balanceColour, QString("color: %1;").arg(mw::toneColor(mw::Tone::success).name()));
}

// The words of a close that is over or short, in the close dialog and on the Z report, stand at
// least 4.5 : 1 against the dark dialog: the deep red of the light theme all but vanishes there.
void TestTillScreens::differenceReadsInTheDarkTheme() {
    if (mwtest::commaShopRun())
        QSKIP("colours, not numbers");
    TillEnv env;
    env.state().openTill(100);
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Dark, "en");
    // Takes the picture from the whole window, cut to the label's place, so that the dialog's
    // background is painted behind the words. A pixel near the upper right corner serves as the
    // background colour.
    const auto contrastOf = [](QLabel* label) {
        QWidget* dialog = label->window();
        const QImage image = dialog->grab(QRect(label->mapTo(dialog, QPoint(0, 0)), label->size())).toImage();
        // The dialog shows through past the end of the short text.
        return mwtest::strongestContrast(image, image.rect(), image.pixelColor(image.width() - 2, 1));
    };
    // Both start at 0, below any passing contrast, so a measurement that never took place fails
    // the checks at the end.
    double inDialog = 0, onReport = 0;
    std::optional<mwtest::ModalAction> report;
    auto act = mwtest::whenModal<mw::CloseTillDialog>([&](mw::CloseTillDialog* d) {
        // 90 counted against a float of 100 is short by 10, which gives the danger tone in the
        // dialog and on the report.
        QTest::keyClicks(d->findChild<QLineEdit*>("closeTillCountedEdit"), typed("90"));
        auto* line = d->findChild<QLabel*>("closeTillDifference");
        mwtest::settleLayouts();
        inDialog = contrastOf(line);
        report = mwtest::whenModal<mw::TillReportDialog>([&](mw::TillReportDialog* r) {
            mwtest::settleLayouts();
            // The balance is the last row of the report, so its value is the last label of that
            // name.
            onReport = contrastOf(r->findChildren<QLabel*>("rowValue").last());
            r->accept();
        });
        QTest::mouseClick(d->findChild<QPushButton*>("closeTillConfirm"), Qt::LeftButton);
    });
    QWidget screen;
    screen.show();
    mw::showCloseTillDialog(&screen, env.state(), mw::MoneyFormat::current().symbol);
    // Put back before the first check: a failing QVERIFY leaves the slot at once, and the dark
    // theme would stay on for whatever runs next.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "en");
    QVERIFY(act.ran() && act.failure().isEmpty());
    QVERIFY(report && report->ran() && report->failure().isEmpty());
    QVERIFY2(inDialog >= 4.5, qPrintable(QStringLiteral("close dialog: %1 : 1").arg(inDialog)));
    QVERIFY2(onReport >= 4.5, qPrintable(QStringLiteral("Z report: %1 : 1").arg(onReport)));
}

MIRROWEN_QTEST_MAIN(TestTillScreens)
#include "tst_TillScreens.moc"
