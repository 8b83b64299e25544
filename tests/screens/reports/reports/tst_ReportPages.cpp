// The report pages through the widgets against the real backend on a fixed clock: the rows
// and totals of a shop worked out by hand, the exports (cells that start like a formula reach
// the spreadsheet as text), the range presets and picker, the latest range winning, and a
// failed load that keeps what was there to export.
#include "screens/reports/ReportTestShop.h"
#include "screens/support/DrawnTexts.h"
#include "screens/support/Screenshots.h"
#include "screens/support/TableFigures.h"
#include "support/PdfTools.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavRail.h"
#include "app/widgets/forms/DatePicker.h"
#include "app/widgets/lists/SectionTabs.h"
#include "i18n/MoneyFormat.h"
#include "screens/reports/ranges/CardRow.h"
#include "screens/reports/ranges/DayRangeBar.h"
#include "screens/reports/ranges/RangeChip.h"
#include "screens/reports/ranges/ShareBar.h"
#include "screens/reports/reports/ActivityReport.h"
#include "screens/reports/reports/CashiersReport.h"
#include "screens/reports/reports/ExpiryReport.h"
#include "screens/reports/reports/PaymentsReport.h"
#include "screens/reports/reports/ProfitLossReport.h"
#include "screens/reports/reports/ProfitReport.h"
#include "screens/reports/reports/PurchasesReport.h"
#include "screens/reports/reports/ReportsScreen.h"
#include "screens/reports/reports/SalesReport.h"
#include "screens/reports/reports/StockReport.h"
#include "screens/reports/reports/VendorSalesReport.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

using mw::Json;

namespace {

// A label that is not there gives a text with its name in it, so the comparison fails saying which
// label is missing instead of following a null pointer.
QString reportLabelText(QWidget* root, const char* name) {
    auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? mwtest::shownText(label->text())
                 : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Returns object names, such as "rangePreset_30", so a test can compare the whole selection at
// once: a second chip lit by mistake fails as surely as the wrong one. An empty list means the
// range matches no preset.
QStringList chipsSelected(QWidget* root) {
    QStringList out;
    for (auto* chip : root->findChildren<mw::RangeChip*>())
        if (chip->isSelected())
            out << chip->objectName();
    return out;
}

// The profit, cashiers and payments pages write amounts through formatAmount, while the sales,
// stock value and statement figures below are compared with formatMoney. A check has to use the
// same one as its page.
QString reportMoney(double v) {
    return mw::formatAmount(v);
}

// The reports hub as the frame holds it on a screen of that size: beside the navigation rail,
// under the top bar; the window shown.
mw::ReportsScreen* showFramedHub(QWidget& window, QSize screen) {
    // A screen 768 pixels high leaves 704 for the hub, and the width loses the rail's. The window
    // and not the hub is sized, and the layout without margins passes the whole of it on.
    window.resize(screen - QSize(mw::NavRail::railWidth, 64));
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* hub = new mw::ReportsScreen(&window);
    column->addWidget(hub);
    window.show();
    // Null when the window is not exposed in time, which callers must check before use. The hub
    // belongs to the window, so it goes when the window does.
    return QTest::qWaitForWindowExposed(&window) ? hub : nullptr;
}

}  // namespace

class ReportPagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

  private slots:
    // Runs once ahead of the tests. The exports are looked for under the same home_, so the two
    // must not drift apart.
    void initTestCase() { qputenv("USERPROFILE", home_.path().toUtf8()); }
    // Some of the answers below capture a test's local variables by reference. They are static, so
    // they have to be dropped once the test returns, passed or failed, before another click can
    // call them.
    void cleanup() { mw::DatePicker::setAnswers({}, {}); }

    void profitShowsTheHandWorkedFiguresAndExportsThem();
    void cashiersAndPaymentsShowTheirRowsAndExport();
    void presetsAndPickerSetTheRangeAndTheChip();
    void theLatestRangeIsTheOneShown();
    void presetsCountLocalDaysAcrossAClockChange();
    void aFailedReloadKeepsTheEarlierReplyToExport();
    void salesPurchasesAndStockShowTheirTables();
    void vendorsGatherSalesWithoutAVendor();
    void expiryListsBatchesByWindow();
    void profitAndLossMatchesTheStatement();
    void exportsReadInTheInterfaceLanguage();
    void hubTabsFollowTheFeatures();
    void aTableKeepsItsReplyAndItsLookWhileShown();
    void tableFiguresShowWholeOnEveryScreen();
    void salesAndProfitScrollAsOnePage();
};

// The goods sold are three Tea Tins for 30 that cost 18, and two Jam Jars for 10 that cost 14. So
// revenue is 40, cost 32 and profit 8, and 8 of 40 is the 20% in the caption. Most tests below
// build on the same sales.
void ReportPagesTest::profitShowsTheHandWorkedFiguresAndExportsThem() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mwtest::sellReportGoods(env);
    mw::ProfitReport page;
    page.resize(1000, 640);
    page.show();
    QVERIFY(mwtest::waitLoaded(&page));
    // The page opens on thirty days back from 14 December, and one request for that exact range
    // proves both the default and that it is asked for once.
    QCOMPARE(env.calls().count("GET", "/reports/profit?from=2026-11-14&to=2026-12-14"), 1);
    QCOMPARE(reportLabelText(&page, "profitRevenueValue"), reportMoney(40));
    QCOMPARE(reportLabelText(&page, "profitCostValue"), reportMoney(32));
    QCOMPARE(reportLabelText(&page, "profitGrossValue"), reportMoney(8));
    QCOMPARE(reportLabelText(&page, "profitGrossCaption"), QString("Gross profit \u00B7 20%"));
    // Margins are per row: 12 of 30 is 40%, and -4 of 10 is -40%. The jar is sold below cost so
    // that a negative profit is on the table.
    const auto rows = mwtest::tableTexts(&page, "profitTable");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0],
             (QStringList{"Tea Tin", "3", reportMoney(30), reportMoney(18), reportMoney(12), "40%"}));
    QCOMPARE(rows[1],
             (QStringList{"=Jam Jar", "2", reportMoney(10), reportMoney(14), reportMoney(-4), "-40%"}));
    // The loss stands out in red and bold.
    auto* table = page.findChild<mw::RecordTable*>("profitTable");
    // Column 4 is the profit. The tea's cell in the same column must have no colour of its own, or
    // the loss would not stand out.
    QVERIFY(table->model()->cell(1, 4)->bold);
    QVERIFY(table->model()->cell(1, 4)->colour.isValid());
    QVERIFY(!table->model()->cell(0, 4)->colour.isValid());
    // At 1000 px the three cards stand in a row; at 699 px they are stacked.
    QVERIFY(!page.findChild<mw::CardRow*>("profitSummary")->isStacked());
    page.resize(699 + 0, 640);
    // A resize reaches the cards through the layout, so the width is waited for before the
    // stacking is read. Without the wait the old row of three could still be seen.
    QTRY_VERIFY(page.findChild<mw::CardRow*>("profitSummary")->width() < 700);
    QVERIFY2(page.findChild<mw::CardRow*>("profitSummary")->isStacked(),
             qPrintable(QString::number(page.findChild<mw::CardRow*>("profitSummary")->width())));

    const QStringList lines = mwtest::exportCsvLines(page.exportButton(), home_);
    // Four entries: the file's name, the headings and one line for each of the two products. The
    // totals on the cards are not exported.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].startsWith("profit-"), qPrintable(lines[0]));
    QCOMPARE(lines[1], QString("Product,Quantity,Revenue (ex tax),Cost,Profit,Margin %"));
    QCOMPARE(lines[2], QString("Tea Tin,3.0,30.0,18.0,12.0,40.0"));
    // The apostrophe goes before the name that starts with an equals sign, but not before -4.0: a
    // negative number has to stay a number in the spreadsheet. Figures have a decimal point
    // whatever the shop's money format.
    QCOMPARE(lines[3], QString("'=Jam Jar,2.0,10.0,14.0,-4.0,-40.0"));
    QCOMPARE(page.exportTitle(), QString("Profit"));

    // In Urdu the margin still reads "20%", its sign after the digits.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("ur"));
    {
        // A second page is made because this one is to be built in Urdu from the start.
        mw::ProfitReport urdu;
        urdu.resize(1000, 640);
        urdu.show();
        QVERIFY(mwtest::waitLoaded(&urdu));
        auto* caption = urdu.findChild<QLabel*>(QStringLiteral("profitGrossCaption"));
        QVERIFY(caption);
        // Read from what is painted and not from the label's string: right-to-left layout can move
        // the percent sign to the other side of the digits while the string stays the same.
        const QString drawn = mwtest::withoutBlanks(mwtest::drawnLines(caption).join(QString()));
        // Back to English before the check, since a failed check returns at once and would leave
        // Urdu to the tests that follow.
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
        QVERIFY2(drawn.contains(QStringLiteral("20%")), qPrintable(drawn));
    }
}

