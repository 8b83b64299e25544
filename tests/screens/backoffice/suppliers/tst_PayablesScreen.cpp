// The payables report against the real backend: what is still open of each bill in its age
// band (payments set against the oldest bills first), the overdue band in red except on the
// totals row, the export's rows (one fewer than the table, the numbers as the report gave
// them), nothing owed, and a failed or refused load shown with Retry instead of a spinner.
#include "screens/backoffice/suppliers/SupplierFixtures.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/tables/RecordTable.h"
#include "app/theme/Tone.h"
#include "app/widgets/feedback/ErrorRetryView.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/suppliers/PayablesScreen.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using mw::Json;
using suppliertest::loaded;

namespace {

QStringList payableRowTexts(mw::RecordTable* table, int row) {
    QStringList out;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        out << table->model()->data(table->model()->index(row, c)).toString();
    return out;
}

// The cell's own colour; invalid for the theme's text colour.
QColor payableColourAt(mw::RecordTable* table, int row, int column) {
    const QVariant brush = table->model()->data(table->model()->index(row, column), Qt::ForegroundRole);
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
}

}  // namespace

class PayablesScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void bandsTotalsAndExportRows();
    void nothingOwedAndFailedLoads();
};

void PayablesScreenTest::bandsTotalsAndExportRows() {
    mwtest::ScreenTestEnv env;
    const std::int64_t old = suppliertest::addSupplier(env, "Old Mill");
    suppliertest::receiveBill(env, old, "Bread Loaf", 10, 10, 100);
    suppliertest::receiveBill(env, old, "Bread Loaf", 1, 25);
    // 90 paid: set against the 100 days old bill first, 10 of it stays open.
    env.call("POST", "/supplier-accounts/" + std::to_string(old) + "/payments", Json{{"amount", 90}});
    const std::int64_t fresh = suppliertest::addSupplier(env, "Fresh Farms");
    suppliertest::receiveBill(env, fresh, "Cheddar 200g", 3, 10, 45);
    suppliertest::receiveBill(env, fresh, "Cheddar 200g", 2, 2.5, 70);
    suppliertest::addSupplier(env, "Paid Up Co");
    env.signInAs("owner");

    mw::PayablesScreen dialog;
    dialog.show();
    QVERIFY(loaded(dialog.page()));
    auto* table = qobject_cast<mw::RecordTable*>(dialog.page()->body());
    QVERIFY(table);
    const auto m = [](double v) { return mw::formatMoney(v); };
    QCOMPARE(table->model()->rowCount(), 3);
    QCOMPARE(payableRowTexts(table, 0), (QStringList{"Fresh Farms", m(0), m(30), m(5), m(0), m(35)}));
    QCOMPARE(payableRowTexts(table, 1), (QStringList{"Old Mill", m(25), m(0), m(0), m(10), m(35)}));
    QCOMPARE(payableRowTexts(table, 2), (QStringList{"Total", m(25), m(30), m(5), m(10), m(70)}));
    QCOMPARE(payableColourAt(table, 1, 4), mw::toneTextColor(mw::Tone::danger));
    QVERIFY(!payableColourAt(table, 0, 4).isValid());
    QVERIFY(!payableColourAt(table, 2, 4).isValid());
    QVERIFY(dialog.exportButton()->isVisible());

    const mw::ExportRows rows = mw::PayablesScreen::exportRowsOf(dialog.report());
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[1],
             (mw::ExportRow{Json("Old Mill"), Json(25.0), Json(0.0), Json(0.0), Json(10.0), Json(35.0)}));
    QCOMPARE(mw::PayablesScreen::exportHeaders(),
             (QStringList{"Supplier", "0-30 days", "31-60 days", "61-90 days", "Over 90 days", "Total"}));
}

void PayablesScreenTest::nothingOwedAndFailedLoads() {
    mwtest::ScreenTestEnv env;
    suppliertest::addSupplier(env, "Paid Up Co");
    env.signInAs("owner");
    {
        mw::PayablesScreen dialog;
        dialog.show();
        QVERIFY(loaded(dialog.page()));
        auto* none = dialog.findChild<QLabel*>("payablesBody");
        QVERIFY(none);
        QCOMPARE(none->text(), QString("Nothing is owed to any supplier."));
        QVERIFY(!dialog.exportButton()->isVisible());
    }
    {
        // On the smallest till screen the reason and Retry are shown whole.
        env.calls().failing = {"GET /reports/payables"};
        QWidget window;
        mwtest::placeOnScreen(&window, QSize(1024, 600));
        window.show();
        mw::PayablesScreen dialog(&window);
        dialog.show();
        QVERIFY(
            QTest::qWaitFor([&] { return dialog.page()->status() == mw::ListPage::Status::Failed; }, 5000));
        QVERIFY(!dialog.exportButton()->isVisible());
        for (const char* name : {"errorRetryMessage", "errorRetryButton", "payablesDone"}) {
            const QString why = mwtest::whyNotShownWholeSoon(mwtest::child<QWidget>(&dialog, name));
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        const QString clipped = mwtest::whyTextClipped(&dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        env.calls().failing.clear();
        mwtest::click(dialog.page()->body(), "errorRetryButton");
        QVERIFY(loaded(dialog.page()));
        mwtest::click(&dialog, "payablesDone");
        QVERIFY(!dialog.isVisible());
    }
    // A user without the reports right hears why.
    env.addRole("Buyer", Json::array({"purchasing.manage"}));
    env.addUser("buyer", "Buyer");
    env.signInAs("buyer");
    mw::PayablesScreen dialog;
    dialog.show();
    QVERIFY(QTest::qWaitFor([&] { return dialog.page()->status() == mw::ListPage::Status::Failed; }, 5000));
    QCOMPARE(dialog.page()->error(), QString("Missing permission: See reports, profit and the activity log"));
}

MIRROWEN_QTEST_MAIN(PayablesScreenTest)
#include "tst_PayablesScreen.moc"
