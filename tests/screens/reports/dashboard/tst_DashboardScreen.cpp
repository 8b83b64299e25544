// The dashboard through its widgets against the real backend on a fixed clock: the figures of
// a shop with sales on several local days, the notices and where they lead, the load failure,
// the cashier's own view and the layout's two widths; the painters' geometry on their own.
#include "screens/reports/dashboard/DashboardFixtures.h"
#include "screens/support/DrawnTexts.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenChecks.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/Contrast.h"
#include "support/QtTestRegistry.h"

#include "app/kit/ListPage.h"
#include "app/state/ReportSums.h"
#include "app/theme/ActiveTheme.h"
#include "app/widgets/feedback/StatusChip.h"
#include "core/values/LocalDays.h"
#include "core/values/Times.h"
#include "i18n/MoneyFormat.h"
#include "i18n/TextRuns.h"
#include "i18n/Translation.h"
#include "screens/reports/dashboard/AttentionCard.h"
#include "screens/reports/dashboard/DashboardScreen.h"
#include "screens/reports/dashboard/KpiTile.h"
#include "screens/reports/dashboard/SmoothLinePath.h"
#include "screens/reports/dashboard/SparklinePainter.h"
#include "screens/reports/dashboard/WeekSalesChart.h"
#include "screens/reports/dashboard/WeekSalesChartPainter.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>
#include <QtTest>

#include <chrono>
#include <cmath>
#include <limits>

using mw::DashboardScreen;
using mw::DashboardScreenState;
using mw::Json;
using mw::KpiTile;

