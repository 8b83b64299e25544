// Paying a supplier and recording a credit note against the real backend: the amount offered
// and how typed amounts are read in either decimal mark, the backend's refusal of a payment
// above the balance shown in the dialog with the typing kept, the exact balance accepted, and
// a credit note that may take the balance below zero.
#include "screens/backoffice/suppliers/SupplierFixtures.h"
#include "screens/support/ScreenActions.h"
#include "support/QtTestRegistry.h"

#include "i18n/MoneyFormat.h"
#include "screens/backoffice/suppliers/SupplierMoneyDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using mw::Json;

namespace {

// Types an amount into the open dialog, presses its OK button and waits up to five seconds for one
// of two ends: the dialog closes, which gives an empty string, or OK is enabled again beside a
// visible error, whose text is returned. The old error is hidden before the click, since a message
// left from an earlier attempt could end the wait before the new answer arrives.
QString moneySaveWith(QWidget* d, const QString& amount) {
    auto* edit = mwtest::child<QLineEdit>(d, "supplierMoneyAmountEdit");
    auto* ok = mwtest::child<QPushButton>(d, "supplierMoney_ok");
    auto* error = mwtest::child<QLabel>(d, "supplierMoneyError");
    edit->clear();
    QTest::keyClicks(edit, amount);
    error->hide();
    QTest::mouseClick(ok, Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return !d->isVisible() || (ok->isEnabled() && error->isVisible()); }, 5000);
    return d->isVisible() ? error->text() : QString();
}

}  // namespace

// Qt Test runs the private slots as separate tests. Each one that opens a dialog builds its own
// environment and supplier, so balances and call counts do not carry over.
class SupplierMoneyDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void amountsRead();
    void paymentsUpToTheBalance();
    void creditNotesHaveNoLimit();
};

void SupplierMoneyDialogTest::amountsRead() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    const bool comma = env.commaDecimal();
    // Grouping and decimal marks follow the shop's format, so 1200.5 is typed as "1.200,50" or
    // "1,200.50".
    const std::vector<std::pair<QString, double>> cases{
        {"2", 2},
        {"2.5", 2.5},
        {comma ? "1.200,50" : "1,200.50", 1200.5},
        {comma ? "0,75" : "0.75", 0.75},
        {" 12 ", 12},
        {"", 0},
        {"0", 0},
        {"-5", 0},
        {"abc", 0},
    };
    // An amount that gives no value is folded into 0 here, so the zero cases do not tell "no
    // value" from a value of 0.
    for (const auto& [typed, read] : cases)
        QCOMPARE(mw::SupplierMoneyDialog::amountOf(typed).value_or(0.0), read);
}

void SupplierMoneyDialogTest::paymentsUpToTheBalance() {
    mwtest::ScreenTestEnv env;
    const std::int64_t id = suppliertest::addSupplier(env, "Lahore Dairy");
    suppliertest::receiveBill(env, id, "Cheddar 200g", 8, 12.5);  // 100 owed
    env.signInAs("owner");
    const QString dec = mw::MoneyFormat::current().decimalSeparator;
    QString offered, owedLine, over, kept;
    QStringList methods;
    // Set up before exec(), which blocks until the dialog closes; the lambda fills the locals
    // above by reference for the checks that follow.
    auto run = mwtest::whenModal([&](QWidget* d) {
        offered = mwtest::child<QLineEdit>(d, "supplierMoneyAmountEdit")->text();
        owedLine = mwtest::child<QLabel>(d, "supplierMoneyOwed")->text();
        auto* method = mwtest::child<QComboBox>(d, "supplierMoneyMethod");
        for (int i = 0; i < method->count(); ++i)
            methods << method->itemText(i);
        // Picked by the stored code, not the shown label, because the ledger entry is checked for
        // that same code.
        method->setCurrentIndex(method->findData("mobile_wallet"));
        over = moneySaveWith(d, "100" + dec + "01");
        // Read before the next save, which clears the field.
        kept = mwtest::child<QLineEdit>(d, "supplierMoneyAmountEdit")->text();
        QCOMPARE(moneySaveWith(d, "100"), QString());
    });
    mw::SupplierMoneyDialog dialog(id, false, 100, nullptr);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(run.ran());
    QVERIFY2(run.failure().isEmpty(), qPrintable(run.failure()));
    QCOMPARE(offered, "100" + dec + "00");
    QCOMPARE(owedLine, "We owe: " + mw::formatMoney(100));
    QCOMPARE(methods, (QStringList{"Cash", "Bank", "Card", "Mobile wallet", "Cheque", "Other"}));
    QCOMPARE(over, QString("That is more than the 100.00 owed to this supplier."));
    QCOMPARE(kept, "100" + dec + "01");
    const Json account = suppliertest::account(env, id);
    QCOMPARE(account["balance"].get<double>(), 0.0);
    QCOMPARE(account["ledger"].back()["method"], Json("mobile_wallet"));
    // Both the refused 100.01 and the accepted 100 were posted, so the limit is not enforced in
    // the dialog before sending.
    QCOMPARE(env.calls().count("POST", "/supplier-accounts/" + std::to_string(id) + "/payments"), 2);
}

void SupplierMoneyDialogTest::creditNotesHaveNoLimit() {
    mwtest::ScreenTestEnv env;
    const std::int64_t id = suppliertest::addSupplier(env, "Quetta Fruit");
    suppliertest::receiveBill(env, id, "Orange Juice", 4, 5);  // 20 owed
    env.signInAs("owner");
    QStringList messages;
    auto run = mwtest::whenModal([&](QWidget* d) {
        QVERIFY(!mwtest::child<QComboBox>(d, "supplierMoneyMethod"));
        QCOMPARE(mwtest::child<QLineEdit>(d, "supplierMoneyAmountEdit")->text(), QString());
        QTest::keyClicks(mwtest::child<QLineEdit>(d, "supplierMoneyReferenceEdit"), "  RET-7 ");
        // The chained calls run left to right, and 35 must come last because it closes the dialog.
        messages << moneySaveWith(d, "0") << moneySaveWith(d, "") << moneySaveWith(d, "35");
    });
    mw::SupplierMoneyDialog dialog(id, true, 20, nullptr);
    dialog.exec();
    QVERIFY(run.ran());
    QVERIFY2(run.failure().isEmpty(), qPrintable(run.failure()));
    QCOMPARE(messages, (QStringList{"Enter an amount.", "Enter an amount.", QString()}));
    const Json account = suppliertest::account(env, id);
    // 20 owed less a credit of 35 leaves -15.
    QCOMPARE(account["balance"].get<double>(), -15.0);
    // The blanks typed around the reference are not stored.
    QCOMPARE(account["ledger"].back()["reference"], Json("RET-7"));
    // Only 35 was posted; zero and the empty amount were stopped in the dialog.
    QCOMPARE(env.calls().count("POST", "/supplier-accounts/" + std::to_string(id) + "/credits"), 1);
}

MIRROWEN_QTEST_MAIN(SupplierMoneyDialogTest)
#include "tst_SupplierMoneyDialog.moc"
