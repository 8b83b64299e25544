// The till's customer picker against the real backend: the record it reads, the search sent
// only on Enter with the typed text as one value, picking and cancelling.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/CountingApiClient.h"
#include "screens/checkout/customers/Customer.h"
#include "screens/checkout/customers/CustomerPickerDialog.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

using mw::Json;

namespace {

// Reads the dialog's own results in their order, so a comparison checks the order as well. What
// the list shows is a separate matter, which the tests check through the model's row count.
QStringList namesIn(mw::CustomerPickerDialog& d) {
    QStringList names;
    for (const mw::Customer& c : d.found())
        names << QString::fromStdString(c.name);
    return names;
}

// Types the text, presses Enter and waits for the search to answer.
bool search(mw::CustomerPickerDialog& d, const QString& text) {
    auto* edit = d.findChild<QLineEdit*>("customerSearchEdit");
    // keyClicks adds to what the field already holds. Without this a second search in the same
    // dialog would send both texts joined.
    edit->clear();
    // QTest types Latin-1 only; other scripts come in as an input method commits them, after a
    // key of their own.
    if (text.toLatin1() == text.toUtf8()) {
        // The two encodings agree only for ASCII. Even "é", one byte in Latin-1 and two in UTF-8,
        // goes the other way. An empty text comes here and types nothing.
        QTest::keyClicks(edit, text);
    } else {
        QTest::keyClick(edit, Qt::Key_End);
        edit->insert(text);
    }
    QTest::keyClick(edit, Qt::Key_Return);
    // True means the search ended, not that it succeeded: a failed one ends too, and
    // failedSearchKeepsTheList relies on that. The condition is tested before any waiting, so
    // searching() must already be true when the key press returns if the answer is still to come.
    return QTest::qWaitFor([&d] { return !d.searching(); });
}

}  // namespace

// The tests share one backend and nothing resets it between them, so a customer added by one is
// there for those that run later. A new seed name must not match the other tests' searches: "Ali",
// for one, has to find exactly two customers.
class TestCustomerPicker : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void readsCustomerRecords_data();
    void readsCustomerRecords();
    void searchesOnEnterWithTheWholeText();
    void failedSearchKeepsTheList();
    void aLaterSearchWinsOverAnEarlierOne();
    void findsACustomerByAnyPartOfTheName_data();
    void findsACustomerByAnyPartOfTheName();
    void picksOrCancels();

  private:
    // Built in initTestCase. The dialogs search through its API client, so it has to outlive each
    // of them.
    std::unique_ptr<mwtest::ScreenTestEnv> env_;
};

void TestCustomerPicker::initTestCase() {
    env_ = std::make_unique<mwtest::ScreenTestEnv>();
    // "A&B" and "A%26B" are a pair on purpose: if a typed "A%26B" went out unescaped, it would be
    // decoded to "A&B" and find the Traders instead of the Imports.
    for (const char* name : {"Ali & Sons", "Ali Baba", "A&B Traders", "A%26B Imports", "Zed Walk-in"})
        env_->call("POST", "/customers", Json{{"name", name}});
    // A bare "+" in a query is commonly read as a blank, so this name is found only if the plus is
    // escaped. The phone serves the subtitle check.
    env_->call("POST", "/customers", Json{{"name", "Noor+Co"}, {"phone", "0311 555"}});
    // "Regular 100" to "Regular 129" take the total above 25, so that the limit on an empty search
    // shows.
    for (int i = 0; i < 30; ++i)
        env_->call("POST", "/customers", Json{{"name", "Regular " + std::to_string(100 + i)}});
    env_->signInAs("cashier");
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "en");
}

void TestCustomerPicker::readsCustomerRecords_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("read");  // id|name|phone|email|limit|balance|points, or "refused"
    // Amounts arrive as text and are read as numbers, so "500.00" is compared as 500 and "12.50"
    // as 12.5.
    QTest::newRow("customer row")
        << R"({"id":4,"name":"Ayesha","phone":"0300","email":"a@x.pk","address":"Mall Rd",
        "credit_limit":"500.00","credit_balance":"12.50","loyalty_points":30})"
        << "4|Ayesha|0300|a@x.pk|500|12.5|30";
    // A null phone and a missing email both read as absent, and credit and points that are not
    // sent are 0.
    QTest::newRow("search row") << R"({"id":5,"name":"Bilal","phone":null})"
                                << "5|Bilal|-|-|0|0|0";
    // Only the amounts are this lenient. A wrong type in the id, name, phone, address or points
    // refuses the whole record, as the rows below show.
    QTest::newRow("unreadable credit is 0")
        << R"({"id":6,"name":"C","credit_limit":"lots","credit_balance":null,
        "loyalty_points":null})"
        << "6|C|-|-|0|0|0";
    QTest::newRow("id as text") << R"({"id":"7","name":"D"})"
                                << "refused";
    QTest::newRow("no name") << R"({"id":8})"
                             << "refused";
    QTest::newRow("phone as number") << R"({"id":9,"name":"E","phone":300})"
                                     << "refused";
    // The address is not among the compared fields, yet its type still decides whether the record
    // is accepted.
    QTest::newRow("address as number") << R"({"id":9,"name":"E","address":1})"
                                       << "refused";
    QTest::newRow("points as text") << R"({"id":9,"name":"E","loyalty_points":"3"})"
                                    << "refused";
}