void ReportPagesTest::cashiersAndPaymentsShowTheirRowsAndExport() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mwtest::sellReportGoods(env);
    {
        mw::CashiersReport page;
        page.resize(1000, 600);
        page.show();
        QVERIFY(mwtest::waitLoaded(&page));
        const auto rows = mwtest::tableTexts(&page, "cashiersTable");
        QCOMPARE(rows.size(), 1);
        // The first cell, the cashier's name, is left out. Two sales worth 40 with nothing
        // returned give a net of 40 and an average of 20.
        QCOMPARE(rows[0].mid(1), (QStringList{"2", reportMoney(40), "0 \u00B7 " + reportMoney(0),
                                              reportMoney(40), reportMoney(0), reportMoney(20)}));
        const QStringList lines = mwtest::exportCsvLines(page.exportButton(), home_);
        QVERIFY2(lines.value(0).startsWith("cashiers-"), qPrintable(lines.value(0)));
        // The page joins the count and total of returns in one cell, "0 · 0", and the export
        // splits them, so the file has eight columns for the table's seven.
        QCOMPARE(lines.value(1),
                 QString("Cashier,Sales,Sales total,Returns,Returns total,Net,Discounts given,Average sale"));
        QVERIFY2(lines.value(2).endsWith(",2,40.0,0,0.0,40.0,0.0,20.0"), qPrintable(lines.value(2)));
        QCOMPARE(page.exportTitle(), QString("Cashiers"));
    }
    // An unknown method key shows as it stands, on the page and in the export.
    env.calls().rewrite = [](const std::string& key, Json& reply) {
        // The key holds the method, the path and the query, so it is matched by how it begins. The
        // added row has a total of 0, which leaves the takings and the other shares as they were.
        if (key.rfind("GET /reports/payments", 0) == 0)
            reply["data"].push_back(Json{{"method", "voucher_x"}, {"payments", 1}, {"total", 0.0}});
    };
    mw::PaymentsReport page;
    page.resize(1000, 600);
    page.show();
    QVERIFY(mwtest::waitLoaded(&page));
    QCOMPARE(reportLabelText(&page, "takingsValue"), reportMoney(40));
    QStringList methods;
    for (auto* l : page.findChildren<QLabel*>("paymentMethod"))
        methods << mwtest::shownText(l->text());
    QCOMPARE(methods.size(), 3);
    QCOMPARE(methods[2], QString("voucher_x"));
    QList<double> shares;
    for (auto* bar : page.findChildren<mw::ShareBar*>("paymentShare"))
        shares << bar->fraction();
    // Each bar is a method's part of the takings: 30 of 40, 10 of 40 and 0 of 40.
    QCOMPARE(shares, (QList<double>{0.75, 0.25, 0.0}));
    const QStringList lines = mwtest::exportCsvLines(page.exportButton(), home_);
    QCOMPARE(lines.value(1), QString("Method,Payments,Total"));
    // Entry 4 because the file's name, the headings and the two real methods come before it.
    QCOMPARE(lines.value(4), QString("voucher_x,1,0.0"));
    // Cleared once the page has been read, so the made-up method goes into no later reply.
    env.calls().rewrite = nullptr;
}

