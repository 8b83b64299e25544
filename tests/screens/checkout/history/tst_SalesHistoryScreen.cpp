// The sales history page through its widgets against the real backend: the list with local
// dates and customers, the receipt, returns with and without a manager's PIN and what they do
// to the till, refusals, and reading the list's records.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/theme/ActiveTheme.h"
#include "app/widgets/lists/SectionTabs.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/TextRuns.h"
#include "i18n/Translation.h"
#include "screens/checkout/history/ReturnDialog.h"
#include "screens/checkout/history/SaleCard.h"
#include "screens/checkout/history/SalesHistoryScreen.h"
#include "screens/checkout/sell/RefreshShift.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <stdexcept>

using mw::Json;
using mw::SalesHistoryScreen;
using mw::SalesHistoryScreenState;

namespace {

// Waits up to five seconds for Done. A load that ends as Failed runs the wait out and gives false.
// The state is read as it stands, so straight after a reload is triggered an earlier Done can
// still answer true; tests of a reload count the GET /sales calls as well.
bool loaded(const SalesHistoryScreen& screen) {
    return QTest::qWaitFor([&screen] { return screen.state().load == SalesHistoryScreenState::Load::Done; },
                           5000);
}

// A sale by the signed-in user on their till (opened with the float when none is open).
Json sell(mwtest::ScreenTestEnv& env, const Json& lines, const char* method, double amount,
          std::optional<std::int64_t> customer = std::nullopt, double openingFloat = 20) {
    // An open shift is reused, so two sales in one test land on the same till and openingFloat
    // matters to the first of them alone.
    if (env.state().till().currentShift().is_null())
        env.state().openTill(openingFloat);
    // One payment carries the whole amount, and the caller works it out from the shop's prices:
    // two Bread Loaf at 2.50 are paid with 5. A sale with split payment has to be posted by hand.
    Json body{{"lines", lines}, {"payments", Json::array({Json{{"method", method}, {"amount", amount}}})}};
    if (customer)
        body["customer_id"] = *customer;
    return env.call("POST", "/sales", body, env.state().api().token().value_or(""))["data"];
}

// The product is named as in the test shop and looked up there, so tests don't depend on the ids
// the database hands out.
Json line(mwtest::ScreenTestEnv& env, const char* product, double quantity) {
    return Json{{"product_variant_id", env.shop().variants.at(product)}, {"quantity", quantity}};
}

// Finds the cards built so far, in the order they were made, which makes index 0 the newest sale.
// The list is a snapshot: call it again after a reload or a scroll instead of keeping the
// pointers.
QList<mw::SaleCard*> cards(SalesHistoryScreen& screen) {
    return screen.findChildren<mw::SaleCard*>("saleCard");
}

// A missing label gives an empty text, so a comparison with the expected wording fails with a
// readable message instead of crashing on a null pointer.
QString historyLabelText(QWidget* root, const char* name) {
    auto* label = mwtest::child<QLabel>(root, name);
    return label ? label->text() : QString();
}

// The typed form of a quantity in this run's shop: "1,5" in the comma shop.
QString typed(const char* pointText) {
    // The separator is read at the moment of the call, so the environment that sets the shop's
    // format must exist first. Just the decimal mark is exchanged; the input must carry no
    // thousands grouping.
    return QString::fromLatin1(pointText).replace(QLatin1Char('.'),
                                                  mw::MoneyFormat::current().decimalSeparator);
}

// The till's figures as the app state holds them now.
double expectedCash(mwtest::ScreenTestEnv& env) {
    // This is the app's copy, not a fresh read from the backend. sell() posts past the app's
    // screens, so a test calls refreshShift() after it before comparing this figure.
    return mw::toDouble(env.state().till().currentShift().at("summary").at("expected_cash"));
}

// Starts a return from the card of the sale: fills the dialog's quantities (by sale line id)
// and reason and presses "Process Return"; the PINs answer the manager prompts that follow, in
// turn (a null PIN cancels). Answers what went wrong inside the dialogs.
QString returnFrom(SalesHistoryScreen& screen, std::int64_t saleId,
                   std::map<std::int64_t, QString> quantities, const QString& reason,
                   std::vector<QString> pins = {}, QStringList* prompts = nullptr) {
    // These are shared because the prompt callbacks run later from the event loop and hold their
    // own references. pending is the queue of PINs still to be given, and its becoming empty is
    // also the sign that the last expected prompt was reached.
    auto pending = std::make_shared<std::vector<QString>>(std::move(pins));
    // Keeps each armed watch alive until the function ends, so that its failure text can be
    // collected there.
    auto holders = std::make_shared<std::vector<mwtest::ModalAction>>();
    auto failures = std::make_shared<QStringList>();
    auto nextPrompt = std::make_shared<std::function<void()>>();
    // The prompt function holds itself (each prompt arms the next): let go of it on the way out.
    struct Release {
        // The stored function captures the pointer that owns it, a cycle that would never free
        // itself. Emptying the function on each way out, early returns included, breaks it.
        std::shared_ptr<std::function<void()>> prompt;
        ~Release() { *prompt = nullptr; }
    } release{nextPrompt};
    *nextPrompt = [pending, holders, prompts, nextPrompt, failures] {
        // With no PIN left, no further watch is armed. A user who may return without approval
        // passes no PINs and so gets no watch at all.
        if (pending->empty())
            return;
        holders->push_back(mwtest::whenModal<QDialog>([pending, prompts, nextPrompt](QDialog* d) {
            // A different dialog coming up here, such as an error box, is reported by its object
            // name rather than being filled in as if it were the prompt.
            if (d->objectName() != "managerApprovalDialog")
                throw std::runtime_error("expected the manager's PIN prompt, got " +
                                         d->objectName().toStdString());
            if (prompts)
                *prompts << historyLabelText(d, "approvalMessage");
            // The PIN leaves the queue before any button is pressed, because the next watch looks
            // at what remains. With "0000" and the manager's PIN, the first prompt takes "0000"
            // and arms a second watch; the second takes the last PIN and arms none.
            const QString pin = pending->front();
            pending->erase(pending->begin());
            // Null and empty differ here: QString() cancels, while an empty but non-null text
            // would be entered as a PIN. No further watch is armed after a cancel, so a null PIN
            // belongs at the end of the list; PINs behind it would stay queued and end the wait
            // below as a failure.
            if (pin.isNull()) {
                QTest::mouseClick(mwtest::child<QPushButton>(d, "approval_cancel"), Qt::LeftButton);
                return;
            }
            (*nextPrompt)();
            // By now the watch for a following prompt is armed. Pressing OK may bring that prompt
            // up, so arming it after the click could come too late.
            auto* field = mwtest::child<QLineEdit>(d, "approval_pin");
            field->setText(pin);
            QTest::mouseClick(mwtest::child<QPushButton>(d, "approval_ok"), Qt::LeftButton);
        }));
    };
    // Capturing by reference works because the dialog runs inside the click on the card's button,
    // while this function's variables still exist.
    auto dialog = mwtest::whenModal<mw::ReturnDialog>([&](mw::ReturnDialog* d) {
        for (const auto& [id, text] : quantities) {
            // The fields are named by sale line id, not by row, so a test can fill one line of
            // several and leave the others untouched.
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("returnQty_%1").arg(id));
            if (!edit)
                throw std::runtime_error("no quantity field for line " + std::to_string(id));
            // Types key by key as a user would, so the field's own handling of input takes part.
            // An empty text types nothing.
            QTest::keyClicks(edit, text);
        }
        auto* reasons = mwtest::child<QComboBox>(d, "returnReason");
        // The reason is matched on the item's data, not on its visible text. A reason that is not
        // in the list gives index -1, which leaves the box without a selection.
        reasons->setCurrentIndex(reasons->findData(reason));
        (*nextPrompt)();
        // The first PIN watch is armed just before this click, since confirming the form is what
        // leads to the manager's prompt.
        QTest::mouseClick(mwtest::child<QPushButton>(d, "return_ok"), Qt::LeftButton);
    });
    // Looks among the cards already built, so a sale further down a long history than the first
    // batches would be answered with "no card for the sale".
    mw::SaleCard* card = nullptr;
    for (mw::SaleCard* c : cards(screen))
        card = c->property("saleId").toLongLong() == saleId ? c : card;
    if (!card)
        return "no card for the sale";
    auto* button = mwtest::child<QPushButton>(card, "saleReturn");
    if (!button)
        return "the card has no Return button";
    // The click does not come back until the modal return dialog has closed, which is why ran()
    // can be asked right after it without waiting.
    QTest::mouseClick(button, Qt::LeftButton);
    if (!dialog.ran())
        return "the return dialog did not open";
    // The return, and with it the PIN prompts, goes from the event loop.
    if (!QTest::qWaitFor([pending] { return pending->empty(); }, 5000))
        return "a manager's PIN prompt did not show";
    // An empty result means the dialogs were found and operated as planned. It says nothing about
    // whether the backend took the return; callers check that through the message and the stored
    // data.
    QString failure = dialog.failure();
    for (const auto& h : *holders)
        failure += h.failure();
    return failure;
}