void TestCustomerPicker::readsCustomerRecords() {
    QFETCH(QString, json);
    QFETCH(QString, read);
    QString got;
    try {
        const mw::Customer c = mw::Customer::fromJson(Json::parse(json.toStdString()));
        got = QStringList({QString::number(c.id), QString::fromStdString(c.name),
                           QString::fromStdString(c.phone.value_or("-")),
                           QString::fromStdString(c.email.value_or("-")), QString::number(c.creditLimit),
                           QString::number(c.creditBalance), QString::number(c.loyaltyPoints)})
                  .join('|');
    } catch (const std::invalid_argument&) {
        // Only std::invalid_argument counts as a refusal. Another type of exception is not caught
        // here and does not pass for one.
        got = "refused";
    }
    QCOMPARE(got, read);
}

void TestCustomerPicker::searchesOnEnterWithTheWholeText() {
    // Passes the dialog's calls on to the real client and counts them by method and path, so the
    // test sees the exact query sent.
    mwtest::CountingApiClient counting(env_->state().api());
    mw::CustomerPickerDialog d(counting);
    d.show();
    auto* list = d.findChild<QListView*>("customerPickerList");
    // Nothing is asked for when the dialog opens, nor while typing.
    QCOMPARE(list->model()->rowCount(), 0);
    QTest::keyClicks(d.findChild<QLineEdit*>("customerSearchEdit"), "Ali");
    QCOMPARE(counting.countMethod("GET"), 0);
    QCOMPARE(list->model()->rowCount(), 0);

    // Enter on an empty field: the first 25 by name.
    QVERIFY(search(d, ""));
    QCOMPARE(counting.count("GET", "/pos/customers?search="), 1);
    QCOMPARE(list->model()->rowCount(), 25);
    // "%" comes just before "&" in ASCII, which puts this name ahead of "A&B Traders" and the two
    // "Ali" names.
    QCOMPARE(namesIn(d).first(), QString("A%26B Imports"));

    // "&", "%", "+" and blanks reach the backend inside the one value.
    const QList<std::tuple<QString, std::string, QStringList>> cases{
        {"Ali & Sons", "/pos/customers?search=Ali%20%26%20Sons", {"Ali & Sons"}},
        {"A%26B", "/pos/customers?search=A%2526B", {"A%26B Imports"}},
        {"A&B", "/pos/customers?search=A%26B", {"A&B Traders"}},
        {"Noor+Co", "/pos/customers?search=Noor%2BCo", {"Noor+Co"}},
    };
    // The path holds the text escaped exactly once: in "A%26B" the "%" becomes "%25", giving
    // "A%2526B", which decodes back to what was typed.
    for (const auto& [text, path, names] : cases) {
        QVERIFY(search(d, text));
        QCOMPARE(counting.count("GET", path), 1);
        QCOMPARE(namesIn(d), names);
        QCOMPARE(list->model()->rowCount(), names.size());
    }
    // Title and subtitle of an entry: the phone, or an empty line.
    QVERIFY(search(d, "Noor"));
    const QModelIndex noor = list->model()->index(0, 0);
    QCOMPARE(noor.data(Qt::DisplayRole).toString(), QString("Noor+Co"));
    QCOMPARE(noor.data(Qt::UserRole + 1).toString(), QString("0311 555"));
    QVERIFY(search(d, "Zed"));
    const QModelIndex zed = list->model()->index(0, 0);
    QCOMPARE(zed.data(Qt::DisplayRole).toString(), QString("Zed Walk-in"));
    // A null QString equals an empty one, so this holds for either, but not for a placeholder such
    // as "-".
    QCOMPARE(zed.data(Qt::UserRole + 1).toString(), QString());
}

void TestCustomerPicker::failedSearchKeepsTheList() {
    mwtest::CountingApiClient counting(env_->state().api());
    mw::CustomerPickerDialog d(counting);
    d.show();
    auto* error = d.findChild<QLabel*>("customerPickerError");
    QVERIFY(search(d, "Ali"));
    QCOMPARE(namesIn(d), QStringList({"Ali & Sons", "Ali Baba"}));
    QVERIFY(error->isHidden());
    // The entry names the route without its query, and the search for "Zed" fails under it.
    counting.failing = {"GET /pos/customers"};
    QVERIFY(search(d, "Zed"));
    // "Zed" has a match of its own, so two "Ali" names here can only be the earlier list, neither
    // emptied nor replaced.
    QCOMPARE(namesIn(d), QStringList({"Ali & Sons", "Ali Baba"}));
    QCOMPARE(d.findChild<QListView*>("customerPickerList")->model()->rowCount(), 2);
    // The cashier is told why nothing changed, until a search answers again.
    QVERIFY(error->isVisibleTo(&d));
    QCOMPARE(error->text(), QString("connection lost"));
    counting.failing.clear();
    QVERIFY(search(d, "Zed"));
    QCOMPARE(namesIn(d), QStringList({"Zed Walk-in"}));
    QVERIFY(error->isHidden());
}

