// The customers page through its widgets against the real backend: the list and its search,
// the buttons each right brings, adding and editing with an extra field (a double click saves once), the
// ledger and a payment towards what a customer owes.
#include "core/values/Numbers.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/extrafields/CustomFieldsSection.h"
#include "app/frame/NavigationFrame.h"
#include "app/tables/NamedRowDelegate.h"
#include "app/tables/RecordTable.h"
#include "i18n/MoneyFormat.h"
#include "program/CheckoutScreens.h"
#include "screens/checkout/customers/CustomersScreen.h"
#include "screens/checkout/sell/RefreshShift.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <stdexcept>

using mw::Json;

namespace {

bool loaded(const mw::CustomersScreen& screen) {
    return QTest::qWaitFor([&screen] { return screen.state().load == mw::CustomersScreenState::Load::Done; },
                           5000);
}

QStringList column(const mw::CustomersScreen& screen, int c) {
    QStringList out;
    const auto* model = screen.table()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->data(model->index(r, c)).toString();
    return out;
}

QStringList shownNames(const mw::CustomersScreen& screen) {
    QStringList out;
    for (const mw::Customer* c : screen.state().shown())
        out << QString::fromStdString(c->name);
    return out;
}

// A click on the icon of the shown row's action, as the user makes it.
void clickAction(mw::CustomersScreen& screen, int row, mw::CustomersScreen::RowAction action) {
    // A user sees the rows before pressing: the list takes no press until they are painted.
    QWidget* rows = screen.table()->view()->viewport();
    QVERIFY(mwtest::waitTakesPresses(rows, 2000));
    const QRect icon = screen.rowActionRect(row, action);
    QVERIFY2(!icon.isEmpty(), "the row has no such icon");
    QTest::mouseClick(rows, Qt::LeftButton, {}, icon.center());
}

QLineEdit* cardField(QWidget* dialog) {
    return dialog->findChild<QLineEdit*>(mw::CustomFieldsSection::inputName("card_number"));
}

void type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

// A user whose role holds only the given permissions.
void signInWith(mwtest::ScreenTestEnv& env, const std::string& username, const Json& permissions) {
    const Json role =
        env.call("POST", "/roles", Json{{"name", "Role " + username}, {"permissions", permissions}})["data"];
    env.call("POST", "/users",
             Json{{"name", "Desk " + username},
                  {"username", username},
                  {"password", mwtest::kPassword},
                  {"role_id", role["id"]}});
    env.signInAs(username);
}

}  // namespace

class CustomersScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void listSearchAndColumns();
    void aLongListIsOneViewAndSearchingMakesNothing();
    void buttonsFollowTheRights_data();
    void buttonsFollowTheRights();
    void addAndEditWithAnExtraField();
    void ledgerAndPayment();
    void aFailedLoadOffersRetryAndARefusalSaysWhatIsMissing();
    void screenshots_data() { mwtest::addLookRows(true); }
    void screenshots();
};

void CustomersScreenTest::listSearchAndColumns() {
    mwtest::ScreenTestEnv env;
    env.setModules({"tables"});
    env.signInAs("owner");
    mw::CustomersScreen screen;
    screen.resize(1100, 700);
    screen.show();
    QVERIFY(loaded(screen));
    QCOMPARE(shownNames(screen), (QStringList{"Ayesha Khan", "Bilal Ahmed"}));
    QCOMPARE(screen.table()->model()->columnCount(), 5);  // no points without the loyalty module
    // No phone: the email stands in; nothing owed or allowed: "-".
    QCOMPARE(column(screen, 1), (QStringList{"0300-1234567", "bilal@example.com"}));
    QCOMPARE(column(screen, 2), (QStringList{"-", "-"}));

    auto* search = mwtest::child<QLineEdit>(&screen, "customerSearch");
    const struct {
        const char* typed;
        QStringList names;
    } cases[] = {
        {"AYE", {"Ayesha Khan"}},   // the name whatever its case
        {"1234", {"Ayesha Khan"}},  // a part of the phone number
        {"example", {}},            // the email is not searched
        {"", {"Ayesha Khan", "Bilal Ahmed"}},
    };
    for (const auto& c : cases) {
        type(search, c.typed);
        QCOMPARE(shownNames(screen), c.names);
        QCOMPARE(screen.table()->model()->rowCount(), int(c.names.size()));
    }
    // The subtitle counts every customer, not the shown ones.
    bool counted = false;
    for (QLabel* l : screen.findChildren<QLabel*>())
        counted = counted || l->text() == "2 customers";
    QVERIFY(counted);

    // A name wider than its column ends in "…" instead of being cut off.
    const QString longName = QString("Muhammad Abdullah Rahman Siddiqui ").repeated(5).trimmed();
    env.call("POST", "/customers", Json{{"name", longName.toStdString()}});
    screen.reloadCustomers();
    QVERIFY(loaded(screen));
    const auto shownName = [&] {
        const QTableView* view = screen.table()->view();
        return mw::NamedRowDelegate::shownName(longName, view->font(), view->columnWidth(0));
    };
    QCOMPARE(shownNames(screen).at(2), longName);
    QTRY_VERIFY(shownName().endsWith(QChar(0x2026)));
    QVERIFY(longName.startsWith(shownName().chopped(1)));
}