namespace {

using mwtest::localAt;

QString labelText(QWidget* root, const char* name) {
    auto* label = mwtest::child<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

bool loaded(DashboardScreen& screen) {
    return QTest::qWaitFor([&] { return screen.page()->status() != mw::ListPage::Status::Loading; }, 5000);
}

QList<KpiTile*> tilesOf(DashboardScreen& screen) {
    QList<KpiTile*> out;
    for (int i = 0;; ++i) {
        auto* tile = screen.findChild<KpiTile*>(QStringLiteral("kpiTile_%1").arg(i));
        if (!tile)
            return out;
        out << tile;
    }
}

QStringList chipTexts(DashboardScreen& screen) {
    QStringList out;
    for (auto* chip : screen.findChildren<mw::AttentionChip*>())
        out << chip->text() + QStringLiteral(" -> ") + chip->item().target;
    return out;
}

}  // namespace

class DashboardScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Sales on five local days, two of them at the edges of a day (just after midnight today,
    // just before midnight yesterday), one outside the week, as the owner.
    void figuresOfASellingWeek() {
        mwtest::ScreenTestEnv env;
        mwtest::FixedClock clock(localAt("2026-12-07", 12, 0));
        mwtest::sellingWeek(env, clock);

        QStringList opened;
        DashboardScreen screen([&](const QString& section) { opened << section; });
        screen.resize(1280, 900);
        screen.show();
        QVERIFY(loaded(screen));
        QCOMPARE(screen.page()->status(), mw::ListPage::Status::Loaded);

        QVERIFY(labelText(&screen, "dashboardGreeting").startsWith(QStringLiteral("Good afternoon")));
        QCOMPARE(labelText(&screen, "dashboardDate"), QStringLiteral("Mon, 14 Dec 2026"));

        // Today 2.50 + 9.90 in two sales, 10.00 yesterday: +24 %; profit (2.50-1.20) x 3 +
        // (4.90-3.00); Croissant (3 of reorder 5) and Orange Juice (none) are low.
        const QList<KpiTile*> tiles = tilesOf(screen);
        QCOMPARE(tiles.size(), 4);
        QCOMPARE(labelText(tiles[0], "kpiLabel"), QStringLiteral("Today's sales"));
        QCOMPARE(labelText(tiles[0], "kpiValue"), mw::formatMoney(12.40));
        auto* change = tiles[0]->findChild<mw::StatusChip*>(QStringLiteral("kpiChange"));
        QVERIFY(change);
        QCOMPARE(change->label(), mw::leftToRightRun(QStringLiteral("+24%")));
        QCOMPARE(change->tone(), mw::Tone::success);
        QVERIFY(tiles[0]->showsSparkline());
        QCOMPARE(*tiles[0]->figure().series, (QList<double>{0, 0, 4.90, 0, 0, 10, 12.40}));
        QCOMPARE(labelText(tiles[1], "kpiLabel"), QStringLiteral("Transactions"));
        QCOMPARE(labelText(tiles[1], "kpiValue"), QStringLiteral("2"));
        QCOMPARE(labelText(tiles[2], "kpiLabel"), QStringLiteral("Profit today"));
        QCOMPARE(labelText(tiles[2], "kpiValue"), mw::formatMoney(5.80));
        QCOMPARE(labelText(tiles[2], "kpiNote"), QStringLiteral("Before running costs"));
        QCOMPARE(tiles[2]->figure().tone, mw::Tone::success);
        QCOMPARE(labelText(tiles[3], "kpiValue"), QStringLiteral("2"));
        QCOMPARE(labelText(tiles[3], "kpiNote"), QStringLiteral("Needs reorder"));
        QCOMPARE(tiles[3]->figure().tone, mw::Tone::danger);

        auto* chart = screen.findChild<mw::WeekSalesChart*>(QStringLiteral("weekSalesChart"));
        QVERIFY(chart && chart->drawsChart());
        QCOMPARE(chart->labels(), (QStringList{"Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Mon"}));
        QCOMPARE(labelText(&screen, "weekTotal"),
                 QStringLiteral("Total  ") + mw::leftToRightRun(mw::formatMoney(27.30)));

        QStringList sellers;
        for (int place = 1; auto* row = screen.findChild<QWidget*>(QStringLiteral("seller_%1").arg(place));
             ++place)
            sellers << mwtest::child<QLabel>(row, "sellerName")->text() + QLatin1Char('=') +
                           labelText(row, "sellerUnits");
        QCOMPARE(sellers, (QStringList{"Bread Loaf=17 sold", "Cheddar 200g=2 sold"}));

        // The owner may open everything; no expiry module, nothing owed: one notice.
        QCOMPARE(chipTexts(screen), QStringList{"2 items low on stock -> Inventory"});
        QCOMPARE(env.calls().count("GET", "/reports/expiry?days=30"), 0);
        QCOMPARE(env.calls().count("GET", "/supplier-accounts"), 1);
        mwtest::click(&screen, "attentionChip_0");
        mwtest::click(&screen, "dashboardReceiveStock");
        mwtest::click(&screen, "dashboardAddProduct");
        mwtest::click(&screen, "dashboardNewSale");
        QCOMPARE(opened, (QStringList{"Inventory", "Purchasing", "Inventory", "Checkout"}));
        const QString clipped = mwtest::whyTextClipped(&screen);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
    }

    // Best sellers sold by weight and by the piece: their counts in the shop's writing, a whole
    // one without decimals.
    // Report figures that must be built first are built on a worker while the dashboard shows how
    // far the work is; it loads once they are there, with the figures a shop with them kept shows.
    void waitsForTheReportFiguresBuiltOnAWorker() {
        mwtest::ScreenTestEnv env;
        mwtest::FixedClock clock(localAt("2026-12-07", 12, 0));
        mwtest::sellingWeek(env, clock);
        QString keptFigures;
        {
            DashboardScreen screen([](const QString&) {});
            screen.show();
            QVERIFY(loaded(screen));
            keptFigures = labelText(tilesOf(screen).value(0), "kpiValue");
        }
        env.db().execute("UPDATE kept_sums_state SET stale = 1");
        env.db().execute("DELETE FROM kept_sums");

        DashboardScreen screen([](const QString&) {});
        screen.resize(1280, 900);
        screen.show();
        QVERIFY(mw::ReportSums::building());
        auto* preparing = mwtest::child<QLabel>(&screen, "dashboardPreparing");
        QVERIFY(preparing && preparing->isVisible());
        QVERIFY2(preparing->text().startsWith(QStringLiteral("Preparing the report figures (")),
                 qPrintable(preparing->text()));
        QCOMPARE(screen.page()->status(), mw::ListPage::Status::Loading);
        QVERIFY(loaded(screen));
        QVERIFY(!mw::ReportSums::building());
        QVERIFY(!preparing->isVisible());
        QCOMPARE(screen.page()->status(), mw::ListPage::Status::Loaded);
        QCOMPARE(labelText(tilesOf(screen).value(0), "kpiValue"), keptFigures);
        // Built by the worker, not by the dashboard's own request.
        QCOMPARE(env.db().scalar("SELECT stale FROM kept_sums_state"), Json(0));
        QVERIFY(env.db().scalar("SELECT COUNT(*) FROM kept_sums").get<int>() > 0);
    }

    void bestSellersInTheShopsNumbers() {
        mwtest::ScreenTestEnv env;
        mwtest::FixedClock clock(localAt("2026-12-14", 9, 0));
        mwtest::signInOnce(env);
        env.openTill(20);
        mwtest::cashSale(env, {{"Bread Loaf", 17.75}, {"Cheddar 200g", 1}}, 50);
        clock.set(localAt("2026-12-14", 15, 0));
        DashboardScreen screen([](const QString&) {});
        screen.resize(1280, 900);
        screen.show();
        QVERIFY(loaded(screen));
        const QStringList points = mwtest::whyPointDecimals(&screen);
        QVERIFY2(points.isEmpty(), qPrintable(points.join('\n')));
        const QString point = mw::MoneyFormat::current().decimalSeparator;
        QCOMPARE(labelText(screen.findChild<QWidget*>("seller_1"), "sellerUnits"), "17" + point + "75 sold");
        QCOMPARE(labelText(screen.findChild<QWidget*>("seller_2"), "sellerUnits"), QStringLiteral("1 sold"));
    }

    // A week across the end of summer time in New York (1 November 2026 has 25 hours there):
    // each sale stays on its local day, the long day's late sale included.
    void weekAcrossAClockChange() {
        mwtest::ScreenTestEnv env;
        mwtest::FixedClock clock(localAt("2026-10-31", 23, 59));
        env.signInAs("owner");
        env.openTill(20);
        mwtest::cashSale(env, {{"Bread Loaf", 1}}, 2.50);  // Sat 31 Oct, a minute before midnight
        clock.set(localAt("2026-11-01", 0, 30));
        mwtest::cashSale(env, {{"Bread Loaf", 2}}, 5);  // Sun 1 Nov, just after midnight
        clock.set(localAt("2026-11-01", 24, 30));       // 23:30 local on a 25-hour day, or 00:30 next
        const bool longDay =
            mw::localDayOfStored(localAt("2026-11-01", 24, 30)) == std::optional<std::string>("2026-11-01");
        mwtest::cashSale(env, {{"Cheddar 200g", 1}}, 4.90);
        clock.set(localAt("2026-11-02", 10, 0));
        DashboardScreen screen([](const QString&) {});
        screen.resize(1200, 800);
        screen.show();
        QVERIFY(loaded(screen));
        auto* chart = screen.findChild<mw::WeekSalesChart*>(QStringLiteral("weekSalesChart"));
        QVERIFY(chart);
        QCOMPARE(chart->labels(), (QStringList{"Tue", "Wed", "Thu", "Fri", "Sat", "Sun", "Mon"}));
        const QList<double> expected =
            longDay ? QList<double>{0, 0, 0, 0, 2.5, 9.9, 0} : QList<double>{0, 0, 0, 0, 2.5, 5, 4.9};
        QCOMPARE(chart->values(), expected);
    }

    // The figures take the theme's colours when they are painted: a switch to dark repaints
    // the chart's line and today's point in the dark theme's colour, without a reload.
    void themeSwitchRepaints() {
        mwtest::ScreenTestEnv env;
        mwtest::FixedClock clock(localAt("2026-12-07", 12, 0));
        mwtest::sellingWeek(env, clock);
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
        DashboardScreen screen([](const QString&) {});
        screen.resize(1280, 900);
        screen.show();
        QVERIFY(loaded(screen));
        auto* chart = screen.findChild<mw::WeekSalesChart*>(QStringLiteral("weekSalesChart"));
        auto* area = screen.findChild<QWidget*>(QStringLiteral("weekChartArea"));
        QVERIFY(chart && area);
        mwtest::settleLayouts();  // the cards side by side
        const auto top = mw::WeekSalesChartPainter::axisTop(chart->values());
        // The middle of today's point, where the line colour fills it.
        const auto todayPixel = [&] {
            const QPoint at = mw::WeekSalesChartPainter(chart->values(), chart->labels(), {}, {}, {})
                                  .pointAt(chart->values().size() - 1, QSizeF(area->size()), *top)
                                  .toPoint();
            return area->grab().toImage().pixelColor(at);
        };
        const QColor light = mw::ActiveTheme::get().colors.primary;
        QCOMPARE(todayPixel(), light);
        const int loads = env.calls().count("GET", "/dashboard");
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Dark, QStringLiteral("en"));
        const QColor dark = mw::ActiveTheme::get().colors.primary;
        QVERIFY(dark != light);
        QCOMPARE(todayPixel(), dark);
        QCOMPARE(env.calls().count("GET", "/dashboard"), loads);
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
    }