// The id of the line at position i in the backend's reply to the sale, the same id that names the
// quantity field in the return dialog.
std::int64_t lineId(const Json& sale, std::size_t i) {
    return sale.at("lines").at(i).at("id").get<std::int64_t>();
}

Json returnsOf(mwtest::ScreenTestEnv& env, const Json& sale) {
    // Asks the backend again, because the sale a test holds is the reply from when it was sold and
    // knows nothing of later returns.
    return env.call("GET", "/sales/" + sale.at("id").dump()).at("data").at("returns");
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Tests that need a shop build their own ScreenTestEnv, so sales, shifts and call counts
// don't carry over from one to the next.
class SalesHistoryScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void readingRecords_data();
    void readingRecords();
    void typedReturnQuantities();
    void longReturnKeepsItsFieldsBesideTheScrollBar();
    void listShowsSalesInLocalTime();
    void aReturnCardHasNoReturnButton();
    void cashierReturnWithTheManagersPin();
    void returnMessageSplitsCashAndAccount_data();
    void returnMessageSplitsCashAndAccount();
    void aReturnOnAccountHandsBackOnlyTheCashPart();
    void refusedAndEmptyReturns();
    void aUserWithoutTheRightIsToldBeforeTheForm();
    void aFailedLoadOffersRetry();
    void aLongHistoryShowsItsFirstCardsThenMoreAsItScrolls();
    // The rows are the looks to photograph; screenshots() fetches the current one and runs once
    // per row.
    void screenshots_data() { mwtest::addLookRows(); }
    void screenshots();
};

void SalesHistoryScreenTest::readingRecords_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("customer");   // "-" for none
    QTest::addColumn<QString>("firstLine");  // name and quantity, "" when there are no lines

    // Each row's keys are laid over a sale that reads.
    const auto row = [&](const char* name, const char* more, bool reads, const char* type = "sale",
                         double total = 0, const char* customer = "-", const char* firstLine = "") {
        // The defaults describe a plain sale with no customer, no lines and a total of 0, so a row
        // states just what differs. For rows that must not read, the remaining columns are filled
        // but not looked at.
        QTest::newRow(name) << QString::fromUtf8(more) << reads << type << total << customer << firstLine;
    };
    // Totals and quantities may come as text: "12.50" reads as 12.5, and "2.000" as 2, which
    // prints without decimals.
    row("full", R"({"sale_type": "sale", "grand_total": "12.50", "customer": {"name": "Ayesha Khan"},
        "lines": [{"id": 3, "product_variant_id": 9, "quantity": "2.000",
                   "product_variant": {"product": {"name": "Bread Loaf"}}}]})",
        true, "sale", 12.5, "Ayesha Khan", "Bread Loaf 2");
    row("no sale_type, number total", R"({"grand_total": 3})", true, "sale", 3);
    row("null sale_type and customer", R"({"sale_type": null, "customer": null, "lines": null})", true,
        "sale");
    // A total that is no number reads as 0 and the record is kept. Amounts are handled leniently,
    // unlike the ids and dates in the rows further down.
    row("a return", R"({"sale_type": "return", "grand_total": "abc"})", true, "return", 0);
    // Without a product name the line is called "Item", so a product the reply doesn't describe
    // still has something to show.
    row("line without variant", R"({"lines": [{"id": 3, "product_variant_id": 9, "quantity": 1.5}]})", true,
        "sale", 0, "-", "Item 1.5");
    // The quantity is missing here as well and reads as 0, hence "Item 0".
    row("product without name",
        R"({"lines": [{"id": 3, "product_variant_id": 9, "product_variant": {"product": {"name": null}}}]})",
        true, "sale", 0, "-", "Item 0");
    // From here on the rows must be refused. Ids have to be real integers, so the text "7" is
    // rejected although a total given as text is accepted.
    row("text id", R"({"id": "7"})", false);
    row("line id missing", R"({"lines": [{"product_variant_id": 9, "quantity": 1}]})", false);
    row("variant id not an integer", R"({"lines": [{"id": 3, "product_variant_id": "9", "quantity": 1}]})",
        false);
    row("lines not a list", R"({"lines": {"id": 3}})", false);
    row("invoice number not a text", R"({"invoice_number": 12})", false);
    row("unreadable date", R"({"sale_date": "yesterday"})", false);
    row("no date", R"({"sale_date": null})", false);
}