void CustomersScreenTest::aLongListIsOneViewAndSearchingMakesNothing() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    // 600 customers more, with names of 60 letters in another script and balances of lakhs.
    env.db().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
        "INSERT INTO customers (tenant_id, name, phone, credit_limit, credit_balance) "
        "SELECT (SELECT tenant_id FROM customers LIMIT 1), "
        "'Zubair ' || printf('%04d', i) || ' ' || replace(printf('%52s', ''), ' ', 'ع'), "
        "'0345-' || printf('%07d', i), 2500000, CASE WHEN i % 3 = 0 THEN 1234567.5 ELSE 0 END FROM n");
    mw::CustomersScreen screen;
    screen.resize(1100, 700);
    screen.show();
    QVERIFY(loaded(screen));
    auto* model = screen.table()->model();
    QCOMPARE(model->rowCount(), 602);
    // The rows hold what they held as widgets: the phone, what is owed in the shop's money, the
    // limit; both icons on every row.
    const QStringList phones = column(screen, 1);
    QCOMPARE(phones.at(2), QString("0345-0000001"));
    QCOMPARE(column(screen, 2).at(4), mw::MoneyFormat::current().format(1234567.5));
    QCOMPARE(column(screen, 3).at(4), mw::MoneyFormat::current().format(2500000));
    using Action = mw::CustomersScreen::RowAction;
    QVERIFY(!screen.rowActionRect(601, Action::Edit).isEmpty());
    QVERIFY(!screen.rowActionRect(601, Action::Ledger).isEmpty());

    // One view for all of them: no widget per row, and a keystroke makes none and gives the
    // table no new rows, it only picks among them.
    QTest::qWait(20);
    const int widgets = int(screen.findChildren<QWidget*>().size());
    QVERIFY2(widgets < 100, qPrintable(QString::number(widgets)));
    const std::uint64_t rows = model->rowsVersion();
    auto* search = mwtest::child<QLineEdit>(&screen, "customerSearch");
    QTest::keyClicks(search, "0345-000001");
    QCOMPARE(model->rowCount(), 10);
    QCOMPARE(model->data(model->index(0, 1)).toString(), QString("0345-0000010"));
    QCOMPARE(int(screen.findChildren<QWidget*>().size()), widgets);
    // A shorter search again lets through those the longer one left out.
    QTest::keyClick(search, Qt::Key_Backspace);
    QCOMPARE(model->rowCount(), 99);
    QTest::keyClick(search, '9');
    QCOMPARE(model->rowCount(), 10);
    QCOMPARE(model->data(model->index(0, 1)).toString(), QString("0345-0000090"));
    search->clear();
    QCOMPARE(model->rowCount(), 602);
    QCOMPARE(int(screen.findChildren<QWidget*>().size()), widgets);
    QCOMPARE(model->rowsVersion(), rows);

    // The icons act on the row they are on, after a search too.
    QTest::keyClicks(search, "ayesha");
    QCOMPARE(model->rowCount(), 1);
    QString title;
    auto ledger = mwtest::whenModal<QDialog>([&](QDialog* d) {
        title = mwtest::child<QLabel>(d, "ledgerTitle")->text();
        d->reject();
    });
    clickAction(screen, 0, Action::Ledger);
    QVERIFY(ledger.ran());
    QVERIFY2(title.startsWith("Ayesha Khan"), qPrintable(title));
}