    // A cashier sees their own sales only: no profit, no best sellers, no notices they could
    // not act on; an empty week gives the chart's empty line and a zero total.
    void cashierSeesTheirOwnDay() {
        mwtest::ScreenTestEnv env;
        mwtest::FixedClock clock(localAt("2026-12-14", 11, 59));
        env.signInAs("cashier");
        DashboardScreen screen([](const QString&) {});
        screen.resize(1100, 800);
        screen.show();
        QVERIFY(loaded(screen));
        QVERIFY(labelText(&screen, "dashboardGreeting").startsWith(QStringLiteral("Good morning")));
        const QList<KpiTile*> tiles = tilesOf(screen);
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(labelText(tiles[0], "kpiLabel"), QStringLiteral("Your sales today"));
        QVERIFY(!tiles[0]->findChild<mw::StatusChip*>(QStringLiteral("kpiChange")));
        QVERIFY(!tiles[0]->showsSparkline());
        QCOMPARE(labelText(tiles[0], "kpiNote"), QStringLiteral(" "));
        QCOMPARE(labelText(tiles[2], "kpiLabel"), QStringLiteral("Low stock"));
        QVERIFY(screen.findChild<QWidget*>(QStringLiteral("topSellersEmpty")));
        QCOMPARE(labelText(&screen, "weekChartEmpty"), QStringLiteral("No sales in the last 7 days."));
        QCOMPARE(labelText(&screen, "weekTotal"),
                 QStringLiteral("Total  ") + mw::leftToRightRun(mw::formatMoney(0)));
        QVERIFY(chipTexts(screen).isEmpty());
        QCOMPARE(labelText(&screen, "attentionAllClear"),
                 QStringLiteral("Everything is in order. Nothing needs attention."));
        // Neither notice's request is made for a cashier, whatever the shop holds.
        QCOMPARE(env.calls().count("GET", "/supplier-accounts"), 0);
    }