void ReportPagesTest::presetsAndPickerSetTheRangeAndTheChip() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::ProfitReport page;
    page.resize(1000, 600);
    page.show();
    QVERIFY(mwtest::waitLoaded(&page));
    // The chip is lit because the opening range equals the preset's, before anything has been
    // clicked.
    QCOMPARE(chipsSelected(&page), QStringList{"rangePreset_30"});
    QCOMPARE(mwtest::shownText(page.bar()->rangeButton()->text()),
             QString("Nov 14, 2026 \u2013 Dec 14, 2026"));

    struct Case {
        // The dates the picker is to answer with, and the chips that should light up for them.
        QDate start, end;
        QStringList selected;
    };
    // The third range is as long as the first, seven days back, but ends on 13 December. A preset
    // has to end today, so no chip may light: matching on length alone would fail here.
    const QList<Case> cases{{QDate(2026, 12, 7), QDate(2026, 12, 14), {"rangePreset_7"}},
                            {QDate(2026, 12, 14), QDate(2026, 12, 14), {"rangePreset_0"}},
                            {QDate(2026, 12, 6), QDate(2026, 12, 13), {}}};
    QDate offeredFirst, offeredLast;
    for (const Case& c : cases) {
        // The first answer, for a single date, is left empty; only the range picker is asked here.
        // The answer also notes the earliest and latest day the page offered, for the checks after
        // the loop.
        mw::DatePicker::setAnswers({}, [&](QDate first, QDate last, mw::DatePicker::Range) {
            offeredFirst = first;
            offeredLast = last;
            return std::optional<mw::DatePicker::Range>(mw::DatePicker::Range{c.start, c.end});
        });
        QTest::mouseClick(page.bar()->rangeButton(), Qt::LeftButton);
        QVERIFY(mwtest::waitLoaded(&page));
        QCOMPARE(chipsSelected(&page), c.selected);
        // A range picked by hand must be asked for with its own two dates, and once.
        QCOMPARE(
            env.calls().count("GET", "/reports/profit?from=" + c.start.toString(Qt::ISODate).toStdString() +
                                         "&to=" + c.end.toString(Qt::ISODate).toStdString()),
            1);
    }
    // The limits the page gives the picker: the start of 2020, and the day after the clock's
    // today.
    QCOMPARE(offeredFirst, QDate(2020, 1, 1));
    QCOMPARE(offeredLast, QDate(2026, 12, 15));
    // A dismissed picker changes nothing and sends nothing.
    const int loads = env.calls().countMethod("GET");
    // Without this flag the test would also pass if the click never reached the picker.
    bool asked = false;
    mw::DatePicker::setAnswers({}, [&asked](QDate, QDate, mw::DatePicker::Range) {
        asked = true;
        // An empty answer stands for a picker closed without a choice.
        return std::nullopt;
    });
    QTest::mouseClick(page.bar()->rangeButton(), Qt::LeftButton);
    QTRY_VERIFY(asked);
    // A load starts from the event loop and not within the call, so the loop is given a moment in
    // which an unwanted request would go out before the count is compared.
    QTest::qWait(20);
    QCOMPARE(env.calls().countMethod("GET"), loads);
    // "Today" asks for today alone; after midnight the range no longer ends today.
    QTest::mouseClick(page.findChild<mw::RangeChip*>("rangePreset_0"), Qt::LeftButton);
    QVERIFY(mwtest::waitLoaded(&page));
    // The count is 2 because the second range picked above was today alone too, with the same
    // address.
    QCOMPARE(env.calls().count("GET", "/reports/profit?from=2026-12-14&to=2026-12-14"), 2);
    // One day on, the range still holds 14 December while today is the 15th. The bar learns of it
    // through refresh, and the "Today" chip must go out although the range has not moved.
    clock.advanceSeconds(24 * 3600);
    page.bar()->refresh();
    QCOMPARE(chipsSelected(&page), QStringList());
}

void ReportPagesTest::theLatestRangeIsTheOneShown() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mwtest::sellReportGoods(env);
    mw::SalesReport page;
    page.resize(1000, 600);
    page.show();
    QVERIFY(mwtest::waitLoaded(&page));
    // Two presets before the event loop comes round: only the second is asked for and shown.
    const int before = env.calls().countMethod("GET");
    // Neither call may send at once. Loads wait for the event loop, so the second preset replaces
    // the first, and a page that loaded inside applyPreset would raise the count by two.
    page.applyPreset(30);
    page.applyPreset(0);
    QVERIFY(mwtest::waitLoaded(&page));
    // One request more than before, and it is for 14 December alone, so the thirty-day range was
    // not sent and then thrown away.
    QCOMPARE(env.calls().countMethod("GET"), before + 1);
    QCOMPARE(env.calls().count("GET", "/reports/sales?from=2026-12-14&to=2026-12-14"), 1);
    // The lit chip must agree with the data shown, so it follows the last preset as well.
    QCOMPARE(chipsSelected(&page), QStringList{"rangePreset_0"});
}

void ReportPagesTest::presetsCountLocalDaysAcrossAClockChange() {
    // Half past midnight on 15 March 2027 in New York, the day after the clocks went forward
    // (morning in Karachi): seven days back is 8 March in both, though 168 hours back is the
    // evening of 7 March in New York.
    mwtest::FixedClock clock("2027-03-15 04:30:00");
    // The clock's text is in UTC: 04:30 is 00:30 in New York, four hours behind after the change,
    // and 09:30 in Karachi, five hours ahead. The local date is 15 March in both.
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::CashiersReport page;
    page.show();
    QVERIFY(mwtest::waitLoaded(&page));
    // Thirty calendar days back from 15 March go through a February of 28 days to 13 February, and
    // the change of clocks lies within this range too.
    QCOMPARE(env.calls().count("GET", "/reports/cashiers?from=2027-02-13&to=2027-03-15"), 1);
    page.applyPreset(7);
    QVERIFY(mwtest::waitLoaded(&page));
    // A start found by subtracting hours would ask from 7 March in New York, so the address itself
    // is the proof.
    QCOMPARE(env.calls().count("GET", "/reports/cashiers?from=2027-03-08&to=2027-03-15"), 1);
    // The chip is matched by calendar days as well, or it would stay dark across the clock change
    // even with the right range.
    QCOMPARE(chipsSelected(&page), QStringList{"rangePreset_7"});
}

void ReportPagesTest::aFailedReloadKeepsTheEarlierReplyToExport() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mwtest::sellReportGoods(env);
    mw::ProfitReport page;
    page.resize(1000, 600);
    page.show();
    QVERIFY(mwtest::waitLoaded(&page));
    // Set after a good load, so there is an earlier reply for the page to hold on to.
    env.calls().failing = {"GET /reports/profit"};
    page.applyPreset(7);
    QVERIFY(mwtest::waitLoaded(&page));
    // waitLoaded returns true here too, for it waits for the end of a load and not for its
    // success. The status tells the two apart.
    QCOMPARE(page.page()->status(), mw::ListPage::Status::Failed);
    QCOMPARE(reportLabelText(&page, "errorRetryMessage"),
             QString("Could not load this report.\nconnection lost"));
    // The error stands in place of the table, yet export still works on the reply from before, and
    // the range can still be changed to get out of the failure.
    QVERIFY(page.exportButton()->isEnabled());
    QVERIFY(page.bar()->rangeButton()->isEnabled());
    const QStringList lines = mwtest::exportCsvLines(page.exportButton(), home_);
    // The name, the headings and the two products of the first load: the failed one has not
    // emptied them.
    QCOMPARE(lines.size(), 4);
    // Retry loads again once the backend answers.
    env.calls().failing.clear();
    QTest::mouseClick(page.findChild<QPushButton*>("errorRetryButton"), Qt::LeftButton);
    QVERIFY(mwtest::waitLoaded(&page));
    QCOMPARE(page.page()->status(), mw::ListPage::Status::Loaded);

    // The plain tables show the error with Retry too, instead of a spinner that stays.
    env.calls().failing = {"GET /reports/stock"};
    // This page fails on its first load, so it has no earlier reply at all, and must still end in
    // the error with its button.
    mw::StockReport stock;
    stock.show();
    QVERIFY(mwtest::waitLoaded(&stock));
    QCOMPARE(stock.page()->status(), mw::ListPage::Status::Failed);
    QVERIFY(stock.findChild<QPushButton*>("errorRetryButton"));
}