void CustomersScreenTest::buttonsFollowTheRights_data() {
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("edit");
    QTest::newRow("manage") << QStringList{"customers.manage"} << true << true;
    QTest::newRow("view only") << QStringList{"reports.view"} << false << false;
}

void CustomersScreenTest::buttonsFollowTheRights() {
    QFETCH(QStringList, permissions);
    QFETCH(bool, add);
    QFETCH(bool, edit);
    mwtest::ScreenTestEnv env;
    Json perms = Json::array();
    for (const QString& p : permissions)
        perms.push_back(p.toStdString());
    signInWith(env, "desk", perms);
    mw::CustomersScreen screen;
    screen.resize(1100, 700);
    screen.show();
    if (!add && !edit) {
        // Without the customer right the list itself is refused by the server.
        QVERIFY(QTest::qWaitFor([&] { return screen.state().load == mw::CustomersScreenState::Load::Failed; },
                                5000));
        return;
    }
    QVERIFY(loaded(screen));
    QCOMPARE(screen.findChild<QPushButton*>("addCustomer") != nullptr, add);
    using Action = mw::CustomersScreen::RowAction;
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(!screen.rowActionRect(row, Action::Edit).isEmpty(), edit);
        QVERIFY(!screen.rowActionRect(row, Action::Ledger).isEmpty());
    }
    QVERIFY(screen.rowActionRect(2, Action::Ledger).isEmpty());
}

