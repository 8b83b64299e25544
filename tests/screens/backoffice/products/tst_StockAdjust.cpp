// The stock adjustment dialog against the real backend: what is sent for Add and Remove (a
// double click adjusts once), quantities typed with either decimal mark, refusals shown in the
// dialog with the typing kept, and the table showing the new stock afterwards.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/kit/ListPage.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/backoffice/products/StockAdjustDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using mw::Json;

namespace {

// Keeps the event loop running for up to 5 seconds until the list is loaded and its body is shown.
// It gives false on timeout, so callers wrap it in QVERIFY.
bool adjustLoaded(const mw::ProductsScreen& screen) {
    return QTest::qWaitFor(
        [&screen] {
            return screen.page()->status() == mw::ListPage::Status::Loaded &&
                   screen.page()->body()->isVisible();
        },
        5000);
}

// Points into the screen's own product list, so look the product up again after a reload instead
// of keeping the pointer. Null when no name matches; callers dereference it at once, so the name
// must be listed.
const mw::CatalogProduct* productNamed(const mw::ProductsScreen& screen, const std::string& name) {
    for (const mw::CatalogProduct& p : screen.state().products)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Asks the backend rather than the screen, so a stale table cannot hide a wrong figure. An unknown
// name gives -1, which matches none of the expected stocks.
double onHand(mwtest::ScreenTestEnv& env, const std::string& name) {
    const Json products = env.call("GET", "/products")["data"];
    for (const Json& p : products)
        if (p["name"] == name)
            return p["stock_on_hand"].get<double>();
    return -1;
}

QString point() {
    return mw::MoneyFormat::current().decimalSeparator;
}

}  // namespace

// Qt Test runs quantitiesRead once for each row of quantitiesRead_data, pairing them by name. Each
// test builds its own ScreenTestEnv.
class StockAdjustTest : public QObject {
    Q_OBJECT

  private slots:
    void quantitiesRead_data();
    void quantitiesRead();
    void addAndRemove();
    void refusalsStayInTheDialog();
};

void StockAdjustTest::quantitiesRead_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("read");  // 0: refused
    QTest::newRow("whole") << "2" << 2.0;
    QTest::newRow("point") << "2.5" << 2.5;
    QTest::newRow("comma") << "1,5" << 1.5;
    QTest::newRow("blanks") << " 3 " << 3.0;
    // Above zero as typed, yet too small for three decimals, so it must be refused like a plain 0.
    QTest::newRow("three decimals") << "0.0004" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("negative") << "-2" << 0.0;
    QTest::newRow("text") << "abc" << 0.0;
}

void StockAdjustTest::quantitiesRead() {
    QFETCH(QString, typed);
    QFETCH(double, read);
    mwtest::ScreenTestEnv env;  // the shop's decimal mark: a comma in the comma run
    env.signInAs("owner");
    const std::optional<double> q = mw::readAdjustQuantity(typed);
    // A refusal comes back as an empty optional, turned into 0.0 here to match the column.
    QCOMPARE(q.value_or(0.0), read);
}