void ReportPagesTest::salesPurchasesAndStockShowTheirTables() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mwtest::sellReportGoods(env);
    {
        // A revenue sent as text reads as its number; one that does not read counts as 0.
        env.calls().rewrite = [](const std::string& key, Json& reply) {
            // The tea's 30 is sent as the text "30.00" and a third product gets a revenue that is
            // no number. Only replies for the sales report are touched.
            if (key.rfind("GET /reports/sales", 0) == 0) {
                reply["data"][0]["revenue"] = "30.00";
                reply["data"].push_back(Json{{"name", "Odd"}, {"quantity_sold", 1}, {"revenue", "n/a"}});
            }
        };
        mw::SalesReport page;
        page.resize(1000, 600);
        page.show();
        QVERIFY(mwtest::waitLoaded(&page));
        // Still 40: 30 read from the text, the jar's 10, and 0 for the row that could not be read.
        QCOMPARE(reportLabelText(&page, "salesTotalValue"), mw::formatMoney(40));
        const auto rows = mwtest::tableTexts(&page, "salesTable");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (QStringList{"Tea Tin", "3", mw::formatMoney(30)}));
        // The unreadable row is kept and shows 0, so its product and quantity stay in sight
        // instead of the row being dropped.
        QCOMPARE(rows[2], (QStringList{"Odd", "1", mw::formatMoney(0)}));
        env.calls().rewrite = nullptr;
        // Loaded again with the rewriting off, so the page ends on the backend's own figures.
        page.applyPreset(7);
        QVERIFY(mwtest::waitLoaded(&page));
        // Nothing was bought: the empty block, no export anywhere on these pages.
        QVERIFY(!page.findChild<QPushButton*>("exportButton"));
    }
    {
        // Nothing here buys stock, so the load succeeds with no rows and gives the empty block and
        // not an error.
        mw::PurchasesReport page;
        page.show();
        QVERIFY(mwtest::waitLoaded(&page));
        QCOMPARE(reportLabelText(&page, "emptyStateTitle"), QString("No purchases in this period"));
        QCOMPARE(reportLabelText(&page, "emptyStateMessage"), QString("Try a wider date range."));
    }
    mw::StockReport page;
    page.resize(1000, 600);
    page.show();
    QVERIFY(mwtest::waitLoaded(&page));
    // Looked up by name, because the test does not fix the order of the stock rows.
    QMap<QString, QStringList> byName;
    for (const QStringList& row : mwtest::tableTexts(&page, "stockTable"))
        byName[row[0]] = row;
    // With 3 in the second column against 5 in the third, the croissant is low; the loaf shows the
    // other state, so the status is worked out per row.
    QCOMPARE(byName.value("Croissant"), (QStringList{"Croissant", "3", "5", "Low stock"}));
    QCOMPARE(byName.value("Bread Loaf").value(3), QString("In stock"));
    // Stock is how things stand now, so the address has no range.
    QCOMPARE(env.calls().count("GET", "/reports/stock"), 1);
}

void ReportPagesTest::vendorsGatherSalesWithoutAVendor() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    // The vendors module is switched on for this environment, as the hub's test shows that tab
    // only with it.
    mwtest::ScreenTestEnv env({.modules = {"vendors"}});
    env.signInAs("owner");
    mwtest::sellReportGoods(env);
    mw::VendorSalesReport page;
    page.resize(1000, 600);
    page.show();
    QVERIFY(mwtest::waitLoaded(&page));
    QCOMPARE(env.calls().count("GET", "/reports/vendors?from=2026-11-14&to=2026-12-14"), 1);
    // The status is checked with the page's own error as the message, so a refusal by the backend
    // explains itself in the test's output.
    QVERIFY2(page.page()->status() == mw::ListPage::Status::Loaded, qPrintable(page.page()->error()));
    QCOMPARE(chipsSelected(&page), QStringList{"vendorDays_30"});
    auto rows = mwtest::tableTexts(&page, "vendorSalesTable");
    QCOMPARE(rows.size(), 1);
    // The goods sold have no vendor, so both products, 3 + 2 units and the whole 40 fall into one
    // row instead of being left out.
    QCOMPARE(rows[0], (QStringList{"No vendor", "2", "5", mw::MoneyFormat::current().format(40), "100%"}));
    QStringList lines = mwtest::exportCsvLines(page.exportButton(), home_);
    QVERIFY2(lines.value(0).startsWith("sales-by-vendor-"), qPrintable(lines.value(0)));
    QCOMPARE(lines.value(1), QString("Vendor,Products,Units,Revenue,Share %"));
    QCOMPARE(lines.value(2), QString("No vendor,2,5.0,40.0,100.0"));

    // A small share keeps its decimal in the export, and units show in their shortest form.
    env.calls().rewrite = [](const std::string& key, Json& reply) {
        // Acme's share of 0.5 and its 2.5 units are picked to show rounding: figures that are
        // already whole would look the same on the page and in the file.
        if (key.rfind("GET /reports/vendors", 0) == 0)
            reply["data"].push_back(
                Json{{"vendor", "Acme"}, {"products", 1}, {"units", 2.5}, {"revenue", 0.2}, {"share", 0.5}});
    };
    QTest::mouseClick(page.findChild<mw::RangeChip*>("vendorDays_7"), Qt::LeftButton);
    QVERIFY(mwtest::waitLoaded(&page));
    QCOMPARE(env.calls().count("GET", "/reports/vendors?from=2026-12-07&to=2026-12-14"), 1);
    rows = mwtest::tableTexts(&page, "vendorSalesTable");
    // On the page the units take the shop's decimal sign, "2.5" or "2,5", with no padding zeros.
    QCOMPARE(rows.value(1).value(2), "2" + mw::MoneyFormat::current().decimalSeparator + "5");
    // The page rounds the share to a whole percent, 0.5 to 1%, while the export below keeps 0.5,
    // so the file must be made from the reply and not from the cells.
    QCOMPARE(rows.value(1).value(4), QString("1%"));
    lines = mwtest::exportCsvLines(page.exportButton(), home_);
    QCOMPARE(lines.value(3), QString("Acme,1,2.5,0.2,0.5"));
    env.calls().rewrite = nullptr;

    // A failed reload keeps the earlier rows to export.
    env.calls().failing = {"GET /reports/vendors"};
    // The ninety-day range fails, and the rows of the seven-day load stay behind for the export.
    QTest::mouseClick(page.findChild<mw::RangeChip*>("vendorDays_90"), Qt::LeftButton);
    QVERIFY(mwtest::waitLoaded(&page));
    QCOMPARE(page.page()->status(), mw::ListPage::Status::Failed);
    QVERIFY(page.exportButton()->isEnabled());
}