void SalesHistoryScreenTest::readingRecords() {
    QFETCH(QString, json);
    QFETCH(bool, reads);
    QFETCH(QString, type);
    QFETCH(double, total);
    QFETCH(QString, customer);
    QFETCH(QString, firstLine);
    // The smallest sale that reads: an id, an invoice number and a date, each with the right type.
    Json sale{{"id", 7}, {"invoice_number", "INV-1"}, {"sale_date", "2026-12-16T09:05:00.000000Z"}};
    // update() replaces whole top-level values and does not merge inside them. A null in the row
    // therefore stays in the record as an explicit null, which tests something other than a
    // missing key.
    sale.update(Json::parse(json.toStdString()));
    const Json reply{{"data", Json::array({sale})}};
    if (!reads) {
        // One unreadable sale makes the whole reply throw; it is not skipped or returned half
        // filled.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, mw::saleRecordsFromReply(reply));
        return;
    }
    const auto records = mw::saleRecordsFromReply(reply);
    QCOMPARE(records.size(), std::size_t(1));
    const mw::SaleRecord& r = records[0];
    QCOMPARE(r.id, std::int64_t(7));
    QCOMPARE(r.saleType, type);
    QCOMPARE(r.grandTotal, total);
    QCOMPARE(r.customerName.value_or("-"), customer);
    // The record keeps the moment in UTC, 09:05 here. Turning it into local time is left to the
    // card.
    QCOMPARE(r.saleDate, QDateTime(QDate(2026, 12, 16), QTime(9, 5), Qt::UTC));
    QCOMPARE(r.lines.empty() ? QString() : r.lines[0].name + ' ' + QString::number(r.lines[0].quantity),
             firstLine);

    // The reply itself must hold a list.
    for (const char* bad : {R"({})", R"({"data": null})", R"({"data": {"id": 1}})", R"([])"})
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, mw::saleRecordsFromReply(Json::parse(bad)));
}

void SalesHistoryScreenTest::typedReturnQuantities() {
    mwtest::ScreenTestEnv env;  // for the shop's money format
    env.signInAs("owner");
    mw::SaleRecord sale;
    // Each line was sold 3 times and has nothing returned yet, so the outcome depends on the typed
    // text alone.
    for (std::int64_t id : {1, 2, 3, 4, 5, 6, 7, 8})
        sale.lines.push_back(mw::SaleLineRecord{id, "Item", 3});
    const std::map<std::int64_t, QString> texts{
        {1, typed("1.5")},  // the shop's own decimal mark
        {2, "0.25"},        // a point is read as one in every shop
        {3, ""},
        {4, "0"},
        {5, "-1"},
        {6, "two"},
        {7, typed("2.34567")},  // kept to 3 decimals
        {8, typed("0.0004")},   // rounds to nothing: left out
    };
    // Texts that are empty, zero, negative or not a number drop their line instead of raising an
    // error. Of the eight lines three remain: 1.5, 0.25, and 2.34567 rounded to 2.346; 0.0004
    // rounds to 0.000 and goes too.
    const Json lines = mw::returnedLines(sale, texts);
    const Json expected = Json::array({Json{{"sale_line_id", 1}, {"quantity", 1.5}},
                                       Json{{"sale_line_id", 2}, {"quantity", 0.25}},
                                       Json{{"sale_line_id", 7}, {"quantity", 2.346}}});
    // Comparing the written-out JSON checks the order, the values and the absence of other lines
    // at once, and a failure prints both lists.
    QCOMPARE(QString::fromStdString(lines.dump()), QString::fromStdString(expected.dump()));
    // Quantities in the shop's own writing, a whole one without decimals.
    QCOMPARE(mw::soldLineText(mw::SaleLineRecord{1, "Bread Loaf", 2}), QString("Bread Loaf (sold 2)"));
    QCOMPARE(mw::soldLineText(mw::SaleLineRecord{1, "Cheese", 0.25}), "Cheese (sold " + typed("0.25") + ")");
    // Thousands are grouped with the opposite mark: the comma shop writes 1.250 for the same
    // number that the other writes as 1,250.
    QCOMPARE(mw::soldLineText(mw::SaleLineRecord{1, "Flour", 1250}),
             env.commaDecimal() ? QString("Flour (sold 1.250)") : QString("Flour (sold 1,250)"));
    // What earlier returns took back is shown with what is left.
    QCOMPARE(mw::soldLineText(mw::SaleLineRecord{1, "Bread Loaf", 3, 1.5}),
             "Bread Loaf (sold 3, " + typed("1.5") + " left)");
    QCOMPARE(mw::soldLineText(mw::SaleLineRecord{1, "Bread Loaf", 2, 2}),
             QString("Bread Loaf (sold 2, all returned)"));
    // The language applies to the whole application. The Spanish text is therefore taken first and
    // English restored before the comparison, because a failing QCOMPARE leaves the function and
    // would hand Spanish to the tests that follow.
    mw::applyUiLanguage("es");
    const QString spanish = mw::soldLineText(mw::SaleLineRecord{1, "Bread Loaf", 3, 1.5});
    mw::applyUiLanguage("en");
    QCOMPARE(spanish, "Bread Loaf (vendido 3, quedan " + typed("1.5") + ")");
    const Json returned =
        Json::parse(R"({"id": 3, "product_variant_id": 9, "quantity": "2.000", "returned_quantity": 0.5})");
    // Sold "2.000" as text less 0.5 returned as a number leaves 1.5; both ways of writing a
    // quantity are read within one line.
    QCOMPARE(mw::SaleLineRecord::fromJson(returned).left(), 1.5);
}