void CustomersScreenTest::addAndEditWithAnExtraField() {
    mwtest::ScreenTestEnv env;
    env.call(
        "POST", "/custom-fields",
        Json{{"entity", "customer"}, {"label", "Card number"}, {"field_type", "text"}, {"required", true}});
    env.signInAs("owner");
    mw::CustomersScreen screen;
    screen.resize(1100, 700);
    screen.show();
    QVERIFY(loaded(screen));

    // Save with the required extra field empty: the dialog stays with the message; then filled.
    QString firstMessage;
    auto act = mwtest::whenModal<QDialog>([&firstMessage](QDialog* d) {
        type(mwtest::child<QLineEdit>(d, "customerNameEdit"), "  Zara Malik ");
        type(mwtest::child<QLineEdit>(d, "customerPhoneEdit"), "0333-7654321");
        type(mwtest::child<QLineEdit>(d, "customerCreditLimitEdit"),
             QString("250.50").replace('.', mw::MoneyFormat::current().decimalSeparator));
        QTest::mouseClick(mwtest::child<QPushButton>(d, "customerEdit_ok"), Qt::LeftButton);
        auto* error = mwtest::child<QLabel>(d, "customerEditError");
        firstMessage = error->isVisible() ? error->text() : QString();
        type(cardField(d), "LC-77");
        QTest::mouseClick(mwtest::child<QPushButton>(d, "customerEdit_ok"), Qt::LeftButton);
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&screen, "addCustomer"), Qt::LeftButton);
    QVERIFY(act.ran());
    QVERIFY2(act.failure().isEmpty(), qPrintable(act.failure()));
    QCOMPARE(firstMessage, QString("Please fill in Card number."));
    QVERIFY(loaded(screen));
    QCOMPARE(shownNames(screen), (QStringList{"Ayesha Khan", "Bilal Ahmed", "Zara Malik"}));

    const Json stored = env.call("GET", "/customers")["data"][2];
    QCOMPARE(QString::fromStdString(stored["name"].get<std::string>()), QString("Zara Malik"));
    QCOMPARE(mw::toDouble(stored["credit_limit"]), 250.5);
    const std::string id = std::to_string(stored["id"].get<std::int64_t>());
    QCOMPARE(QString::fromStdString(
                 env.call("GET", "/custom-values/customer/" + id)["data"]["card_number"].get<std::string>()),
             QString("LC-77"));

    // Edit: the form starts from the stored customer and its extra field.
    QString startedWith, cardStartedWith;
    auto edit = mwtest::whenModal<QDialog>([&](QDialog* d) {
        startedWith = mwtest::child<QLineEdit>(d, "customerCreditLimitEdit")->text();
        cardStartedWith = cardField(d)->text();
        type(mwtest::child<QLineEdit>(d, "customerPhoneEdit"), "0333-1111111");
        QTest::mouseClick(mwtest::child<QPushButton>(d, "customerEdit_ok"), Qt::LeftButton);
    });
    clickAction(screen, 2, mw::CustomersScreen::RowAction::Edit);
    QVERIFY(edit.ran());
    QVERIFY2(edit.failure().isEmpty(), qPrintable(edit.failure()));
    QCOMPARE(startedWith, mw::moneyInputText(250.5));
    QCOMPARE(cardStartedWith, QString("LC-77"));
    QVERIFY(loaded(screen));
    QCOMPARE(column(screen, 1).at(2), QString("0333-1111111"));

    // A refused save (a bad email) says why in the dialog, which keeps what was typed; the
    // corrected email then adds the customer once.
    QString refusal, phoneKept;
    bool stillOpen = false;
    std::size_t storedMeanwhile = 0;
    int postsBefore = 0;
    auto refused = mwtest::whenModal<QDialog>([&](QDialog* d) {
        type(mwtest::child<QLineEdit>(d, "customerNameEdit"), "Omar Farooq");
        type(mwtest::child<QLineEdit>(d, "customerPhoneEdit"), "0321-5550000");
        type(mwtest::child<QLineEdit>(d, "customerEmailEdit"), "omar@");
        type(cardField(d), "X");
        auto* save = mwtest::child<QPushButton>(d, "customerEdit_ok");
        QTest::mouseClick(save, Qt::LeftButton);
        // The save runs from the event loop: its message comes once the server has answered.
        auto* error = mwtest::child<QLabel>(d, "customerEditError");
        if (!QTest::qWaitFor([&] { return save->isEnabled() && error->isVisible(); }, 5000))
            throw std::runtime_error("the refused save showed no message");
        refusal = error->isVisible() ? error->text() : QString();
        stillOpen = d->isVisible();
        phoneKept = mwtest::child<QLineEdit>(d, "customerPhoneEdit")->text();
        storedMeanwhile = env.call("GET", "/customers")["data"].size();
        type(mwtest::child<QLineEdit>(d, "customerEmailEdit"), "omar@example.com");
        postsBefore = env.calls().count("POST", "/customers");
        // A double click saves once.
        QTest::mouseDClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&screen, "addCustomer"), Qt::LeftButton);
    QVERIFY(refused.ran());
    QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
    QVERIFY2(!refusal.isEmpty(), "no message in the dialog");
    QVERIFY(stillOpen);
    QCOMPARE(phoneKept, QString("0321-5550000"));
    QCOMPARE(storedMeanwhile, std::size_t(3));
    QVERIFY(loaded(screen));
    QCOMPARE(env.call("GET", "/customers")["data"].size(), 4u);
    QCOMPARE(shownNames(screen).count("Omar Farooq"), 1);
    QCOMPARE(env.calls().count("POST", "/customers") - postsBefore, 1);
    const Json customers = env.call("GET", "/customers");
    for (const Json& c : customers["data"])
        if (c["name"] == "Omar Farooq")
            QCOMPARE(env.calls().count("PUT", "/customers/" + std::to_string(c["id"].get<std::int64_t>())),
                     0);
}