void ReportPagesTest::expiryListsBatchesByWindow() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env({.modules = {"batches_expiry"}});
    env.signInAs("owner");
    {
        // Looked at before any batch is received. With nothing to list there is nothing to export,
        // and the summary cards are not built at all.
        mw::ExpiryReport empty;
        empty.show();
        QVERIFY(mwtest::waitLoaded(&empty));
        QCOMPARE(reportLabelText(&empty, "emptyStateTitle"), mw::tr("Nothing is about to expire"));
        QVERIFY(!empty.exportButton()->isEnabled());
        QVERIFY(!empty.findChild<QWidget*>("expiredCard"));
    }
    // Batches come into being by receiving goods, so a supplier and an order are needed first: six
    // cheeses at 2 each.
    const Json supplier = env.call("POST", "/suppliers", Json{{"name", "Dairy Co"}})["data"];
    const Json order = env.call(
        "POST", "/purchase-orders",
        Json{{"supplier_id", supplier["id"]},
             {"lines", Json::array({Json{{"product_variant_id", env.shop().variants.at("Cheddar 200g")},
                                         {"quantity_ordered", 6},
                                         {"unit_cost", 2}}})}})["data"];
    const Json lineId = order["lines"][0]["id"];
    // Receives part of the one order line as a batch of its own. The three calls below take 1, 2
    // and 3, which together fill the order's 6 exactly, so a further call would go beyond it.
    const auto receive = [&](double quantity, const Json& batch, const char* expiry) {
        env.call("POST", "/purchase-orders/" + order["id"].dump() + "/receive",
                 Json{{"lines", Json::array({Json{{"line_id", lineId},
                                                  {"quantity", quantity},
                                                  {"batch_number", batch},
                                                  {"expiry_date", expiry}}})}});
    };
    receive(1, "OLD-1", "2026-12-11");  // expired three days ago
    receive(2, nullptr, "2026-12-14");  // expires today: not yet expired
    receive(3, "LATE", "2026-12-30");   // in 16 days
    mw::ExpiryReport page;
    page.resize(1000, 600);
    page.show();
    QVERIFY(mwtest::waitLoaded(&page));
    auto rows = mwtest::tableTexts(&page, "expiryTable");
    QCOMPARE(rows.size(), 3);
    // The row with the earliest date comes first. A batch already past its date says so in words,
    // the others give the days left.
    QCOMPARE(rows[0].mid(0, 3),
             (QStringList{"Cheddar 200g", "OLD-1", "2026-12-11 (" + mw::tr("expired") + ")"}));
    // A batch received without a number shows as a dash. Zero days left still counts as days and
    // not as expired.
    QCOMPARE(rows[1].mid(1, 2), (QStringList{"-", "2026-12-14 (0 " + mw::tr("days") + ")"}));
    // The first figure counts batches and the second is their value at cost: one expired batch of
    // 1 × 2. The two still to expire hold 2 + 3 cheeses, so the next card reads 2 and 10, not 5
    // and 10.
    QCOMPARE(reportLabelText(&page, "expiredValue"), "1 \u00B7 " + mw::formatMoney(2));
    QCOMPARE(reportLabelText(&page, "expiringValue"), "2 \u00B7 " + mw::formatMoney(10));
    const QStringList lines = mwtest::exportCsvLines(page.exportButton(), home_);
    QVERIFY2(lines.value(0).startsWith("expiry-"), qPrintable(lines.value(0)));
    QCOMPARE(lines.value(1), QString("Product,Batch,Expiry date,Days left,Quantity,Value"));
    // Days left go below zero in the file, from 14 December back to the 11th, where the page has
    // the word "expired".
    QVERIFY2(lines.value(2).startsWith("Cheddar 200g,OLD-1,2026-12-11,-3,"), qPrintable(lines.value(2)));
    // The missing batch number is an empty cell here; the dash belongs to the page.
    QVERIFY2(lines.value(3).startsWith("Cheddar 200g,,2026-12-14,0,"), qPrintable(lines.value(3)));
    // Seven days ahead drops the late batch; the expired one stays.
    QTest::mouseClick(page.findChild<mw::RangeChip*>("expiryDays_7"), Qt::LeftButton);
    QVERIFY(mwtest::waitLoaded(&page));
    QCOMPARE(env.calls().count("GET", "/reports/expiry?days=7"), 1);
    // The window only looks ahead: LATE, 16 days off, falls outside the seven, while the batch
    // that expired three days ago stays listed.
    rows = mwtest::tableTexts(&page, "expiryTable");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(chipsSelected(&page), QStringList{"expiryDays_7"});
}