void SalesHistoryScreenTest::longReturnKeepsItsFieldsBesideTheScrollBar() {
    mwtest::ScreenTestEnv env;
    mw::SaleRecord sale;
    sale.invoiceNumber = "INV-20261216-00001";
    env.signInAs("owner");
    // Whole and weighed lines, some partly returned: every figure in the shop's writing.
    for (std::int64_t id = 1; id <= 14; ++id)
        sale.lines.push_back(id % 2 ? mw::SaleLineRecord{id, "Bread Loaf", 1}
                                    : mw::SaleLineRecord{id, "Cheddar 200g", 1.5, id % 4 ? 0.25 : 0.0});
    mw::ReturnDialog dialog(sale);
    dialog.show();
    // Positions and clipping mean something once the window is really laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString clipped = mwtest::whyTextClipped(&dialog);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
    auto* scroll = mwtest::child<QScrollArea>(&dialog, "returnLinesScroll");
    // Without a visible scroll bar the check below would pass without having tested anything, so
    // its presence is required first.
    QVERIFY(scroll && scroll->verticalScrollBar()->isVisible());
    // The first rows are in view: their fields whole, none of them under the bar.
    for (std::int64_t id : {1, 2}) {
        const QString why = mwtest::whyNotShownWhole(
            mwtest::child<QWidget>(&dialog, qPrintable(QStringLiteral("returnQty_%1").arg(id))));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
}

void SalesHistoryScreenTest::listShowsSalesInLocalTime() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    // The order of these two sales matters: the walk-in is sold first and must therefore appear as
    // the second card.
    const Json walkIn = sell(env, Json::array({line(env, "Bread Loaf", 2)}), "cash", 5);
    const Json ayesha = sell(env, Json::array({line(env, "Cheddar 200g", 1)}), "card", 4.9,
                             env.shop().customers.at("Ayesha Khan"));

    SalesHistoryScreen screen;
    screen.resize(900, 600);
    screen.show();
    QVERIFY(loaded(screen));
    const auto shown = cards(screen);
    QCOMPARE(shown.size(), 2);
    // Newest first; the time of day is the local one (Karachi is five hours ahead of UTC).
    const struct {
        const Json& sale;
        const char* who;
        double amount;
    } expected[] = {{ayesha, "Ayesha Khan", 4.9}, {walkIn, "Walk-in", 5}};
    for (int i = 0; i < 2; ++i) {
        const Json& sale = expected[i].sale;
        const QDateTime utc = QDateTime::fromString(
            QString::fromStdString(sale.at("sale_date").get<std::string>()), Qt::ISODateWithMs);
        QVERIFY(utc.isValid());
        // The format and English names are fixed here, so the expected text doesn't follow the
        // language of the machine running the test.
        const QString local = QLocale(QLocale::English).toString(utc.toLocalTime(), "MMM d, HH:mm");
        // Makes sure the test's time zone really differs from UTC. If the two were equal, a card
        // showing UTC by mistake would pass.
        QVERIFY(local != QLocale(QLocale::English).toString(utc.toUTC(), "MMM d, HH:mm"));
        QCOMPARE(historyLabelText(shown[i], "saleInvoice"),
                 QString::fromStdString(sale.at("invoice_number").get<std::string>()));
        // A customer's name is data and may be written in another direction than the line around
        // it, so it goes through ownDirectionRun(). "Walk-in" is the app's own wording and is
        // compared bare.
        const QString who = i == 0 ? mw::ownDirectionRun(expected[i].who) : QString(expected[i].who);
        QCOMPARE(historyLabelText(shown[i], "saleSubtitle"), local + " · " + who);
        QCOMPARE(historyLabelText(shown[i], "saleAmount"), mw::formatAmount(expected[i].amount));
        QVERIFY(mwtest::child<QPushButton>(shown[i], "saleReturn"));
        QVERIFY(!shown[i]->findChild<QWidget*>("saleReturnPill"));
    }

    // The receipt button opens the sale's receipt.
    QString receiptText;
    auto receipt = mwtest::whenModal<QDialog>([&receiptText](QDialog* d) {
        if (d->objectName() != "receiptDialog")
            throw std::runtime_error("not the receipt dialog: " + d->objectName().toStdString());
        // The receipt's wording is read from the accessible description of its widgets, gathered
        // from each one carrying that name.
        for (QWidget* w : d->findChildren<QWidget*>("receiptText"))
            receiptText += w->accessibleDescription();
        // Closing the dialog here lets the click that opened it return.
        d->reject();
    });
    QTest::mouseClick(mwtest::child<QToolButton>(shown[0], "saleReceipt"), Qt::LeftButton);
    QVERIFY(receipt.ran());
    QVERIFY2(receipt.failure().isEmpty(), qPrintable(receipt.failure()));
    QVERIFY2(receiptText.contains(QString::fromStdString(ayesha.at("invoice_number").get<std::string>())),
             qPrintable(receiptText));

    // It is the page of the sell screen's second tab, and opening the page reads the list again.
    const int before = env.calls().count("GET", "/sales");
    screen.hide();
    screen.show();
    QVERIFY(QTest::qWaitFor([&] { return env.calls().count("GET", "/sales") == before + 1; }, 3000));
    screen.hide();

    // It is the page of the sell screen's "Sales History" tab, read when the tab is opened.
    mw::SellScreen sellScreen;
    sellScreen.resize(1100, 700);
    sellScreen.show();
    auto* page = sellScreen.findChild<SalesHistoryScreen*>("salesHistoryTab");
    QVERIFY(page);
    // The page must be hidden at first, otherwise the tab switch below would not be what shows it
    // and starts its load.
    QVERIFY(!page->isVisible());
    sellScreen.findChild<mw::SectionTabs*>()->setCurrentIndex(1);
    QVERIFY(page->isVisible());
    QVERIFY(loaded(*page));
    QCOMPARE(cards(*page).size(), 2);
}