    // The page's failure shows its own lead-in and Retry; a notice whose request fails is only
    // left out; the expiry notices come from their report when the module is on.
    void failuresAndTheExpiryNotices() {
        mwtest::ScreenTestEnv env({.modules = {"batches_expiry"}});
        mwtest::FixedClock clock(localAt("2026-12-14", 18, 0));
        env.signInAs("owner");
        env.calls().failing = {"GET /dashboard"};
        DashboardScreen screen([](const QString&) {});
        screen.resize(1100, 800);
        screen.show();
        QVERIFY(loaded(screen));
        QCOMPARE(screen.page()->status(), mw::ListPage::Status::Failed);
        QVERIFY(labelText(&screen, "errorRetryMessage")
                    .startsWith(QStringLiteral("Could not load the dashboard.\n")));
        QVERIFY(!screen.findChild<KpiTile*>());

        env.calls().failing = {"GET /supplier-accounts"};
        mwtest::click(&screen, "errorRetryButton");
        QVERIFY(
            QTest::qWaitFor([&] { return screen.page()->status() == mw::ListPage::Status::Loaded; }, 5000));
        QVERIFY(labelText(&screen, "dashboardGreeting").startsWith(QStringLiteral("Good evening")));
        QCOMPARE(env.calls().count("GET", "/reports/expiry?days=30"), 1);
        QCOMPARE(chipTexts(screen), QStringList{"2 items low on stock -> Inventory"});
    }

    // Only Retry and pulling the page down beyond its top load again: wheel notches upwards
    // at the top reload once two have come, never while the page is scrolled down.
    void pullingDownReloads() {
        mwtest::ScreenTestEnv env;
        mwtest::FixedClock clock(localAt("2026-12-14", 10, 0));
        env.signInAs("owner");
        DashboardScreen screen([](const QString&) {});
        screen.resize(1000, 500);
        screen.show();
        QVERIFY(loaded(screen));
        const auto pull = [&](int notches, bool down = false) {
            auto* scroll = screen.findChild<QScrollArea*>();
            QVERIFY(scroll);
            for (int i = 0; i < notches; ++i) {
                const QPoint at = scroll->viewport()->rect().center();
                QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(),
                                  QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(scroll->viewport(), &wheel);
            }
        };
        QCOMPARE(env.calls().count("GET", "/dashboard"), 1);
        pull(1);
        QTest::qWait(20);
        QCOMPARE(env.calls().count("GET", "/dashboard"), 1);
        pull(1);
        QVERIFY(QTest::qWaitFor([&] { return env.calls().count("GET", "/dashboard") == 2; }, 3000));
        QVERIFY(loaded(screen));
        QCOMPARE(screen.page()->status(), mw::ListPage::Status::Loaded);
        // Scrolled down, the same notches only scroll the page.
        auto* scroll = screen.findChild<QScrollArea*>();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        pull(1);
        QTest::qWait(20);
        QCOMPARE(env.calls().count("GET", "/dashboard"), 2);
    }

    // Tiles in a row from 700 px of content width, the chart beside the best sellers from 860.
    void layoutFollowsTheContentWidth() {
        mwtest::ScreenTestEnv env;
        mwtest::FixedClock clock(localAt("2026-12-14", 10, 0));
        env.signInAs("owner");
        DashboardScreen screen([](const QString&) {});
        screen.resize(1000, 700);
        screen.show();
        QVERIFY(loaded(screen));
        auto* tiles = screen.findChild<QWidget*>(QStringLiteral("dashboardTiles"));
        auto* lower = screen.findChild<QWidget*>(QStringLiteral("dashboardLower"));
        QVERIFY(tiles && lower);
        const auto widthFor = [&](QWidget* row, int content) {
            // Adjusts the page until the row itself (the content width) is as asked.
            for (int i = 0; i < 4 && row->width() != content; ++i) {
                screen.resize(screen.width() + content - row->width(), 700);
                QCoreApplication::processEvents();
            }
            return row->width();
        };
        QCOMPARE(widthFor(tiles, 699), 699);
        QCOMPARE(tiles->property("inRow").toBool(), false);
        QCOMPARE(widthFor(tiles, 700), 700);
        QCOMPARE(tiles->property("inRow").toBool(), true);
        QCOMPARE(lower->property("inRow").toBool(), false);
        const QList<KpiTile*> row = tilesOf(screen);
        QCOMPARE(row.first()->geometry().top(), row.last()->geometry().top());
        QCOMPARE(row.first()->height(), row.last()->height());
        QCOMPARE(widthFor(lower, 859), 859);
        QCOMPARE(lower->property("inRow").toBool(), false);
        QCOMPARE(widthFor(lower, 860), 860);
        QCOMPARE(lower->property("inRow").toBool(), true);
    }