void ReportPagesTest::profitAndLossMatchesTheStatement() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mwtest::sellReportGoods(env);
    // Turns the statement into one text a line, "label [margin] = amount", in the order the lines
    // were built. The margin is added only where a line has that label, so a margin that should be
    // absent shows up in the comparison too.
    const auto statement = [](QWidget* page) {
        QStringList out;
        for (auto* line : page->findChildren<QWidget*>("statementLine")) {
            QString text = line->findChild<QLabel*>("statementLabel")->text();
            if (auto* suffix = line->findChild<QLabel*>("statementSuffix"))
                text += " [" + mwtest::shownText(suffix->text()) + "]";
            out << text + " = " + mwtest::shownText(line->findChild<QLabel*>("statementAmount")->text());
        }
        return out;
    };
    {
        mw::ProfitLossReport page;
        page.resize(1000, 600);
        page.show();
        QVERIFY(mwtest::waitLoaded(&page));
        // Unlike the other reports this one opens on the month so far, as the expenses page does,
        // and its chips are the month presets.
        QCOMPARE(env.calls().count("GET", "/reports/pnl?from=2026-12-01&to=2026-12-14"), 1);
        QCOMPARE(chipsSelected(&page), QStringList{"monthPreset_this"});
        QVERIFY(page.findChild<QLabel*>("statementNoExpenses"));
        // With no expenses the net profit equals the gross: 8 of 40, so 20%.
        QCOMPARE(statement(&page).last(), mw::tr("Net profit") + " [20%] = " + mw::formatMoney(8));
        const QStringList lines = mwtest::exportCsvLines(page.exportButton(), home_);
        // The file writes costs as positive figures under their names, while the statement on the
        // page shows them with a minus. Both end on the same profit.
        QCOMPARE(lines.mid(1), (QStringList{"Item,Amount", "Revenue (ex tax),40.0", "Cost of goods,32.0",
                                            "Gross profit,8.0", "Total expenses,0.0", "Net profit,8.0"}));
    }
    env.call(
        "POST", "/expenses",
        Json{{"expense_date", "2026-12-02"}, {"category", "Rent"}, {"amount", 100}, {"paid_by", "bank"}});
    // A new page made after the expense was stored, so its first load already has it.
    mw::ProfitLossReport page;
    page.resize(1000, 600);
    page.show();
    QVERIFY(mwtest::waitLoaded(&page));
    // 8 less 100 is -92, and against a revenue of 40 that makes a margin of -230%. A margin below
    // -100% is right here and must not be cut off.
    QCOMPARE(statement(&page), (QStringList{mw::tr("Revenue (ex tax)") + " = " + mw::formatMoney(40),
                                            mw::tr("Cost of goods") + " = " + mw::formatMoney(-32),
                                            mw::tr("Gross profit") + " [20%] = " + mw::formatMoney(8),
                                            "Rent = " + mw::formatMoney(-100),
                                            mw::tr("Net profit") + " [-230%] = " + mw::formatMoney(-92)}));
    QVERIFY(!page.findChild<QLabel*>("statementNoExpenses"));
    // Each expense stands set in under the heading from the edge its language starts at, its
    // suggested category in the language.
    const auto expenseInset = [](QWidget* report, const QString& expense) {
        // Measures on the painted text, since the inset is a matter of where the letters end up.
        // It gives the distance in pixels by which the expense is set in from the heading.
        QWidget* card = report->findChild<QWidget*>("statementCard");
        std::optional<QRectF> heading, rent;
        for (const mwtest::DrawnRun& run : mwtest::drawnRuns(card)) {
            // Where the run's letters begin: blanks it starts with set them in too.
            qsizetype blanks = 0;
            // Counts the blanks a run starts with; their width is taken off below so that both
            // boxes start at a letter. Otherwise an inset made of blanks would be measured as
            // none.
            while (blanks < run.text.size() && run.text[blanks].isSpace())
                ++blanks;
            const double skip = QFontMetricsF(card->font()).horizontalAdvance(run.text.left(blanks));
            // Only the left and right edges are used, so a height of 1 will do.
            const QRectF box(run.at.x() + skip, run.at.y(), run.width - skip, 1);
            if (run.text.contains(mw::tr("Expenses")))
                heading = box;
            else if (run.text.contains(expense))  // one word: a blank may be drawn in a font of its own
                rent = box;
        }
        // Nothing was measured if either text was not painted. The -1 then fails the check for at
        // least 8 instead of passing for an inset.
        if (!heading || !rent)
            return -1.0;
        // Measured from the edge the language starts at: the left edges are compared in English
        // and the right edges in Urdu, so a positive number means "further in" in both.
        return card->layoutDirection() == Qt::RightToLeft ? heading->right() - rent->right()
                                                          : rent->left() - heading->left();
    };
    QVERIFY2(expenseInset(&page, "Rent") >= 8, qPrintable(QString::number(expenseInset(&page, "Rent"))));
    if (!mwtest::commaShopRun()) {
        // A category of the shop's own keeps its English name in Urdu, and its place too.
        env.call("POST", "/expenses",
                 Json{{"expense_date", "2026-12-03"},
                      {"category", "Van hire"},
                      {"amount", 5},
                      {"paid_by", "cash"}});
        // Set after the expense is stored and before the page is built, so the page has both rows
        // and its Urdu wording from the start.
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("ur"));
        mw::ProfitLossReport urdu;
        urdu.resize(1000, 600);
        urdu.show();
        QVERIFY(mwtest::waitLoaded(&urdu));
        const double suggested = expenseInset(&urdu, mw::tr("Rent"));
        // An English name keeps its own left-to-right order inside an Urdu line, so its last word
        // is the one nearest the right edge, where the line begins.
        const double own = expenseInset(&urdu, "hire");  // its end, on the leading edge
        // Both insets are already taken as numbers, so the language can go back before a check
        // that might leave the function.
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
        QVERIFY2(suggested >= 8 && own >= 8, qPrintable(QStringLiteral("%1 %2").arg(suggested).arg(own)));
    }
    const QStringList lines = mwtest::exportCsvLines(page.exportButton(), home_);
    QVERIFY2(lines.value(0).startsWith("profit_and_loss-"), qPrintable(lines.value(0)));
    // This page loaded before the van hire was stored, so its export has the rent alone. The slice
    // starts at 5, after the name, the headings, revenue, cost and gross profit.
    QCOMPARE(lines.mid(5), (QStringList{"Expense: Rent,100.0", "Total expenses,100.0", "Net profit,-92.0"}));
    // Last month had no sales: neither margin shows.
    QTest::mouseClick(page.findChild<mw::RangeChip*>("monthPreset_last"), Qt::LeftButton);
    QVERIFY(mwtest::waitLoaded(&page));
    // Last month is asked for whole, 1 to 30 November, and not cut at the 14th.
    QCOMPARE(env.calls().count("GET", "/reports/pnl?from=2026-11-01&to=2026-11-30"), 1);
    // With no revenue there is nothing to take a percentage of, so the margin label is left out
    // instead of showing 0% or the result of a division by zero.
    QVERIFY(!page.findChild<QLabel*>("statementSuffix"));
}

