// The receive dialog against the real backend: an order received in part with a batch and an
// expiry date, then in full, with stock and the expiry figures following; what a receipt sends
// for what was typed; refusals kept in the dialog; the expiry picker's days; no batch fields
// in a shop that does not track batches.
#include "screens/backoffice/purchasing/PurchasingTestSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/records/RecordJson.h"
#include "app/widgets/forms/DatePicker.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreenState.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using mw::Json;

namespace {

// Read from the current money format on each call, so quantities built with it can be typed and
// compared in a point shop ("4.5") and a comma shop ("4,5") alike.
QString receiveMark() {
    return mw::MoneyFormat::current().decimalSeparator;
}

// The dialog's controls are told apart by the order line's id, not by its position. The index is
// the place in the order as addOrder returned it and must exist there.
std::string receiveLineKey(const Json& order, int index) {
    return std::to_string(order["lines"][index]["id"].get<std::int64_t>());
}

template <class T>
T* receiveControl(QWidget* dialog, const char* stem, const Json& order, int index) {
    return dialog->findChild<T*>(QString::fromLatin1(stem) +
                                 QString::fromStdString(receiveLineKey(order, index)));
}

// Only the id is taken from `order`: that JSON is a snapshot from when the order was made, so its
// own status says nothing about receipts since.
QString receiveStatusOf(mwtest::ScreenTestEnv& env, const Json& order) {
    return QString::fromStdString(
        mwtest::orderById(env, order["id"].get<std::int64_t>())["status"].get<std::string>());
}

// The batches the expiry report lists within `days`, as "product batch expiry quantity".
QStringList receivedBatches(mwtest::ScreenTestEnv& env, int days) {
    QStringList out;
    // Held in a named value so that the rows outlive the call's reply while the loop below walks
    // them.
    const Json rows = env.call("GET", "/reports/expiry?days=" + std::to_string(days))["data"];
    for (const Json& row : rows)
        out << QString::fromStdString(
            row["product"].get<std::string>() + " " + mw::RecordJson::looseText(row, "batch_number") + " " +
            row["expiry_date"].get<std::string>() + " " + mw::RecordJson::looseText(row, "quantity"));
    return out;
}

// One opening of the date picker: the range it was given and the day it started on.
struct ExpiryPickerCall {
    QDate first, last, initial;
};

}  // namespace

class ReceiveDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this after each test function and each data row. The answers are shared by the
    // whole process, and those set in receivedInPartThenInFull refer to that function's locals, so
    // they must be gone once it returns.
    void cleanup() { mw::DatePicker::setAnswers({}, {}); }
    void receiptLines_data();
    void receiptLines();
    void receivedInPartThenInFull();
    void refusalsStayInTheDialog();
    void noBatchFieldsWithoutTheFeature();
};

void ReceiveDialogTest::receiptLines_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("batch");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QString>("sent");  // the entry as JSON, empty when none is sent
    // The quantity is typed as a whole number but goes out as a double, hence 2.0 and not 2.
    QTest::newRow("quantity only") << "2"
                                   << "" << false << R"({"line_id":5,"quantity":2.0})";
    // A comma is read as the decimal mark here: "1,5" becomes 1.5, not 15.
    QTest::newRow("decimal comma") << "1,5"
                                   << "" << false << R"({"line_id":5,"quantity":1.5})";
    // The outer blanks go and the inner one stays. The expiry date is the fixed day that
    // receiptLines puts in when `dated` is set.
    QTest::newRow("batch trimmed, dated")
        << "3"
        << "  LOT 9 " << true
        << R"({"line_id":5,"quantity":3.0,"batch_number":"LOT 9","expiry_date":"2027-03-05"})";
    // A batch that trims to nothing leaves its key out instead of sending an empty string.
    QTest::newRow("batch of blanks") << "3"
                                     << "   " << false << R"({"line_id":5,"quantity":3.0})";
    // The quantity alone decides whether a line is sent: a batch and a date without one are
    // dropped.
    QTest::newRow("empty") << ""
                           << "LOT" << true << "";
    QTest::newRow("zero") << "0"
                          << "" << false << "";
    QTest::newRow("negative") << "-2"
                              << "" << false << "";
    QTest::newRow("not a number") << "lots"
                                  << "" << false << "";
    // Above zero as typed, yet treated as zero because rounding leaves nothing to receive.
    QTest::newRow("rounds to nothing") << "0.0004"
                                       << "" << false << "";
    // Four hundred nines are about 1e400, while a double ends near 1.8e308, so there is no finite
    // quantity to send.
    QTest::newRow("past a double") << QString(400, QChar('9')) << "" << false << "";
}