void CustomersScreenTest::ledgerAndPayment() {
    mwtest::ScreenTestEnv env;
    const auto ayesha = env.shop().customers.at("Ayesha Khan");
    env.call("PUT", "/customers/" + std::to_string(ayesha),
             Json{{"name", "Ayesha Khan"}, {"phone", "0300-1234567"}, {"credit_limit", 500}});
    env.db().execute("UPDATE customers SET credit_balance = 120 WHERE id = ?", Json::array({ayesha}));
    env.signInAs("owner");
    mw::CustomersScreen screen;
    screen.resize(1100, 700);
    screen.show();
    QVERIFY(loaded(screen));
    QCOMPARE(column(screen, 2).at(0), mw::MoneyFormat::current().format(120));

    // The ledger of someone who owes nothing has no payment button.
    bool bilalCanPay = true;
    auto bilal = mwtest::whenModal<QDialog>([&bilalCanPay](QDialog* d) {
        bilalCanPay = d->findChild<QPushButton*>("ledgerReceivePayment") != nullptr;
        QTest::mouseClick(mwtest::child<QPushButton>(d, "ledgerClose"), Qt::LeftButton);
    });
    clickAction(screen, 1, mw::CustomersScreen::RowAction::Ledger);
    QVERIFY(bilal.ran());
    QVERIFY(!bilalCanPay);

    // Ayesha's ledger, then a payment on her account: the amount typed and the method chosen.
    env.state().openTill(20);
    mw::refreshShift(env.state());
    const auto expectedCash = [&env] {
        return mw::toDouble(env.state().till().currentShift().at("summary").at("expected_cash"));
    };
    QCOMPARE(expectedCash(), 20.0);
    const auto payFromLedger = [&screen](const char* amount, const char* method, QStringList* ledgerLines) {
        auto ledger = mwtest::whenModal<QDialog>([=](QDialog* d) {
            if (ledgerLines) {
                for (QLabel* l : d->findChildren<QLabel*>())
                    *ledgerLines << l->text();
            }
            auto pay = mwtest::whenModal<QDialog>([=](QDialog* p) {
                type(mwtest::child<QLineEdit>(p, "paymentAmountEdit"),
                     QString(amount).replace('.', mw::MoneyFormat::current().decimalSeparator));
                auto* methods = mwtest::child<QComboBox>(p, "paymentMethod");
                methods->setCurrentIndex(methods->findData(method));
                // Pressed twice before the post has run: one payment.
                QTest::mouseClick(mwtest::child<QPushButton>(p, "payment_ok"), Qt::LeftButton);
                QTest::mouseClick(mwtest::child<QPushButton>(p, "payment_ok"), Qt::LeftButton);
            });
            Q_UNUSED(pay);
            QTest::mouseClick(mwtest::child<QPushButton>(d, "ledgerReceivePayment"), Qt::LeftButton);
        });
        clickAction(screen, 0, mw::CustomersScreen::RowAction::Ledger);
        return ledger.ran() ? ledger.failure() : QString("the ledger did not open");
    };

    // A card payment of 70 of her 120 leaves the drawer as it was.
    QStringList ledgerLines;
    QCOMPARE(payFromLedger("70.00", "card", &ledgerLines), QString());
    QVERIFY(ledgerLines.contains("Credit balance: " + mw::formatMoney(120)));
    QVERIFY(ledgerLines.contains("No purchases yet."));
    QVERIFY(mwtest::waitSnack(&screen, "Payment recorded."));
    QVERIFY(loaded(screen));
    QCOMPARE(column(screen, 2).at(0), mw::MoneyFormat::current().format(50));
    QCOMPARE(expectedCash(), 20.0);

    // Cash of 30 goes into the open till's drawer, and the till's figures say so at once.
    QCOMPARE(payFromLedger("30.00", "cash", nullptr), QString());
    QVERIFY(loaded(screen));
    QCOMPARE(column(screen, 2).at(0), mw::MoneyFormat::current().format(20));
    QCOMPARE(expectedCash(), 50.0);

    // The payment's record is its audit entry, with the method chosen.
    const Json audit = env.db().select("SELECT meta FROM audit_logs WHERE action = 'customer.payment'");
    QCOMPARE(audit.size(), 2u);
    QVERIFY(QString::fromStdString(audit[0]["meta"].dump()).contains("card"));
}