// In Urdu an export's headings and the statement's lines read as the screen shows them; the CSV
// keeps its numbers as numbers and the PDF shows money as the shop writes it, a loss with its
// minus in front.
void ReportPagesTest::exportsReadInTheInterfaceLanguage() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mwtest::sellReportGoods(env);
    env.call(
        "POST", "/expenses",
        Json{{"expense_date", "2026-12-02"}, {"category", "Rent"}, {"amount", 100}, {"paid_by", "bank"}});
    // From here on mw::tr gives Urdu, so the expected texts below are in the language under test
    // as well.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("ur"));
    // Puts English back when the function ends, including when a failed check returns early. It is
    // declared before the pages, so they are destroyed first and none of them lives through the
    // change back.
    struct Look {
        ~Look() { mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en")); }
    } restore;
    const auto pdfWords = [](const QString& path) {
        QStringList out;
        for (const mwtest::PdfWord& word : mwtest::pdfWords(path))
            out << word.text;
        // The blank at each end lets the first and last words be searched for with blanks around
        // them like the rest. Such a search matches whole words only: " -4 " is not found inside "
        // -40 ".
        return " " + out.join(' ') + " ";
    };

    mw::ProfitLossReport statement;
    statement.resize(1000, 600);
    statement.show();
    QVERIFY(mwtest::waitLoaded(&statement));
    // The category is translated first and then put into the translated sentence, since both parts
    // have to be in Urdu.
    const QString rent = mw::tr("Expense: {category}", {{"category", mw::tr("Rent").toStdString()}});
    // The headings and names are translated while the figures keep their decimal point, so a
    // spreadsheet still reads them as numbers.
    QCOMPARE(mwtest::exportCsvLines(statement.exportButton(), home_).mid(1),
             (QStringList{mw::tr("Item") + "," + mw::tr("Amount"), mw::tr("Revenue (ex tax)") + ",40.0",
                          mw::tr("Cost of goods") + ",32.0", mw::tr("Gross profit") + ",8.0", rent + ",100.0",
                          mw::tr("Total expenses") + ",100.0", mw::tr("Net profit") + ",-92.0"}));
    // The same page exported a second time, now as a PDF: the format is a choice made at each
    // export.
    const QString pdf = mwtest::exportedFile(statement.exportButton(), home_, "pdf");
    QVERIFY(!pdf.isEmpty());
    // Words as the page shows them, a blank either side of each ("40,00 €" is two words).
    QString words = pdfWords(pdf);
    for (const double amount : {40.0, 32.0, 100.0, -92.0})
        QVERIFY2(words.contains(" " + mw::formatMoney(amount) + " "), qPrintable(words));
    // English words left in the PDF would mean that a heading was not put through the translation.
    // The comparison above covers the CSV only.
    for (const char* english : {" Item ", " Amount ", " Revenue ", " Net "})
        QVERIFY2(!words.contains(english), english);

    mw::ProfitReport profit;
    profit.resize(1000, 640);
    profit.show();
    QVERIFY(mwtest::waitLoaded(&profit));
    const QStringList lines = mwtest::exportCsvLines(profit.exportButton(), home_);
    QCOMPARE(lines.value(1), (QStringList{mw::tr("Product"), mw::tr("Quantity"), mw::tr("Revenue (ex tax)"),
                                          mw::tr("Cost"), mw::tr("Profit"), mw::tr("Margin %")}
                                  .join(',')));
    // Product names are the shop's own and stay as entered, apostrophe included.
    QCOMPARE(lines.value(3), QString("'=Jam Jar,2.0,10.0,14.0,-4.0,-40.0"));
    // The margin column holds numbers and not money, so it is looked for as a plain "-40" without
    // the money format.
    words = pdfWords(mwtest::exportedFile(profit.exportButton(), home_, "pdf"));
    // The loss in the money format, the margin a plain number, each with its minus in front.
    for (const QString& cell : {mw::formatMoney(-4), mw::formatMoney(14), QString("-40")})
        QVERIFY2(words.contains(" " + cell + " "), qPrintable(cell + " in " + words));
}

void ReportPagesTest::hubTabsFollowTheFeatures() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    // The tables module adds no report, so this is the hub with neither of the two optional tabs:
    // ten of them.
    env.setModules({"tables"});
    env.signInAs("owner");
    mw::ReportsScreen hub;
    hub.resize(1100, 700);
    hub.show();
    QCOMPARE(hub.labels().size(), 10);
    QVERIFY(qobject_cast<mw::SalesReport*>(hub.currentPage()));
    // A page is built when its tab is shown and dropped when another is chosen.
    hub.tabs()->setCurrentIndex(2);
    // Index 2 is profit and loss, behind sales and profit; the figures test below uses the same
    // order.
    QVERIFY(qobject_cast<mw::ProfitLossReport*>(hub.currentPage()));
    // The old page goes by way of the event loop and not within the change of tab, so its absence
    // is waited for.
    QTRY_COMPARE(hub.findChildren<mw::SalesReport*>().size(), 0);
    // Announcements that leave both features as they are keep the tab.
    env.state().shop().notifyChanged();
    // Staying on index 2 shows that the tabs are rebuilt when the set of features changes, not at
    // each announcement about the shop.
    QCOMPARE(hub.tabs()->currentIndex(), 2);
    env.setModules({"vendors"});
    // Switching a module alone does not reach the hub; the profile has to be loaded again, and the
    // new tab is then waited for.
    env.state().reloadShopProfile();
    QTRY_COMPARE(hub.labels().size(), 11);
    // A changed set of tabs goes back to the first one, for an old index could now point at a
    // different report.
    QCOMPARE(hub.tabs()->currentIndex(), 0);
    QVERIFY(qobject_cast<mw::SalesReport*>(hub.currentPage()));
    QCOMPARE(hub.labels().at(8), mw::tr("Vendors"));
    env.setModules({"vendors", "batches_expiry"});
    env.state().reloadShopProfile();
    QTRY_COMPARE(hub.labels().size(), 12);
    // Expiry is placed before Vendors, pushing it from 8 to 9, so an index is only good for a
    // given set of modules.
    QCOMPARE(hub.labels().mid(8),
             (QStringList{mw::tr("Expiry"), mw::tr("Vendors"), mw::tr("Tills"), mw::tr("Activity")}));
    // Index 11 is the last of the twelve, which shows that the labels and the pages behind them
    // are still in step after the additions.
    hub.tabs()->setCurrentIndex(11);
    QVERIFY(qobject_cast<mw::ActivityReport*>(hub.currentPage()));
}

void ReportPagesTest::aTableKeepsItsReplyAndItsLookWhileShown() {
    // The money format is shared by the whole program, so the one found here is kept and put back
    // at the end.
    const mw::MoneyFormat before = mw::MoneyFormat::current();
    mw::MoneyFormat twoPlaces = before;
    twoPlaces.decimals = 2;
    mw::MoneyFormat::setCurrent(twoPlaces);
    auto reply = std::make_shared<const Json>(
        Json{{"data", Json::array({Json{{"name", "Tea"},
                                        {"quantity", 2},
                                        {"revenue", 10},
                                        {"cost", 4},
                                        {"profit", 6},
                                        {"margin", 60}},
                                   Json{{"name", "Cake"},
                                        {"quantity", 1},
                                        {"revenue", 3},
                                        {"cost", 5},
                                        {"profit", -2},
                                        {"margin", nullptr}}})},
             {"totals", Json{{"revenue", 13}, {"cost", 9}, {"profit", 4}}}});
    // Watches the reply without keeping it alive, so the test can see when its last owner lets go.
    const std::weak_ptr<const Json> watch = reply;
    QWidget holder;
    auto* body = mw::ProfitReport::buildTable(reply, &holder);
    // The test gives up its own hold, so from here the reply lives only if the table keeps it.
    reply.reset();
    // The rows are made as they are shown, from the reply the table keeps and in the money
    // format of the moment it was built.
    mw::MoneyFormat whole = twoPlaces;
    // The shop now changes to no decimals while the table is standing. Cells made after this must
    // not follow, or one table would mix two ways of writing money.
    whole.decimals = 0;
    mw::MoneyFormat::setCurrent(whole);
    auto* table = body->findChild<mw::RecordTable*>(QStringLiteral("profitTable"));
    QVERIFY(table);
    QVERIFY(!watch.expired());
    QCOMPARE(table->model()->rowCount(), 2);
    // Made only now, after the change, and still written with the two places it was built with.
    // Row 1 is the cake, 3 less 5.
    QCOMPARE(mwtest::shownText(table->model()->cell(1, 4)->text), twoPlaces.formatNumber(-2));
    // A margin sent as null shows as a dash and not as 0%.
    QCOMPARE(mwtest::shownText(table->model()->cell(1, 5)->text), QStringLiteral("-"));
    QVERIFY(table->model()->cell(1, 4)->colour.isValid());
    QCOMPARE(table->model()->cell(0, 0)->text, QStringLiteral("Tea"));
    QVERIFY(!table->model()->cell(0, 4)->colour.isValid());
    mw::MoneyFormat::setCurrent(before);
    // Deleted by hand, ahead of the holder that owns it, so that the next line can show the table
    // was the reply's last owner and nothing else held on to it.
    delete body;
    QVERIFY(watch.expired());
}