// Checks the step from typed text to request lines by calling receiveLines directly, with no
// dialog open.
void ReceiveDialogTest::receiptLines() {
    QFETCH(QString, quantity);
    QFETCH(QString, batch);
    QFETCH(bool, dated);
    QFETCH(QString, sent);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::PurchaseOrderRow order;
    order.id = 1;
    order.lines.push_back(mw::PurchaseOrderLineRow{5, "Flour", 10, 0});
    order.lines.push_back(mw::PurchaseOrderLineRow{6, "Salt", 10, 0});
    std::map<std::int64_t, mw::ReceiveLineInput> inputs;
    inputs[5] =
        mw::ReceiveLineInput{quantity, batch, dated ? std::optional<QDate>(QDate(2027, 3, 5)) : std::nullopt};
    inputs[6] = mw::ReceiveLineInput{};
    const Json lines = mw::PurchaseOrdersScreenState::receiveLines(order, inputs);
    // Compared as text, so the order of the keys and the way numbers are written count as well as
    // the values.
    QCOMPARE(QString::fromStdString(lines.dump()), sent.isEmpty() ? QString("[]") : "[" + sent + "]");
}

// Bread Loaf stock starts at 40: the first receipt of 4.5 makes 44.5 and the second of 5.5 makes
// 50. The order is therefore filled exactly, 4.5 + 5.5 = 10, and its status moves from
// partially_received to received.
void ReceiveDialogTest::receivedInPartThenInFull() {
    mwtest::ScreenTestEnv env({.modules = {"batches_expiry"}});
    const std::int64_t farm = mwtest::addSupplier(env, "Fresh Farms");
    const Json order =
        mwtest::addOrder(env, farm, {{"Bread Loaf", 10, 0.8}, {"Croissant", 6, 0.5}, {"Cheddar 200g", 4, 2}});
    // The cheese came in earlier: its line has nothing outstanding.
    env.call("POST", "/purchase-orders/" + std::to_string(order["id"].get<int>()) + "/receive",
             Json{{"lines", Json::array({Json{{"line_id", order["lines"][2]["id"]}, {"quantity", 4}}})}});
    env.signInAs("owner");
    const QDate today = QDate::currentDate();
    std::vector<ExpiryPickerCall> picks;
    mw::DatePicker::setAnswers(
        [&](QDate first, QDate last, QDate initial) -> std::optional<QDate> {
            // Recorded before the answer is chosen, so the size is 1 during the first opening,
            // which picks a day 120 days ahead. Later openings return no date, as a cancelled
            // picker does.
            picks.push_back({first, last, initial});
            return picks.size() == 1 ? std::optional<QDate>(today.addDays(120)) : std::nullopt;
        },
        {});

    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));

    QStringList names;
    bool cheeseShown = true;
    QString dateBefore, dateAfter, dateKept;
    // Set up before the click that opens the dialog, so the steps are waiting when it appears.
    // Results are carried out in locals and compared after the dialog is done.
    auto part = mwtest::whenModal<QDialog>([&](QDialog* d) {
        for (int i = 0; i < 2; ++i)
            names << receiveControl<QLabel>(d, "receiveName_", order, i)->text();
        // Starts out true and turns false only if the lookup finds no row for the cheese.
        cheeseShown = receiveControl<QWidget>(d, "receiveLine_", order, 2) != nullptr;
        QTest::keyClicks(receiveControl<QLineEdit>(d, "receiveQty_", order, 0), "4" + receiveMark() + "5");
        // Typed with blanks around it; the expiry report further down must list plain "B-17".
        QTest::keyClicks(receiveControl<QLineEdit>(d, "receiveBatch_", order, 0), "  B-17 ");
        auto* date = receiveControl<QPushButton>(d, "receiveExpiry_", order, 0);
        dateBefore = date->text();
        QTest::mouseClick(date, Qt::LeftButton);
        dateAfter = date->text();
        QTest::mouseClick(date, Qt::LeftButton);  // opens on the picked day; cancelled
        dateKept = date->text();
        auto* receive = mwtest::child<QPushButton>(d, "receive_ok");
        // A double click and one more click stand for an impatient user; together they may send
        // only one receipt.
        QTest::mouseDClick(receive, Qt::LeftButton);
        QTest::mouseClick(receive, Qt::LeftButton);
    });
    QVERIFY(mwtest::clickReceive(screen, 0));
    QTRY_VERIFY(part.ran());
    QVERIFY2(part.failure().isEmpty(), qPrintable(part.failure()));
    QCOMPARE(names, (QStringList{"Bread Loaf (10 outstanding)", "Croissant (6 outstanding)"}));
    QVERIFY(!cheeseShown);
    QCOMPARE(dateBefore, QString("Expiry date"));
    QCOMPARE(dateAfter, today.addDays(120).toString("yyyy-MM-dd"));
    QCOMPARE(dateKept, dateAfter);
    QCOMPARE(picks.size(), std::size_t(2));
    // The picker reaches from 365 days back to 3650 ahead. It starts 90 days ahead while no date
    // is set, and on the chosen day once there is one.
    QCOMPARE(picks[0].first, today.addDays(-365));
    QCOMPARE(picks[0].last, today.addDays(3650));
    QCOMPARE(picks[0].initial, today.addDays(90));
    QCOMPARE(picks[1].initial, today.addDays(120));

    const QString path = "/purchase-orders/" + QString::number(order["id"].get<int>()) + "/receive";
    // The cheese receipt went to this same path through env.call and is not in this count, which
    // covers what the screen sent.
    QTRY_COMPARE(env.calls().count("POST", path.toStdString()), 1);
    // The wait above ends at the first request. This pause gives a second one time to show up
    // before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(env.calls().count("POST", path.toStdString()), 1);
    QCOMPARE(receiveStatusOf(env, order), QString("partially_received"));
    QCOMPARE(mwtest::onHandOf(env, "Bread Loaf"), 44.5);
    // The batch expires in 120 days, so a 200 day report lists it and a 100 day report does not.
    QCOMPARE(receivedBatches(env, 200),
             QStringList{"Bread Loaf B-17 " + today.addDays(120).toString("yyyy-MM-dd") + " 4.5"});
    QVERIFY(receivedBatches(env, 100).isEmpty());

    // The page loaded again; the rest comes in.
    QTRY_VERIFY(screen.state().orders.size() == 1 && screen.state().orders[0].status == "partially_received");
    QVERIFY(mwtest::pageSettled(screen));
    QString remaining;
    auto rest = mwtest::whenModal<QDialog>([&](QDialog* d) {
        remaining = receiveControl<QLabel>(d, "receiveName_", order, 0)->text();
        // Typing adds to what the field holds: if it came filled with the outstanding 6, the "6"
        // typed below would make 66.
        if (!receiveControl<QLineEdit>(d, "receiveQty_", order, 1)->text().isEmpty())
            throw std::runtime_error("a second receipt starts with typed text");
        QTest::keyClicks(receiveControl<QLineEdit>(d, "receiveQty_", order, 0), "5" + receiveMark() + "5");
        QTest::keyClicks(receiveControl<QLineEdit>(d, "receiveQty_", order, 1), "6");
        mwtest::click(d, "receive_ok");
    });
    QVERIFY(mwtest::clickReceive(screen, 0));
    QTRY_VERIFY(rest.ran());
    QVERIFY2(rest.failure().isEmpty(), qPrintable(rest.failure()));
    // In the shop's own decimal mark ("5,5" in a comma shop).
    QCOMPARE(remaining, "Bread Loaf (5" + receiveMark() + "5 outstanding)");
    QTRY_COMPARE(receiveStatusOf(env, order), QString("received"));
    QCOMPARE(mwtest::onHandOf(env, "Bread Loaf"), 50.0);
    // None came in with the first receipt, so all 6 arrive here, on top of 3 in stock.
    QCOMPARE(mwtest::onHandOf(env, "Croissant"), 9.0);
    QTRY_VERIFY(screen.state().orders.size() == 1 && screen.state().orders[0].status == "received");
    QVERIFY(mwtest::pageSettled(screen));
    // An empty rectangle means the row has no Receive button, as nothing is left to receive.
    QVERIFY(screen.receiveButtonRect(0).isEmpty());
}