void SalesHistoryScreenTest::aReturnCardHasNoReturnButton() {
    mwtest::ScreenTestEnv env;
    // The card is built directly from a record, without a list or a stored return, since its look
    // depends on the record alone.
    mw::SaleRecord back;
    back.id = 41;
    back.invoiceNumber = "INV-20261216-00041";
    back.saleType = "return";
    back.grandTotal = 2.5;
    back.saleDate = QDateTime(QDate(2026, 12, 16), QTime(9, 5), Qt::UTC);
    int receipts = 0, returns = 0;
    mw::SaleCard card(
        back, [&receipts] { ++receipts; }, [&returns] { ++returns; });
    card.show();
    QVERIFY(!card.findChild<QPushButton*>("saleReturn"));
    QVERIFY(card.findChild<QWidget*>("saleReturnPill"));
    // The record's 09:05 UTC is 14:05 in the test's zone, five hours ahead.
    QCOMPARE(historyLabelText(&card, "saleSubtitle"), QString("Dec 16, 14:05 · Walk-in"));
    QVERIFY(historyLabelText(&card, "saleAmount") == mw::formatAmount(2.5));
    // A return's total is written without a minus sign, the same as a sale's, so the theme's error
    // colour is checked as the mark that tells them apart.
    QVERIFY(mwtest::child<QLabel>(&card, "saleAmount")
                ->styleSheet()
                .contains(mw::ActiveTheme::get().colors.error.name()));
    QTest::mouseClick(mwtest::child<QToolButton>(&card, "saleReceipt"), Qt::LeftButton);
    // The two callbacks are counted separately to show that the receipt button reaches its own and
    // not the one for returns.
    QCOMPARE(receipts, 1);
    QCOMPARE(returns, 0);
}

void SalesHistoryScreenTest::cashierReturnWithTheManagersPin() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    // Two loaves at 2.50 and one croissant at 1.75 make 6.75.
    const Json sale =
        sell(env, Json::array({line(env, "Bread Loaf", 2), line(env, "Croissant", 1)}), "cash", 6.75);
    mw::refreshShift(env.state());
    QCOMPARE(expectedCash(env), 26.75);  // 20 float + 6.75

    SalesHistoryScreen screen;
    screen.resize(900, 600);
    screen.show();
    QVERIFY(loaded(screen));

    // Cancelling the PIN prompt returns nothing.
    QStringList prompts;
    // The null PIN cancels the prompt. The dialogs themselves went as planned, so returnFrom()
    // answers with an empty text even though no return was made.
    QCOMPARE(returnFrom(screen, sale.at("id").get<std::int64_t>(), {{lineId(sale, 0), "1"}}, "Wrong item",
                        {QString()}, &prompts),
             QString());
    QVERIFY(mwtest::waitSnack(&screen, "Return failed: Approval cancelled."));
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(returnsOf(env, sale).size(), std::size_t(0));

    // A wrong PIN, then the manager's: one and a half loaves back, in the shop's own decimal mark.
    const int loads = env.calls().count("GET", "/sales");
    prompts.clear();
    QCOMPARE(returnFrom(screen, sale.at("id").get<std::int64_t>(), {{lineId(sale, 0), typed("1.5")}},
                        "Damaged or faulty", {"0000", QString::fromLatin1(mwtest::kManagerPin)}, &prompts),
             QString());
    // (after the earlier message's four seconds) The refund to hand back is the stored return's.
    QVERIFY2(mwtest::waitSnack(&screen, "Return processed. Hand back " + mw::formatMoney(3.75) + ".", 6000),
             qPrintable(mwtest::snackText(&screen)));
    // Two prompts show that the wrong PIN led to a second question rather than ending the return;
    // the message of the second says why it is asked again.
    QCOMPARE(prompts.size(), 2);
    QCOMPARE(prompts[1], QString("That manager PIN was not accepted."));
    QVERIFY(loaded(screen));
    // One successful return causes exactly one new read of the list, however many PIN attempts
    // came before it.
    QCOMPARE(env.calls().count("GET", "/sales"), loads + 1);

    const Json returns = returnsOf(env, sale);
    QCOMPARE(returns.size(), std::size_t(1));
    QCOMPARE(returns[0].at("return_reason").get<std::string>(), std::string("Damaged or faulty"));
    // A return is stored as a record of its own with its own id, so it is read through the same
    // address as a sale. It holds just the returned line: 1.5 loaves at 2.50, which is 3.75.
    const Json stored = env.call("GET", "/sales/" + returns[0].at("id").dump()).at("data");
    QCOMPARE(stored.at("lines").size(), std::size_t(1));
    QCOMPARE(mw::toDouble(stored.at("lines")[0].at("quantity")), 1.5);
    QCOMPARE(mw::toDouble(stored.at("grand_total")), 3.75);
    // The till already knows: the X report's cash is lower by the refund.
    QCOMPARE(expectedCash(env), 23.0);
    // Asks the backend directly as well, so that the app's figure can't be right merely by its own
    // arithmetic.
    QCOMPARE(mw::toDouble(
                 env.call("GET", "/shifts/current", Json::object(), env.state().api().token().value_or(""))
                     .at("data")
                     .at("summary")
                     .at("expected_cash")),
             23.0);
}