void CustomersScreenTest::aFailedLoadOffersRetryAndARefusalSaysWhatIsMissing() {
    mwtest::ScreenTestEnv env;
    signInWith(env, "nobody", Json::array({"reports.view"}));
    {
        mw::CustomersScreen screen;
        screen.resize(900, 600);
        screen.show();
        QVERIFY(QTest::qWaitFor([&] { return screen.state().load == mw::CustomersScreenState::Load::Failed; },
                                5000));
        // Asking again cannot give the user the right: no Retry, only what is missing.
        auto* message = mwtest::child<QLabel>(&screen, "errorRetryMessage");
        QVERIFY(message);
        QVERIFY2(message->text().contains("Missing permission: Manage customers and store credit"),
                 qPrintable(message->text()));
        QVERIFY(!mwtest::child<QPushButton>(&screen, "errorRetryButton"));
    }
    // A lost connection offers Retry, which loads the list once the line is back.
    env.signInAs("owner");
    env.calls().failing = {"GET /customers"};
    mw::CustomersScreen screen;
    screen.resize(900, 600);
    screen.show();
    QVERIFY(
        QTest::qWaitFor([&] { return screen.state().load == mw::CustomersScreenState::Load::Failed; }, 5000));
    auto* retry = mwtest::child<QPushButton>(&screen, "errorRetryButton");
    QVERIFY(retry);
    env.calls().failing.clear();
    QTest::mouseClick(retry, Qt::LeftButton);
    QVERIFY(loaded(screen));
    QCOMPARE(shownNames(screen).size(), 2);
}

void CustomersScreenTest::screenshots() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are taken in the pictures run");
    const mwtest::Look look = mwtest::fetchLook();
    mwtest::ScreenTestEnv env({.modules = {"loyalty"}});
    const auto ayesha = env.shop().customers.at("Ayesha Khan");
    env.call("PUT", "/customers/" + std::to_string(ayesha),
             Json{{"name", "Ayesha Khan"}, {"phone", "0300-1234567"}, {"credit_limit", 500}});
    env.db().execute("UPDATE customers SET credit_balance = 120, loyalty_points = 35 WHERE id = ?",
                     Json::array({ayesha}));
    env.signInAs("owner");
    // Two purchases for the ledger's recent sales.
    env.openTill(0);
    for (const auto& [product, paid] : {std::pair{"Bread Loaf", "cash"}, std::pair{"Cheddar 200g", "card"}}) {
        const Json line{{"product_variant_id", env.shop().variants.at(product)}, {"quantity", 2}};
        const double price = std::string(product) == "Bread Loaf" ? 2.5 : 4.9;
        env.call("POST", "/sales",
                 Json{{"lines", Json::array({line})},
                      {"customer_id", ayesha},
                      {"payments", Json::array({Json{{"method", paid}, {"amount", 2 * price}}})}},
                 env.state().api().token().value_or(""));
    }
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    mw::CustomersScreen screen;
    screen.resize(1100, 560);
    screen.show();
    QVERIFY(loaded(screen));
    mwtest::settleLayouts();
    QVERIFY(!mwtest::saveScreenshot(&screen, "customers", "list", look).isEmpty());
    if (!look.shop.isEmpty()) {
        // The hard shop's names and phones in the frame of a small till.
        mw::registerCheckoutScreens();
        mw::NavigationFrame frame(env.state());
        mwtest::placeOnScreen(&frame, QSize(1024, 600));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.openSection("Customers");
        auto* inFrame = qobject_cast<mw::CustomersScreen*>(frame.currentScreen());
        QVERIFY(inFrame && loaded(*inFrame));
        QVERIFY(!mwtest::saveScreenshot(&frame, "customers", "list-1024x600", look).isEmpty());
    }

    QString saved;
    auto ledger = mwtest::whenModal<QDialog>([&](QDialog* d) {
        mwtest::settleLayouts();
        saved = mwtest::saveScreenshot(d, "customers", "ledger", look);
        QTest::mouseClick(mwtest::child<QPushButton>(d, "ledgerClose"), Qt::LeftButton);
    });
    clickAction(screen, 0, mw::CustomersScreen::RowAction::Ledger);
    QVERIFY(ledger.ran());
    QVERIFY(!saved.isEmpty());

    auto edit = mwtest::whenModal<QDialog>([&](QDialog* d) {
        mwtest::settleLayouts();
        saved = mwtest::saveScreenshot(d, "customers", "edit", look);
        d->reject();
    });
    clickAction(screen, 0, mw::CustomersScreen::RowAction::Edit);
    QVERIFY(edit.ran());
    QVERIFY(!saved.isEmpty());
}

MIRROWEN_QTEST_MAIN(CustomersScreenTest)
#include "tst_CustomersScreen.moc"
