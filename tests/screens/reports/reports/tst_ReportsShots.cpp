// Pictures of the Reports section for a person to look at: the hub on every report of a shop
// with sales, stock batches, vendors and expenses, and the expense form, in light and dark,
// English and Urdu, on the small till screen and the large one. Each picture is also checked
// for text that does not fit.
#include "screens/reports/ReportTestShop.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "app/widgets/lists/SectionTabs.h"
#include "program/ReportsScreens.h"
#include "screens/reports/expenses/ExpensesScreen.h"
#include "screens/reports/reports/ReportsScreen.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using mw::Json;

// Seeds one shop through API calls, then pictures the hub at every size chosen for the current
// look. Qt Test runs the slot once per data row, so each look gets its own environment and its own
// goods. Within a row, the sales, expenses and stock receipts are posted before any window exists,
// and all sizes share them. For each size a new window is built, its tabs are walked by index, and
// the expense form is opened last from the expenses tab.
class ReportsShots : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs this with reports() by the _data suffix, so renaming one slot means renaming
    // the other.
    void reports_data() { mwtest::addLookRows(true); }
    void reports();
};

void ReportsShots::reports() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR and not in the comma run");
    const mwtest::Look look = mwtest::fetchLook();
    // The expense and expiry dates below are literals, so the clock is pinned first; with a moving
    // clock their distance from today would change from run to run.
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env({.modules = {"vendors", "batches_expiry"}});
    env.signInAs("owner");
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    mwtest::sellReportGoods(env);
    if (!look.shop.isEmpty()) {
        // Two of the hard shop's shawls on the report's day: figures of seven digits.
        const Json shawl{{"product_variant_id", env.shop().variants.at(mwtest::kHardShawl)}, {"quantity", 2}};
        env.call("POST", "/sales",
                 Json{{"lines", Json::array({shawl})},
                      {"payments", Json::array({Json{{"method", "card"}, {"amount", 1234567.50}}})}},
                 env.state().api().token().value_or(""));
    }
    env.call(
        "POST", "/expenses",
        Json{{"expense_date", "2026-12-02"}, {"category", "Rent"}, {"amount", 100}, {"paid_by", "bank"}});
    env.call("POST", "/expenses",
             Json{{"expense_date", "2026-12-09"},
                  {"category", "Utilities"},
                  {"amount", 42.5},
                  {"paid_by", "mobile_wallet"},
                  {"note", "Electricity, November"}});
    const Json supplier = env.call("POST", "/suppliers", Json{{"name", "Dairy Co"}})["data"];
    // Six units are ordered and the loop below receives 2 and then 3, so 5 arrive and one stays
    // outstanding.
    const Json order = env.call(
        "POST", "/purchase-orders",
        Json{{"supplier_id", supplier["id"]},
             {"lines", Json::array({Json{{"product_variant_id", env.shop().variants.at("Cheddar 200g")},
                                         {"quantity_ordered", 6},
                                         {"unit_cost", 2}}})}})["data"];
    // Each pass posts a separate receipt against the same order line, giving two batches. The
    // batch number takes the day from the date: substr(8) of "2026-12-11" is "11", hence "B-11",
    // and the other is "B-30".
    for (const auto& [quantity, expiry] : {std::pair{2, "2026-12-11"}, std::pair{3, "2026-12-30"}})
        env.call("POST", "/purchase-orders/" + order["id"].dump() + "/receive",
                 Json{{"lines", Json::array({Json{{"line_id", order["lines"][0]["id"]},
                                                  {"quantity", quantity},
                                                  {"batch_number", "B-" + std::string(expiry).substr(8)},
                                                  {"expiry_date", expiry}}})}});

    const QList<QSize> sizes = mwtest::tillScreenSizes();
    for (const QSize size : mwtest::picturedSizes(look, sizes)) {
        // The hard shop's pages stand in the frame, beside its navigation, as a till shows them.
        std::unique_ptr<QWidget> holder;
        // Stays null when the frame is used, which tells the code after show() that the hub must
        // still be found there.
        mw::ReportsScreen* hub = nullptr;
        if (look.shop.isEmpty()) {
            holder = std::make_unique<QWidget>();
            auto* column = new QVBoxLayout(holder.get());
            column->setContentsMargins(0, 0, 0, 0);
            // The holder owns the hub as its parent, so both go when the unique_ptr ends with this
            // size.
            hub = new mw::ReportsScreen(holder.get());
            column->addWidget(hub);
        } else {
            mw::registerReportsScreens();
            holder = std::make_unique<mw::NavigationFrame>(env.state());
        }
        QWidget& window = *holder;
        mwtest::placeOnScreen(&window, size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (!hub) {
            auto* frame = static_cast<mw::NavigationFrame*>(holder.get());
            frame->openSection("Reports");
            hub = frame->currentScreen()->findChild<mw::ReportsScreen*>();
            // findChild looks only at descendants, so the cast covers the case where the current
            // screen is itself the hub.
            if (!hub)
                hub = qobject_cast<mw::ReportsScreen*>(frame->currentScreen());
            QVERIFY(hub);
        }
        // Names the pictures by tab position, so the order must follow the hub's tabs; the
        // comparison below checks only the count.
        const QStringList keys{"sales",     "profit", "profit-loss", "expenses", "cashiers", "payments",
                               "purchases", "stock",  "expiry",      "vendors",  "tills",    "activity"};
        QCOMPARE(hub->labels().size(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            hub->tabs()->setCurrentIndex(i);
            QVERIFY(mwtest::waitLoaded(hub->currentPage()));
            const QString name = keys[i] + "-" + mwtest::sizeTag(size);
            QVERIFY2(!mwtest::saveScreenshot(&window, "reports", name, look).isEmpty(), qPrintable(name));
        }
        // Index 3 is "expenses" in the keys above. If another page stood there, the cast would
        // give null and the check below would stop the test.
        hub->tabs()->setCurrentIndex(3);
        auto* expenses = qobject_cast<mw::ExpensesScreen*>(hub->currentPage());
        QVERIFY(expenses && mwtest::waitLoaded(expenses));
        // Set up before the click that opens the dialog. A failed QVERIFY in here returns only
        // from the lambda, so the outcome is checked again after the click.
        auto form = mwtest::whenModal<QDialog>([&](QDialog* d) {
            QVERIFY(!mwtest::saveScreenshot(d, "reports", "expense-form-" + mwtest::sizeTag(size), look)
                         .isEmpty());
            const QString why = mwtest::whyNotShownWhole(mwtest::child<QWidget>(d, "expense_ok"));
            QVERIFY2(why.isEmpty(), qPrintable(why));
            d->reject();
        });
        QTest::mouseClick(expenses->addButton(), Qt::LeftButton);
        // ran() is tested as well, because a form that never opened would leave no failure text of
        // its own.
        QVERIFY2(form.ran() && form.failure().isEmpty(), qPrintable(form.failure()));
    }
}

// The moc include after this is needed because the Q_OBJECT class is declared in a .cpp file.
MIRROWEN_QTEST_MAIN(ReportsShots)
#include "tst_ReportsShots.moc"