void SalesHistoryScreenTest::returnMessageSplitsCashAndAccount_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message");
    // The amounts are formatted by the same function the app uses, so the rows hold in whichever
    // money format is in force.
    const QString a = mw::formatMoney(12.5), b = mw::formatMoney(287.5);
    QTest::newRow("cash only")
        << R"({"data":{"grand_total":"12.50","cash_refund":"12.50","credit_back":"0.00"}})"
        << "Return processed. Hand back " + a + ".";
    // When the whole refund goes to the account the message says so outright, because the cashier
    // must not open the drawer for it.
    QTest::newRow("all on account")
        << R"({"data":{"grand_total":"287.50","cash_refund":"0.00","credit_back":"287.50"}})"
        << "Return processed. Nothing to hand back: " + b + " was taken off the customer's account.";
    QTest::newRow("both")
        << R"({"data":{"grand_total":"300.00","cash_refund":"12.50","credit_back":"287.50"}})"
        << "Return processed. Hand back " + a + "; " + b + " was taken off the customer's account.";
    // A reply without the cash part (an older backend) hands back the whole refund.
    QTest::newRow("no cash part") << R"({"data":{"grand_total":"12.50"}})"
                                  << "Return processed. Hand back " + a + ".";
    QTest::newRow("nothing") << R"({"data":{"grand_total":"0.00","cash_refund":"0.00","credit_back":"0.00"}})"
                             << "Return processed.";
    // A reply of the wrong shape must not throw. The message then names no amount at all.
    QTest::newRow("not a reply") << "[]"
                                 << "Return processed.";
}

void SalesHistoryScreenTest::returnMessageSplitsCashAndAccount() {
    QFETCH(QString, reply);
    QFETCH(QString, message);
    QCOMPARE(mw::returnProcessedText(Json::parse(reply.toStdString())), message);
}

void SalesHistoryScreenTest::aReturnOnAccountHandsBackOnlyTheCashPart() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    const std::int64_t ayesha = env.shop().customers.at("Ayesha Khan");
    // The limit is raised straight in the database so that the 2.50 put on the account below has
    // room.
    env.db().execute("UPDATE customers SET credit_limit = 100 WHERE id = ?", Json::array({ayesha}));
    env.state().openTill(20);
    // Two loaves, half on Ayesha's account.
    const Json sale =
        env.call("POST", "/sales",
                 Json{{"customer_id", ayesha},
                      {"lines", Json::array({line(env, "Bread Loaf", 2)})},
                      {"payments", Json::array({Json{{"method", "store_credit"}, {"amount", 2.5}},
                                                Json{{"method", "cash"}, {"amount", 2.5}}})}},
                 env.state().api().token().value_or(""))["data"];
    mw::refreshShift(env.state());
    QCOMPARE(expectedCash(env), 22.5);

    SalesHistoryScreen screen;
    screen.resize(900, 600);
    screen.show();
    QVERIFY(loaded(screen));
    // One loaf of 2.50 comes back from a sale paid half and half, so the refund is split the same
    // way into 1.25 and 1.25.
    QCOMPARE(returnFrom(screen, sale.at("id").get<std::int64_t>(), {{lineId(sale, 0), "1"}}, "Wrong item",
                        {QString::fromLatin1(mwtest::kManagerPin)}),
             QString());
    // Half the loaf's price comes off the account, so only the other half is handed back.
    QVERIFY2(mwtest::waitSnack(&screen,
                               "Return processed. Hand back " + mw::formatMoney(1.25) + "; " +
                                   mw::formatMoney(1.25) + " was taken off the customer's account.",
                               6000),
             qPrintable(mwtest::snackText(&screen)));
    // The account owed 2.50 and loses 1.25. The cash side falls by the same amount, from 22.50 to
    // 21.25, not by the loaf's full price.
    QCOMPARE(mw::toDouble(
                 env.db().scalar("SELECT credit_balance FROM customers WHERE id = ?", Json::array({ayesha}))),
             1.25);
    QCOMPARE(expectedCash(env), 21.25);
}

void SalesHistoryScreenTest::refusedAndEmptyReturns() {
    mwtest::ScreenTestEnv env;
    env.signInAs("manager");  // may return without a PIN
    const Json sale = sell(env, Json::array({line(env, "Bread Loaf", 2)}), "cash", 5);
    SalesHistoryScreen screen;
    screen.resize(900, 600);
    screen.show();
    QVERIFY(loaded(screen));
    const std::int64_t id = sale.at("id").get<std::int64_t>();
    const std::string path = "/sales/" + std::to_string(id) + "/returns";
    // Both counts matter in this test: POSTs to the path show whether a return was sent, and reads
    // of the list show whether the page took it as done.
    const int loads = env.calls().count("GET", "/sales");

    // 5 of 2 is sent as typed; the backend's refusal is shown and nothing is returned.
    QCOMPARE(returnFrom(screen, id, {{lineId(sale, 0), "5"}}, "Other"), QString());
    QVERIFY(mwtest::waitSnack(&screen,
                              "Return failed: Cannot return 5: only 2 of this item can still be returned."));
    QCOMPARE(env.calls().count("POST", path), 1);
    QCOMPARE(returnsOf(env, sale).size(), std::size_t(0));
    // A refused return leaves the list as it is and does not reload it.
    QCOMPARE(env.calls().count("GET", "/sales"), loads);

    // Nothing typed, or nothing above 0: the dialog closes and nothing is sent.
    for (const QString& text : {QString(), QString("0"), QString("-2"), QString("abc")}) {
        QCOMPARE(returnFrom(screen, id, {{lineId(sale, 0), text}}, "Other"), QString());
        // Gives a request that was queued by mistake time to go out, since the return is sent from
        // the event loop and not within the click.
        QTest::qWait(50);
        QCOMPARE(env.calls().count("POST", path), 1);
    }
    QCOMPARE(env.calls().count("GET", "/sales"), loads);

    // Cancel sends nothing either.
    auto cancel = mwtest::whenModal<mw::ReturnDialog>([](mw::ReturnDialog* d) {
        // A valid quantity is entered first, so that it is Cancel that holds the return back and
        // not an empty form.
        QTest::keyClicks(d->findChildren<QLineEdit*>().at(0), "1");
        QTest::mouseClick(mwtest::child<QPushButton>(d, "return_cancel"), Qt::LeftButton);
    });
    QTest::mouseClick(mwtest::child<QPushButton>(cards(screen).at(0), "saleReturn"), Qt::LeftButton);
    QVERIFY(cancel.ran());
    QCOMPARE(env.calls().count("POST", path), 1);

    // Once every loaf is back, the reloaded list offers none of them again.
    QCOMPARE(returnFrom(screen, id, {{lineId(sale, 0), "2"}}, "Other"), QString());
    QVERIFY(mwtest::waitSnack(&screen, "Return processed. Hand back " + mw::formatMoney(5) + ".", 6000));
    // Both conditions are needed together. Before the reload begins the state may still say Done
    // from the earlier load, and the count alone doesn't mean the reply has been read.
    QVERIFY(QTest::qWaitFor([&] { return env.calls().count("GET", "/sales") == loads + 1 && loaded(screen); },
                            5000));
    // Both start with values the checks at the end reject, so they pass only when the dialog was
    // really looked at.
    QString shown;
    bool open = true;
    auto look = mwtest::whenModal<mw::ReturnDialog>([&](mw::ReturnDialog* d) {
        shown =
            historyLabelText(d, QStringLiteral("returnLine_%1").arg(lineId(sale, 0)).toUtf8().constData());
        open = d->findChild<QLineEdit*>(QStringLiteral("returnQty_%1").arg(lineId(sale, 0)))->isEnabled();
        QTest::mouseClick(mwtest::child<QPushButton>(d, "return_cancel"), Qt::LeftButton);
    });
    // The cards are looked up again, because the reload may have replaced the ones found earlier.
    QTest::mouseClick(mwtest::child<QPushButton>(cards(screen).at(0), "saleReturn"), Qt::LeftButton);
    QVERIFY(look.ran());
    QCOMPARE(shown, QString("Bread Loaf (sold 2, all returned)"));
    QVERIFY(!open);
}