// Covers an empty receipt, which closes the dialog without a request, and two refused ones, which
// leave it open with the typed text. None of them may change the order or the stock.
void ReceiveDialogTest::refusalsStayInTheDialog() {
    mwtest::ScreenTestEnv env({.modules = {"batches_expiry"}});
    const Json order =
        mwtest::addOrder(env, mwtest::addSupplier(env, "Fresh Farms"), {{"Bread Loaf", 10, 0.8}});
    env.signInAs("owner");
    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));
    const std::string path = "/purchase-orders/" + std::to_string(order["id"].get<int>()) + "/receive";

    // Nothing typed: the dialog closes, nothing is sent, nothing is said.
    bool closed = false;
    auto empty = mwtest::whenModal<QDialog>([&](QDialog* d) {
        mwtest::click(d, "receive_ok");
        // Waiting for the dialog to go before counting requests makes the zero below mean that the
        // click was handled and sent nothing.
        closed = QTest::qWaitFor([d] { return !d->isVisible(); }, 2000);
    });
    QVERIFY(mwtest::clickReceive(screen, 0));
    QTRY_VERIFY(empty.ran());
    QVERIFY(closed);
    QCOMPARE(env.calls().count("POST", path), 0);
    QVERIFY(mwtest::snackText(&screen).isEmpty());

    QStringList messages;
    QString kept;
    bool open = false;
    auto refused = mwtest::whenModal<QDialog>([&](QDialog* d) {
        auto* quantity = receiveControl<QLineEdit>(d, "receiveQty_", order, 0);
        auto* batch = receiveControl<QLineEdit>(d, "receiveBatch_", order, 0);
        auto* receive = mwtest::child<QPushButton>(d, "receive_ok");
        auto* error = mwtest::child<QLabel>(d, "receiveError");
        // One press of Receive and its answer. The message is hidden after it is read, because the
        // wait looks for a visible one and would otherwise accept the first refusal as the answer
        // to the second press.
        const auto attempt = [&] {
            QTest::mouseClick(receive, Qt::LeftButton);
            (void)QTest::qWaitFor([&] { return receive->isEnabled() && error->isVisible(); }, 5000);
            messages << error->text();
            error->hide();
        };
        // One more than the 10 ordered.
        QTest::keyClicks(quantity, "11");
        attempt();
        // Without this the next key would follow the old text and give "112".
        quantity->clear();
        QTest::keyClicks(quantity, "2");
        // The field takes all 101 characters, as `kept` confirms, so the length is refused on
        // Receive and not cut while typing.
        batch->setText(QString(101, QChar('B')));
        attempt();
        kept = quantity->text() + "|" + QString::number(batch->text().size());
        open = d->isVisible();
        // Both attempts leave the dialog open, so the steps have to close it themselves.
        d->reject();
    });
    QVERIFY(mwtest::clickReceive(screen, 0));
    QTRY_VERIFY(refused.ran());
    QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
    QVERIFY(open);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0], "Receive failed: Cannot receive more than the 10 units still outstanding on line " +
                              QString::fromStdString(receiveLineKey(order, 0)) + ".");
    QVERIFY2(messages[1].startsWith("Receive failed: ") && messages[1].contains("100"),
             qPrintable(messages[1]));
    QCOMPARE(kept, QString("2|101"));
    QCOMPARE(receiveStatusOf(env, order), QString("ordered"));
    QCOMPARE(mwtest::onHandOf(env, "Bread Loaf"), 40.0);
}