void ReportPagesTest::tableFiguresShowWholeOnEveryScreen() {
    mwtest::FixedClock clock(mwtest::kReportNow);
    // Both modules are on, which gives the full set of twelve tabs and puts vendors at index 9.
    mwtest::ScreenTestEnv env({.modules = {"vendors", "batches_expiry"}});
    env.signInAs("owner");
    mwtest::sellReportGoods(env);
    // A busy shop's figures: every amount and count of the cashiers' and vendors' rows grown.
    env.calls().rewrite = [](const std::string& key, Json& reply) {
        // A reply that is neither of the two reports passes unchanged.
        if (key.rfind("GET /reports/cashiers", 0) != 0 && key.rfind("GET /reports/vendors", 0) != 0)
            return;
        // Shares are percentages and ids are not amounts, so both are left alone; the id test
        // skips any field with those two letters together in its name. The rest are multiplied: a
        // total of 40 becomes 1,594,828 and a count of 2 becomes 79,741.4, so the counts get wide
        // as well.
        for (Json& row : reply["data"])
            for (auto& [field, value] : row.items())
                if (value.is_number() && field != "share" && field.find("id") == std::string::npos)
                    value = value.get<double>() * 39870.7;
    };
    const QList<QSize> sizes = mwtest::tillScreenSizes();
    // Only the first two sizes of the list are tried, each with a window and hub of its own.
    for (const QSize size : {sizes.first(), sizes.value(1)}) {
        QWidget window;
        mw::ReportsScreen* hub = showFramedHub(window, size);
        QVERIFY(hub);
        // The tabs in the hub's order: sales, profit, profit and loss, expenses, cashiers ... vendors.
        for (const auto& [key, tab] : {std::pair{"cashiers", 4}, std::pair{"vendors", 9}}) {
            // Choosing the tab builds the page afresh, so each pass loads and lays the table out
            // at this window's width.
            hub->tabs()->setCurrentIndex(tab);
            QVERIFY(mwtest::waitLoaded(hub->currentPage()));
            window.grab();  // the rows are made as they are painted
            // An empty answer means that no figure is cut; otherwise the text says which, and the
            // message adds the report and the screen size.
            const QString why = mwtest::whyFiguresCut(hub->currentPage());
            QVERIFY2(why.isEmpty(),
                     qPrintable(QStringLiteral("%1 at %2: %3").arg(key, mwtest::sizeTag(size), why)));
        }
    }
    env.calls().rewrite = nullptr;
}

// On a small till the sales and profit reports are one page that scrolls: the summary, every
// row of the table at its full height and the note, never a table squeezed to a row or two
// under the cards.
void ReportPagesTest::salesAndProfitScrollAsOnePage() {
    // One run is enough: the decimal sign has no bearing on what is checked here.
    if (mwtest::commaShopRun())
        QSKIP("the page's layout is not about the shop's decimals");
    mwtest::FixedClock clock(mwtest::kReportNow);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mwtest::sellReportGoods(env);
    // A busy shop: each report's two rows told 20 times over.
    env.calls().rewrite = [](const std::string& key, Json& reply) {
        // The question mark ties the match to the profit report's own path with a query, so a path
        // that merely begins the same way is left alone.
        if (key.rfind("GET /reports/sales", 0) != 0 && key.rfind("GET /reports/profit?", 0) != 0)
            return;
        // The rows are gathered in a new array, because adding to the one being walked could
        // invalidate the walk. Two rows 20 times over make the 40 expected below.
        Json rows = Json::array();
        for (int i = 0; i < 20; ++i)
            for (const Json& row : reply["data"])
                rows.push_back(row);
        reply["data"] = std::move(rows);
    };
    // The smallest case is the first size in the list, where a table with a scroll bar of its own
    // would have least room.
    QWidget window;
    mw::ReportsScreen* hub = showFramedHub(window, mwtest::tillScreenSizes().first());
    QVERIFY(hub);
    for (const auto& [key, tab] : {std::pair{"sales", 0}, std::pair{"profit", 1}}) {
        hub->tabs()->setCurrentIndex(tab);
        QVERIFY(mwtest::waitLoaded(hub->currentPage()));
        // Positions are read from here on, so the layouts have to be finished first.
        mwtest::settleLayouts();
        const QString name = QString::fromLatin1(key);
        auto* table = hub->currentPage()->findChild<mw::RecordTable*>(name + "Table");
        QVERIFY2(table, key);
        QCOMPARE(table->model()->rowCount(), 40);
        // Every row within the table's own view: the table never scrolls them itself.
        QCOMPARE(table->view()->verticalScrollBar()->maximum(), 0);
        // Rows count from 0, so 39 is the last of the 40.
        const QRect lastRow = table->view()->visualRect(table->model()->index(39, 0));
        // Together with the check before it: a table with nothing to scroll could still cut its
        // last row, so the row must lie wholly within the view.
        QVERIFY2(table->view()->viewport()->rect().contains(lastRow), key);
        // The page scrolls instead: at its end the last row and the note under it are in view.
        QScrollArea* page = nullptr;
        // Climbs from the table to the nearest scroll area around it. It starts at the parent, so
        // it finds the page's area and not the table's own view.
        for (QWidget* w = table->parentWidget(); w && !page; w = w->parentWidget())
            page = qobject_cast<QScrollArea*>(w);
        QVERIFY2(page, key);
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        // Scrolling moves widgets, so the layouts are settled again before positions are compared.
        mwtest::settleLayouts();
        // The row's place is in the table's coordinates and is carried over to those of the page's
        // view. The rectangle taken before the scrolling is still good, because the table itself
        // has not scrolled.
        const QRect lastOnPage(table->view()->viewport()->mapTo(page->viewport(), lastRow.topLeft()),
                               lastRow.size());
        QVERIFY2(page->viewport()->rect().contains(lastOnPage), key);
        // The note is checked only on a page that has one; without it the last row in view is
        // proof enough.
        if (auto* note = hub->currentPage()->findChild<QWidget*>("reportNote")) {
            const QString why = mwtest::whyNotShownWhole(note);
            QVERIFY2(why.isEmpty(), qPrintable(name + ": " + why));
        }
    }
    env.calls().rewrite = nullptr;
}

MIRROWEN_QTEST_MAIN(ReportPagesTest)
#include "tst_ReportPages.moc"