// The backend would refuse the return only after the whole form is filled in: a seller who may not
// take returns is told so, by the right's name, and no form opens.
void SalesHistoryScreenTest::aUserWithoutTheRightIsToldBeforeTheForm() {
    mwtest::ScreenTestEnv env;
    // The role may sell and nothing more, so the user can make the sale this test needs but has no
    // right to return it.
    env.addRole("Seller", Json::array({"pos.sell"}));
    env.addUser("seller", "Seller");
    env.signInAs("seller");
    sell(env, Json::array({line(env, "Bread Loaf", 1)}), "cash", 2.5);
    SalesHistoryScreen screen;
    screen.resize(900, 600);
    screen.show();
    QVERIFY(loaded(screen));
    QCOMPARE(cards(screen).size(), 1);
    // Counted after the sale, whose own POST would otherwise be part of the comparison.
    const int posts = env.calls().countMethod("POST");
    // The watch is kept short at 300 ms because no dialog is expected. If one did open, it would
    // be rejected so that the click doesn't hang, and ran() would then fail the test.
    auto dialog = mwtest::whenModal<mw::ReturnDialog>([](mw::ReturnDialog* d) { d->reject(); }, 300);
    QTest::mouseClick(mwtest::child<QPushButton>(cards(screen).front(), "saleReturn"), Qt::LeftButton);
    QVERIFY2(
        mwtest::waitSnack(&screen, "You need the right \"Process returns (needs manager PIN)\" for this."),
        qPrintable(mwtest::snackText(&screen)));
    // The watch gives up without a form (and so lets the next test's dialog be).
    QVERIFY(QTest::qWaitFor([&] { return !dialog.failure().isEmpty(); }, 2000));
    QVERIFY(!dialog.ran());
    QCOMPARE(env.calls().countMethod("POST"), posts);
}

void SalesHistoryScreenTest::aFailedLoadOffersRetry() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    // Set before the screen exists, so that its very first load is the one that fails.
    env.calls().failing = {"GET /sales"};
    SalesHistoryScreen screen;
    screen.resize(900, 600);
    screen.show();
    // loaded() can't be used here, since it waits for Done and would just run out of time.
    QVERIFY(
        QTest::qWaitFor([&] { return screen.state().load == SalesHistoryScreenState::Load::Failed; }, 5000));
    QCOMPARE(historyLabelText(&screen, "errorRetryMessage"),
             QString("Could not load sales.\nconnection lost"));

    // The connection has to work again before Retry is pressed, or the second load would fail like
    // the first.
    env.calls().failing.clear();
    QTest::mouseClick(mwtest::child<QPushButton>(&screen, "errorRetryButton"), Qt::LeftButton);
    QVERIFY(loaded(screen));
    // No sale was made in this test, so the retried load succeeds with an empty list, and this
    // also covers the page's empty state.
    QCOMPARE(historyLabelText(&screen, "emptyStateTitle"), QString("No sales yet"));
    QCOMPARE(historyLabelText(&screen, "emptyStateMessage"),
             QString("Completed sales appear here, and you can return items from them."));
    QVERIFY(!screen.findChild<QPushButton*>("emptyStateAction"));
}