void ReceiveDialogTest::noBatchFieldsWithoutTheFeature() {
    mwtest::ScreenTestEnv env;
    // Emptied outright, so the test does not depend on which modules a new environment starts
    // with.
    env.setModules({});
    const Json order =
        mwtest::addOrder(env, mwtest::addSupplier(env, "Fresh Farms"), {{"Bread Loaf", 10, 0.8}});
    env.signInAs("owner");
    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));
    // Both start as true, so the checks fail if the steps did not get as far as looking for the
    // fields.
    bool batch = true, expiry = true;
    auto receive = mwtest::whenModal<QDialog>([&](QDialog* d) {
        batch = receiveControl<QLineEdit>(d, "receiveBatch_", order, 0) != nullptr;
        expiry = receiveControl<QPushButton>(d, "receiveExpiry_", order, 0) != nullptr;
        QTest::keyClicks(receiveControl<QLineEdit>(d, "receiveQty_", order, 0), "3");
        mwtest::click(d, "receive_ok");
    });
    QVERIFY(mwtest::clickReceive(screen, 0));
    QTRY_VERIFY(receive.ran());
    QVERIFY(!batch);
    QVERIFY(!expiry);
    // Receiving still works without the batch fields: 40 + 3 = 43.
    QTRY_COMPARE(mwtest::onHandOf(env, "Bread Loaf"), 43.0);
    // Looks as far ahead as the picker allows, so a batch stored with any date in that range would
    // be listed.
    QCOMPARE(receivedBatches(env, 3650), QStringList());
}

// The moc include after this is needed because a class with Q_OBJECT is declared in a source file.
MIRROWEN_QTEST_MAIN(ReceiveDialogTest)
#include "tst_ReceiveDialog.moc"