// Enter pressed again before the search answered: the list shows what the field says.
void TestCustomerPicker::aLaterSearchWinsOverAnEarlierOne() {
    mwtest::CountingApiClient counting(env_->state().api());
    mw::CustomerPickerDialog d(counting);
    d.show();
    auto* edit = d.findChild<QLineEdit*>("customerSearchEdit");
    QTest::keyClicks(edit, "Ali");
    // search() would wait for the answer here. Pressing the key directly lets the second search
    // start while the first may still be open.
    QTest::keyClick(edit, Qt::Key_Return);
    edit->clear();
    QTest::keyClicks(edit, "Zed");
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&d] { return !d.searching(); }));
    // Both searches were really sent. Without this the test would also pass if the first Enter had
    // done nothing.
    QTRY_COMPARE(counting.countMethod("GET"), 2);
    QCOMPARE(namesIn(d), QStringList({"Zed Walk-in"}));
    // No late answer of the first search comes after.
    QTest::qWait(50);
    QCOMPARE(namesIn(d), QStringList({"Zed Walk-in"}));
}

void TestCustomerPicker::findsACustomerByAnyPartOfTheName_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("phone start") << "98765";
    QTest::newRow("phone with its blank") << "98765 43210";
    QTest::newRow("phone end") << "43210";
    QTest::newRow("name") << "आयशा";
    QTest::newRow("whole name") << "आयशा खान";
}

// A customer made through the customers' route, with a name in Devanagari and a phone with a
// blank in it, is found by the till.
void TestCustomerPicker::findsACustomerByAnyPartOfTheName() {
    QFETCH(QString, typed);
    // The function runs once for each of the five rows, but a static is initialised only once.
    // Otherwise the second row would add the customer again and the search would find two.
    static const bool made = [this] {
        env_->call("POST", "/customers", Json{{"name", "आयशा खान"}, {"phone", "98765 43210"}});
        return true;
    }();
    QVERIFY(made);
    mw::CustomerPickerDialog d(env_->state().api());
    d.show();
    QVERIFY(search(d, typed));
    QCOMPARE(namesIn(d), QStringList({QStringLiteral("आयशा खान")}));
    const QModelIndex entry = d.findChild<QListView*>("customerPickerList")->model()->index(0, 0);
    QCOMPARE(entry.data(Qt::UserRole + 1).toString(), QString("98765 43210"));
}

void TestCustomerPicker::picksOrCancels() {
    // The seeded customer with a phone, picked from the list: no credit or points come with it.
    std::optional<mw::Customer> picked;
    // The handler is set up before pick(), which does not return until the dialog closes. A
    // QVERIFY that fails inside it leaves only the lambda, so the outcome is checked again after
    // pick().
    auto pick = mwtest::whenModal<mw::CustomerPickerDialog>([](mw::CustomerPickerDialog* d) {
        QVERIFY(search(*d, "Ayesha"));
        auto* list = d->findChild<QListView*>("customerPickerList");
        const QRect first = list->visualRect(list->model()->index(0, 0));
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // list itself. One click both picks the entry and closes the dialog.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    });
    picked = mw::CustomerPickerDialog::pick(nullptr, env_->state().api());
    QVERIFY(pick.ran() && pick.failure().isEmpty());
    QVERIFY(picked);
    QCOMPARE(picked->id, env_->shop().customers.at("Ayesha Khan"));
    QCOMPARE(picked->name, std::string("Ayesha Khan"));
    QCOMPARE(picked->phone.value_or(""), std::string("0300-1234567"));
    // The search's record brings no credit or points, so these are the reader's defaults, not what
    // the customer really owes or may borrow.
    QCOMPARE(picked->creditLimit, 0.0);
    QCOMPARE(picked->creditBalance, 0.0);
    QCOMPARE(picked->loyaltyPoints, std::int64_t(0));

    // Cancel, or closing it any other way after a search, gives no customer.
    auto cancel = mwtest::whenModal<mw::CustomerPickerDialog>([](mw::CustomerPickerDialog* d) {
        QVERIFY(search(*d, "Ali"));
        QTest::mouseClick(d->findChild<QPushButton*>("customerPickerCancel"), Qt::LeftButton);
    });
    QVERIFY(!mw::CustomerPickerDialog::pick(nullptr, env_->state().api()));
    // An empty result alone proves little. This shows that the handler ran and its search
    // succeeded before the dialog was cancelled.
    QVERIFY(cancel.ran() && cancel.failure().isEmpty());
    auto escape = mwtest::whenModal<mw::CustomerPickerDialog>([](mw::CustomerPickerDialog* d) {
        QVERIFY(search(*d, "Ali"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QVERIFY(!mw::CustomerPickerDialog::pick(nullptr, env_->state().api()));
    QVERIFY(escape.ran() && escape.failure().isEmpty());
}

MIRROWEN_QTEST_MAIN(TestCustomerPicker)
#include "tst_CustomerPicker.moc"