void SalesHistoryScreenTest::aLongHistoryShowsItsFirstCardsThenMoreAsItScrolls() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    // The first sale goes through the backend so that its row is complete; the copies below take
    // their shop, cashier and shift from it.
    const Json first = sell(env, Json::array({line(env, "Bread Loaf", 2)}), "cash", 5);
    // 199 more of the same, each a minute earlier, with its line: a full list of 200.
    env.db().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
        "INSERT INTO sales (tenant_id, branch_id, customer_id, cashier_id, shift_id, invoice_number, "
        "subtotal, "
        "tax_total, grand_total, sale_date, created_at, updated_at) "
        "SELECT s.tenant_id, s.branch_id, s.customer_id, s.cashier_id, s.shift_id, "
        "s.invoice_number || '-' || i, s.subtotal, s.tax_total, s.grand_total, "
        "strftime('%Y-%m-%d %H:%M:%S', s.sale_date, '-' || i || ' minutes'), s.created_at, s.updated_at "
        "FROM sales s, n WHERE s.id = ?",
        Json::array({first.at("id")}));
    // Joins each sale other than the original with the original's lines, so each copy gets its
    // own. This counts on the original's shift being fresh, with no other sales in the database.
    env.db().execute(
        "INSERT INTO sale_lines (sale_id, product_variant_id, quantity, unit_price, tax_amount, line_total) "
        "SELECT s.id, l.product_variant_id, l.quantity, l.unit_price, l.tax_amount, l.line_total "
        "FROM sales s, sale_lines l WHERE l.sale_id = ? AND s.id <> l.sale_id",
        Json::array({first.at("id")}));

    SalesHistoryScreen screen;
    screen.resize(900, 600);
    screen.show();
    QVERIFY(loaded(screen));
    QCOMPARE(screen.state().sales.size(), std::size_t(200));
    // The first cards, newest first: a batch, or as many batches as fill the page once it is laid out.
    mwtest::settleLayouts();
    // The batch size is taken from the screen itself, so changing it there doesn't by itself break
    // the checks below.
    const std::size_t batch = SalesHistoryScreen::kCardsPerBatch;
    const auto shown = std::size_t(cards(screen).size());
    // The number must be a whole multiple of the batch, and staying under 50 shows that the page
    // did not build all 200 cards at once.
    QVERIFY2(shown >= batch && shown < 50 && shown % batch == 0, qPrintable(QString::number(shown)));
    QCOMPARE(cards(screen).at(0)->property("saleId").toLongLong(), first.at("id").get<std::int64_t>());

    // Scrolled to the end, the next cards come, in the list's order, until all are there.
    auto* scroll = mwtest::child<QScrollArea>(&screen, "salesHistoryBody");
    QScrollBar* bar = scroll->verticalScrollBar();
    // The limit of 40 turns ends the loop should the cards stop coming; the count after it then
    // fails the test.
    for (int turn = 0; turn < 40 && std::size_t(cards(screen).size()) < 200; ++turn) {
        const std::size_t before = std::size_t(cards(screen).size());
        // Once the page has grown by the cards last added.
        const int end = bar->maximum();
        QVERIFY(turn == 0 || QTest::qWaitFor([&] { return bar->maximum() > end; }, 2000));
        bar->setValue(bar->maximum());
        QVERIFY(QTest::qWaitFor([&] { return std::size_t(cards(screen).size()) > before; }, 2000));
        // Each scroll to the end adds exactly one batch, or fewer when less than a batch is left
        // before 200.
        QVERIFY(std::size_t(cards(screen).size()) == std::min<std::size_t>(200, before + batch));
    }
    QCOMPARE(cards(screen).size(), 200);
    std::vector<std::int64_t> shownIds, listed;
    // Direct children of the list alone are taken, so the order compared is the list's own and a
    // card nested elsewhere can't slip in.
    for (mw::SaleCard* card : screen.findChild<QWidget*>("salesHistoryList")
                                  ->findChildren<mw::SaleCard*>("saleCard", Qt::FindDirectChildrenOnly))
        shownIds.push_back(card->property("saleId").toLongLong());
    for (const mw::SaleRecord& sale : screen.state().sales)
        listed.push_back(sale.id);
    QCOMPARE(shownIds.size(), listed.size());
    // Each card once, in the list's order (children keep the order they were made in).
    QVERIFY(shownIds == listed);
}

void SalesHistoryScreenTest::screenshots() {
    // Pictures are made on request; an ordinary run reports this test as skipped.
    if (!mwtest::shotsWanted())
        QSKIP("pictures are made in the plain run with MIRROWEN_SHOTS_DIR");
    const mwtest::Look look = mwtest::fetchLook();
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    const Json sale = sell(env, Json::array({line(env, "Bread Loaf", 2), line(env, "Cappuccino", 1)}), "cash",
                           8.2, env.shop().customers.at("Ayesha Khan"));
    sell(env, Json::array({line(env, "Cheddar 200g", 3)}), "card", 14.7);
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);  // signing in set the user's language

    QWidget frame;
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(0, 0, 0, 0);
    auto* screen = new SalesHistoryScreen(&frame);
    column->addWidget(screen);
    // The list holds sales only; a return entry as it would look.
    mw::SaleRecord back;
    back.id = 99;
    back.invoiceNumber = "INV-20261216-00003";
    back.saleType = "return";
    back.grandTotal = 2.5;
    back.saleDate = QDateTime::currentDateTimeUtc();
    // The callbacks do nothing, since the card is there to be seen and not pressed.
    auto* returnCard = new mw::SaleCard(
        back, [] {}, [] {}, &frame);
    auto* returnRow = new QHBoxLayout;
    returnRow->setContentsMargins(20, 0, 20, 20);
    returnRow->addWidget(returnCard);
    column->addLayout(returnRow);
    frame.resize(900, 420);
    frame.show();
    QVERIFY(loaded(*screen));
    // An empty answer means that no picture was saved, so the test fails instead of passing
    // without one.
    QVERIFY(!mwtest::saveScreenshot(&frame, "history", "sales-history", look).isEmpty());

    QString saved;
    auto dialog = mwtest::whenModal<mw::ReturnDialog>([&](mw::ReturnDialog* d) {
        // The quantity is filled in before the picture so that the dialog is shown in use, with
        // the decimal mark of the shop.
        d->findChildren<QLineEdit*>().at(0)->setText(typed("1.5"));
        saved = mwtest::saveScreenshot(d, "history", "return-dialog", look);
        d->reject();
    });
    // The newest sale comes first, so the last card is the earlier one, with two different
    // products, and gives the dialog two rows.
    QTest::mouseClick(mwtest::child<QPushButton>(cards(*screen).last(), "saleReturn"), Qt::LeftButton);
    QVERIFY(dialog.ran());
    QVERIFY2(dialog.failure().isEmpty(), qPrintable(dialog.failure()));
    QVERIFY(!saved.isEmpty());
    Q_UNUSED(sale);

    // A separate sell screen shows the page in its real surroundings, under the tabs. It has its
    // own history page, which loads when the tab is opened and must be waited for again.
    mw::SellScreen sellScreen;
    sellScreen.resize(1100, 560);
    sellScreen.show();
    auto* page = sellScreen.findChild<SalesHistoryScreen*>("salesHistoryTab");
    sellScreen.findChild<mw::SectionTabs*>()->setCurrentIndex(1);
    QVERIFY(loaded(*page));
    QVERIFY(!mwtest::saveScreenshot(&sellScreen, "history", "sell-screen-tab", look).isEmpty());
}

MIRROWEN_QTEST_MAIN(SalesHistoryScreenTest)
#include "tst_SalesHistoryScreen.moc"