    void greetingAndDateLine_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("11:59") << 11 << "Ayesha Khan"
                               << "Good morning, Ayesha";
        QTest::newRow("12:00") << 12 << "Ayesha"
                               << "Good afternoon, Ayesha";
        QTest::newRow("17:59") << 17 << "  Bilal  Ahmed"
                               << "Good afternoon, Bilal";
        QTest::newRow("18:00, no name") << 18 << ""
                                        << "Good evening";
        QTest::newRow("midnight") << 0 << " "
                                  << "Good morning";
        // Each language's own comma, not a Latin one joined on.
        QTest::newRow("Urdu evening") << 20 << "Olive Lane" << QString::fromUtf8("ur:شام بخیر، Olive");
        QTest::newRow("Spanish morning") << 9 << "Olive" << QString::fromUtf8("es:Buenos días, Olive");
    }
    void greetingAndDateLine() {
        QFETCH(int, hour);
        QFETCH(QString, name);
        QFETCH(QString, greeting);
        if (greeting.indexOf(QLatin1Char(':')) == 2) {
            mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, greeting.left(2));
            const QString shown = DashboardScreenState::greeting(hour, name);
            mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
            QCOMPARE(shown, greeting.mid(3));
            return;
        }
        QCOMPARE(DashboardScreenState::greeting(hour, name), greeting);
        QCOMPARE(DashboardScreenState::dateLine(QDate(2026, 12, 14)), QStringLiteral("Mon, 14 Dec 2026"));
        QCOMPARE(DashboardScreenState::dateLine(QDate(2027, 1, 3)), QStringLiteral("Sun, 3 Jan 2027"));
    }

    // How the reply is read where it is thin or odd.
    void readingTheReply() {
        Json reply{{"todays_sales_total", 50},
                   {"todays_transactions", 3},
                   {"todays_profit", -2.5},
                   {"low_stock_items", 2.7},
                   {"last_7_days", Json::array({Json{{"date", "2026-12-13"}, {"total", 0}},
                                                Json{{"date", "2026-12-14"}, {"total", 50}}})}};
        auto tiles = DashboardScreenState::tiles(reply);
        QCOMPARE(tiles.size(), std::size_t(4));
        QVERIFY(!tiles[0].changePercent);  // yesterday sold nothing
        QCOMPARE(tiles[2].tone, mw::Tone::danger);
        QCOMPARE(tiles[3].value, QStringLiteral("2"));
        reply["last_7_days"][0]["total"] = 40;
        QCOMPARE(*DashboardScreenState::changePercent(reply), 25.0);
        reply.erase("todays_profit");
        reply.erase("low_stock_items");
        reply["last_7_days"] = Json::array({Json{{"date", "2026-12-14"}, {"total", 50}}});
        tiles = DashboardScreenState::tiles(reply);
        QCOMPARE(tiles.size(), std::size_t(3));
        QVERIFY(!tiles[0].changePercent);  // one day only
        QCOMPARE(tiles[2].value, QStringLiteral("0"));
        QCOMPARE(*tiles[2].note, QStringLiteral("All stocked"));
        QCOMPARE(tiles[2].tone, mw::Tone::success);
    }

    void changeBadge_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("12.4") << 12.4 << "+12%";
        QTest::newRow("-7.6") << -7.6 << "-8%";
        QTest::newRow("0") << 0.0 << "+0%";
        QTest::newRow("-0.4") << -0.4 << "-0%";
        QTest::newRow("0.4") << 0.4 << "+0%";
        QTest::newRow("12.5 rounds away") << 12.5 << "+13%";
    }
    void changeBadge() {
        QFETCH(double, percent);
        QFETCH(QString, text);
        QCOMPARE(KpiTile::changeText(percent), text);
        KpiTile::Figure f;
        f.changePercent = percent;
        KpiTile tile(f);
        auto* chip = tile.findChild<mw::StatusChip*>(QStringLiteral("kpiChange"));
        QVERIFY(chip);
        QCOMPARE(chip->tone(), percent >= 0 ? mw::Tone::success : mw::Tone::danger);
        // Laid out in a right-to-left line (Urdu) the sign still stands left of the figure.
        QTextLayout layout(chip->label(), chip->font());
        QTextOption rightToLeft;
        rightToLeft.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(rightToLeft);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        const int sign = static_cast<int>(chip->label().indexOf(text.front()));
        const int mark = static_cast<int>(chip->label().indexOf(QLatin1Char('%')));
        const auto xOf = [&line](int at) {
            const QList<QGlyphRun> runs = line.glyphRuns(at, 1);
            return runs.isEmpty() || runs.front().positions().isEmpty()
                       ? -1.0
                       : runs.front().positions().front().x();
        };
        QVERIFY2(xOf(sign) >= 0 && xOf(sign) < xOf(mark), qPrintable(chip->label()));
    }

    // A count and its words are one text in the count's number, in every language.
    void noticeCountsTakeTheirNumber() {
        mwtest::ScreenTestEnv env;
        env.signInAs("owner");
        const auto lowNotice = [&](int n) {
            const auto items =
                DashboardScreenState::attentionItems(env.calls(), Json{{"low_stock_items", n}});
            return items.empty() ? QStringLiteral("<none>") : items.front().text;
        };
        QCOMPARE(lowNotice(1), QStringLiteral("1 item low on stock"));
        QCOMPARE(lowNotice(3), QStringLiteral("3 items low on stock"));
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("es"));
        QCOMPARE(lowNotice(1), QString::fromUtf8("1 artículo con poco stock"));
        QCOMPARE(lowNotice(2), QString::fromUtf8("2 artículos con poco stock"));
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
    }

    // The change reads on the dark card: the badge's text stands at least 4.5 : 1 against the
    // badge's own fill over the card, also after a live switch from light.
    void changeBadgeReadsOnTheDarkCard() {
        if (qEnvironmentVariableIsSet("MIRROWEN_TEST_COMMA_SHOP"))
            QSKIP("colours, not numbers");
        KpiTile::Figure f;
        f.label = QStringLiteral("Today's sales");
        f.value = mw::formatMoney(12.40);
        for (const double percent : {24.0, -8.0}) {
            f.changePercent = percent;
            mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
            KpiTile tile(f);
            tile.resize(280, 180);
            tile.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tile));
            mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Dark, QStringLiteral("en"));
            auto* chip = tile.findChild<mw::StatusChip*>(QStringLiteral("kpiChange"));
            QVERIFY(chip);
            const QImage image = tile.grab().toImage();
            const QRect at(chip->mapTo(&tile, QPoint(0, 0)), chip->size());
            // The fill beside the icon, then the text after it.
            const QColor fill = image.pixelColor(at.left() + 5, at.center().y());
            const QRect text = at.adjusted(12 + 14 + 6, 4, -8, -4);
            const double contrast = mwtest::strongestContrast(image, text, fill);
            QVERIFY2(contrast >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 : 1").arg(chip->label()).arg(contrast)));
        }
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
    }

    // The last line: the trend only with a value above 0, otherwise the note.
    void sparklineOrNote() {
        KpiTile::Figure f;
        f.note = QStringLiteral("All stocked");
        for (const auto& [series, sparkline] :
             std::vector<std::pair<std::optional<QList<double>>, bool>>{{std::nullopt, false},
                                                                        {QList<double>{}, false},
                                                                        {QList<double>{0, 0, 0}, false},
                                                                        {QList<double>{0, 7}, true},
                                                                        {QList<double>{7}, true}}) {
            f.series = series;
            KpiTile tile(f);
            QCOMPARE(tile.showsSparkline(), sparkline);
            QCOMPARE(bool(tile.findChild<QWidget*>(QStringLiteral("kpiSparkline"))), sparkline);
            QCOMPARE(bool(tile.findChild<QLabel*>(QStringLiteral("kpiNote"))), !sparkline);
        }
        // One value: the area stands but holds no line.
        QVERIFY(mw::SparklinePainter({7}, Qt::red).points(QSizeF(100, 28)).isEmpty());
        const QList<QPointF> p = mw::SparklinePainter({5, 5, 5, 8}, Qt::red).points(QSizeF(90, 28));
        QCOMPARE(p, (QList<QPointF>{{0, 25}, {30, 25}, {60, 25}, {90, 3}}));
        const QList<QPointF> flat = mw::SparklinePainter({4, 4}, Qt::red).points(QSizeF(10, 28));
        QCOMPARE(flat, (QList<QPointF>{{0, 25}, {10, 25}}));
    }

    void smoothPath() {
        QCOMPARE(mw::smoothLinePath({}).elementCount(), 0);
        QCOMPARE(mw::smoothLinePath({{3, 4}}).elementCount(), 1);
        // Two points: a straight run, its controls a third of the way along.
        const QPainterPath two = mw::smoothLinePath({{0, 0}, {60, 30}});
        QCOMPARE(two.elementCount(), 4);
        QCOMPARE(QPointF(two.elementAt(1)), QPointF(20, 10));
        QCOMPARE(QPointF(two.elementAt(2)), QPointF(40, 20));
        QCOMPARE(QPointF(two.elementAt(3)), QPointF(60, 30));
        // A peak is flat at its top, so the curve does not rise above it.
        const QPainterPath three = mw::smoothLinePath({{0, 0}, {6, 12}, {12, 0}});
        QCOMPARE(QPointF(three.elementAt(3)), QPointF(6, 12));
        QCOMPARE(QPointF(three.elementAt(4)), QPointF(8, 12));
    }

    // Between two points the curve stays within their heights: a quiet day beside a busy one
    // does not dip below the zero line, nor a busy day rise above the axis top. Mirrored rows
    // (right to left) behave the same.
    void smoothPathStaysInItsBand_data() {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::newRow("zeros then a rise")
            << QList<QPointF>{{0, 100}, {10, 100}, {20, 100}, {30, 0}, {40, 100}, {50, 100}, {60, 100}};
        QTest::newRow("one busy day") << QList<QPointF>{{0, 100}, {10, 100}, {20, 0}, {30, 100}};
        QTest::newRow("steps") << QList<QPointF>{{0, 100}, {10, 90}, {20, 0}, {30, 0}, {40, 95}};
        QTest::newRow("uneven spacing") << QList<QPointF>{{0, 50}, {1, 0}, {40, 0}, {41, 100}};
        QTest::newRow("mirrored") << QList<QPointF>{{60, 100}, {50, 100}, {40, 0}, {30, 100}, {20, 100}};
    }
    void smoothPathStaysInItsBand() {
        QFETCH(QList<QPointF>, points);
        const QPainterPath path = mw::smoothLinePath(points);
        for (qsizetype i = 0; i < points.size(); ++i)
            QCOMPARE(QPointF(path.elementAt(i == 0 ? 0 : 3 * i)), points[i]);
        for (qsizetype i = 0; i + 1 < points.size(); ++i) {
            const double low = std::min(points[i].y(), points[i + 1].y());
            const double high = std::max(points[i].y(), points[i + 1].y());
            for (int k = 1; k < 3; ++k) {
                const double y = path.elementAt(3 * i + k).y;
                QVERIFY2(y >= low - 1e-9 && y <= high + 1e-9,
                         qPrintable(QStringLiteral("segment %1 reaches %2 outside %3..%4")
                                        .arg(i)
                                        .arg(y)
                                        .arg(low)
                                        .arg(high)));
            }
        }
    }

    // The money axis is as wide as its widest amount: every label stands whole inside the
    // canvas and apart from the plot, left to right and mirrored.
    void chartAxisLabelsStandWhole_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void chartAxisLabelsStandWhole() {
        QFETCH(Qt::LayoutDirection, direction);
        Json days = Json::array();
        const double totals[] = {0, 1200, 9000, 0, 10000, 300, 4500};
        for (int i = 0; i < 7; ++i)
            days.push_back({{"date", "2026-12-" + std::to_string(8 + i)}, {"total", totals[i]}});
        mw::WeekSalesChart chart(days);
        chart.setLayoutDirection(direction);
        chart.resize(456, 240);
        auto* area = chart.findChild<QWidget*>(QStringLiteral("weekChartArea"));
        QVERIFY(area);
        area->resize(456, 240);
        const double plotLeft = mw::WeekSalesChartPainter::plotLeft(10000);
        QStringList labels;
        for (int j = 0; j <= 4; ++j)
            labels << mwtest::withoutBlanks(mw::MoneyFormat::current().format(j * 2500, 0));
        int axisLabels = 0;
        for (const mwtest::DrawnRun& run : mwtest::drawnRuns(area)) {
            const QString where =
                QStringLiteral("\"%1\" at %2..%3").arg(run.text).arg(run.at.x()).arg(run.at.x() + run.width);
            QVERIFY2(run.at.x() >= 0 && run.at.x() + run.width <= area->width(), qPrintable(where));
            if (!labels.contains(mwtest::withoutBlanks(run.text)))
                continue;
            ++axisLabels;
            if (direction == Qt::LeftToRight)
                QVERIFY2(run.at.x() + run.width <= plotLeft - 4, qPrintable(where));
            else
                QVERIFY2(run.at.x() >= area->width() - plotLeft + 4, qPrintable(where));
        }
        QVERIFY(axisLabels >= 5);
    }

    // A chip is as wide as its words: shown at its own size it draws them whole, in every
    // language and for counts of every width.
    void chipsShowTheirWordsWhole() {
        if (mwtest::commaShopRun())
            QSKIP("not about numbers");
        QStringList cut;
        for (const char* language : {"en", "es", "ur", "hi", "bn"}) {
            mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QString::fromLatin1(language));
            for (const char* words : {"items low on stock", "batches expired",
                                      "batches expire within 30 days", "We owe suppliers"})
                for (int n = 1; n <= 30; ++n) {
                    mw::AttentionItem item;
                    item.text = QString::number(n) + QLatin1Char(' ') + mw::tr(words);
                    mw::AttentionChip chip(item);
                    chip.resize(chip.sizeHint());
                    for (const mwtest::DrawnRun& run : mwtest::drawnRuns(&chip))
                        if (run.text.contains(QChar(0x2026)))
                            cut << QString::fromLatin1(language) + QStringLiteral(": ") + run.text;
                }
        }
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void chartAxisTop_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("top");  // 0: none
        QTest::newRow("90") << QList<double>{10, 90} << 100.0;
        QTest::newRow("1234") << QList<double>{1234} << 2000.0;
        QTest::newRow("250") << QList<double>{250, 3} << 250.0;
        QTest::newRow("0.4") << QList<double>{0.4} << 0.5;
        QTest::newRow("22.3") << QList<double>{22.3, 4} << 25.0;
        QTest::newRow("7") << QList<double>{7} << 10.0;
        QTest::newRow("80 among zeros") << QList<double>{0, 0, 80, 0} << 100.0;
        QTest::newRow("exactly 1000") << QList<double>{1000} << 1000.0;
        QTest::newRow("501") << QList<double>{501} << 1000.0;
        QTest::newRow("all zero") << QList<double>{0, 0} << 0.0;
        QTest::newRow("negative") << QList<double>{-5} << 0.0;
        QTest::newRow("NaN") << QList<double>{3, std::numeric_limits<double>::quiet_NaN()} << 0.0;
        QTest::newRow("empty") << QList<double>{} << 0.0;
    }
    void chartAxisTop() {
        QFETCH(QList<double>, values);
        QFETCH(double, top);
        const auto got = mw::WeekSalesChartPainter::axisTop(values);
        QCOMPARE(got.value_or(0), top);
        // Each line's label reads back as the line's own amount (a top of 25 never labels its
        // lines 6, 13 and 19), to the shop's smallest coin.
        if (got) {
            const QStringList labels = mw::WeekSalesChartPainter::axisLabels(*got);
            QCOMPARE(labels.size(), 5);
            for (int j = 0; j < 5; ++j) {
                // Without its grouping marks: "1.000 €" is no typed amount of a thousand.
                const std::optional<double> read =
                    mw::parseMoney(QString(labels[j]).remove(mw::MoneyFormat::current().groupSeparator));
                QVERIFY2(read && std::fabs(*read - j * *got / 4) <= 0.005 + 1e-9,
                         qPrintable(labels.join(QStringLiteral(" | "))));
            }
        }
        // Nothing to scale by: nothing painted, and no fault.
        QImage image(400, 240, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            QStringList labels;
            for (int i = 0; i < values.size(); ++i)
                labels << QStringLiteral("D");
            mw::WeekSalesChartPainter(values, labels, Qt::darkCyan, Qt::gray, Qt::black)
                .paint(p, QSizeF(image.size()));
        }
        QImage blank(400, 240, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        QCOMPARE(image == blank, !got.has_value());
    }

    void chartPoints() {
        const QSizeF size(456, 240);  // plot from x 48 to 448, baseline 212, top line 12
        mw::WeekSalesChartPainter one({50}, {"Mon"}, Qt::blue, Qt::gray, Qt::black);
        QCOMPARE(one.pointAt(0, size, 50), QPointF(248, 12));
        mw::WeekSalesChartPainter week({0, 20, 80}, {"a", "b", "c"}, Qt::blue, Qt::gray, Qt::black);
        QCOMPARE(week.pointAt(0, size, 100), QPointF(48, 212));
        QCOMPARE(week.pointAt(1, size, 100), QPointF(248, 172));
        QCOMPARE(week.pointAt(2, size, 100), QPointF(448, 52));
        // Drawn in both directions without fault; right to left the last day is at the left.
        QImage image(456, 240, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            week.paint(p, size, Qt::RightToLeft);
        }
        QCOMPARE(image.pixelColor(456 - 448, 52), QColor(Qt::blue));
    }

    void weekdayOfADate() {
        QCOMPARE(mw::WeekSalesChart::weekdayName(QStringLiteral("2026-12-14")), QStringLiteral("Mon"));
        QCOMPARE(mw::WeekSalesChart::weekdayName(QStringLiteral("2026-12-20")), QStringLiteral("Sun"));
        QCOMPARE(mw::WeekSalesChart::weekdayName(QStringLiteral("not a day")), QString());
    }
};

MIRROWEN_QTEST_MAIN(DashboardScreenTest)
#include "tst_DashboardScreen.moc"