void StockAdjustTest::addAndRemove() {
    mwtest::ScreenTestEnv env;
    // The number is a change, not a new level: 12 - 9.5 leaves 2.5.
    env.setStock("Cheddar 200g", -9.5);  // 2.5 on hand, shown with its half
    env.signInAs("owner");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(adjustLoaded(screen));

    QString onHandLine;
    // Set up before the dialog opens, because openStockCorrection returns only after the dialog is
    // done; the callback works the dialog in the meantime.
    auto add = mwtest::whenModal<QDialog>([&](QDialog* d) {
        onHandLine = mwtest::child<QLabel>(d, "adjustOnHand")->text();
        QTest::keyClicks(mwtest::child<QLineEdit>(d, "adjustQuantityEdit"), "2" + point() + "5");
        auto* reason = mwtest::child<QComboBox>(d, "adjustReason");
        // Picks the reason by its stored data, so the order of the entries does not matter.
        reason->setCurrentIndex(reason->findData(QStringLiteral("Received without a PO")));
        auto* save = mwtest::child<QPushButton>(d, "adjustStock_ok");
        // The double click and the extra click after it must together send a single adjustment; a
        // second one would leave 7.5 instead of 5.
        QTest::mouseDClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
    });
    screen.openStockCorrection(*productNamed(screen, "Cheddar 200g"));
    QVERIFY(add.ran());
    QVERIFY2(add.failure().isEmpty(), qPrintable(add.failure()));
    QCOMPARE(onHandLine, "On hand now: 2" + mw::MoneyFormat::current().decimalSeparator + "5");
    QCOMPARE(env.calls().count("POST", "/stock/adjust"), 1);
    QCOMPARE(onHand(env, "Cheddar 200g"), 5.0);
    // The table reloads with the new figure.
    QVERIFY(adjustLoaded(screen));
    // Retried because the reload may still be on its way; each try looks the product up afresh.
    QTRY_COMPARE(productNamed(screen, "Cheddar 200g")->stockOnHand.value_or(-1), 5.0);

    // The quantity is typed without a sign; the Remove button makes it a reduction, so 5 - 2
    // leaves 3.
    auto remove = mwtest::whenModal<QDialog>([&](QDialog* d) {
        QTest::mouseClick(mwtest::child<QPushButton>(d, "adjustRemove"), Qt::LeftButton);
        QTest::keyClicks(mwtest::child<QLineEdit>(d, "adjustQuantityEdit"), "2");
        QTest::mouseClick(mwtest::child<QPushButton>(d, "adjustStock_ok"), Qt::LeftButton);
        (void)QTest::qWaitFor([d] { return !d->isVisible(); }, 5000);
    });
    screen.openStockCorrection(*productNamed(screen, "Cheddar 200g"));
    QVERIFY(remove.ran());
    QCOMPARE(onHand(env, "Cheddar 200g"), 3.0);
    QCOMPARE(env.calls().count("POST", "/stock/adjust"), 2);
}

void StockAdjustTest::refusalsStayInTheDialog() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(adjustLoaded(screen));
    QStringList messages;
    QString kept;
    bool open = false;
    auto refused = mwtest::whenModal<QDialog>([&](QDialog* d) {
        auto* quantity = mwtest::child<QLineEdit>(d, "adjustQuantityEdit");
        auto* save = mwtest::child<QPushButton>(d, "adjustStock_ok");
        auto* error = mwtest::child<QLabel>(d, "adjustStockError");
        // Types a quantity, presses save and waits until the button is enabled again and an error
        // shows, then records the message.
        const auto attempt = [&](const QString& typed) {
            quantity->clear();
            QTest::keyClicks(quantity, typed);
            QTest::mouseClick(save, Qt::LeftButton);
            (void)QTest::qWaitFor([&] { return save->isEnabled() && error->isVisible(); }, 5000);
            messages << error->text();
            // Hidden so that the next attempt's wait cannot be met by this message.
            error->hide();
        };
        attempt("0");
        QTest::mouseClick(mwtest::child<QPushButton>(d, "adjustRemove"), Qt::LeftButton);
        attempt("50");  // 40 on hand
        kept = quantity->text();
        open = d->isVisible();
        // Closes the dialog, which both refusals left open, so that openStockCorrection can
        // return.
        d->reject();
    });
    screen.openStockCorrection(*productNamed(screen, "Bread Loaf"));
    QVERIFY(refused.ran());
    QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
    QCOMPARE(messages,
             (QStringList{"Enter a quantity above zero.", "Cannot remove that many: only 40 on hand."}));
    QVERIFY(open);
    QCOMPARE(kept, QString("50"));
    // Still the starting stock: neither refused attempt changed it.
    QCOMPARE(onHand(env, "Bread Loaf"), 40.0);

    // A product without a variant opens nothing.
    mw::CatalogProduct bare;
    bare.name = "Bare";
    auto none = mwtest::rejectNextModal(300);
    screen.openStockCorrection(bare);
    // Waits longer than the 300 given to rejectNextModal, so a dialog opening late would still be
    // noticed.
    QTest::qWait(350);
    QVERIFY(!none.ran());
}

MIRROWEN_QTEST_MAIN(StockAdjustTest)
#include "tst_StockAdjust.moc"
