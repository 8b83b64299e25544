// Room to work at each till size, measured in the whole signed-in window: the rail's entries all
// in view without scrolling (folded to its icons on a narrow screen, each still named), the
// cart's lines whole with their quantities and totals, the product grid's columns, the rows of
// Inventory, every report tab, and the Z report's over/short line.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "screens/support/SellScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavRail.h"
#include "app/frame/NavigationFrame.h"
#include "app/state/AppState.h"
#include "app/widgets/lists/SectionTabs.h"
#include "i18n/Translation.h"
#include "program/BackofficeScreens.h"
#include "program/CheckoutScreens.h"
#include "program/ReportsScreens.h"
#include "screens/checkout/sell/SellScreen.h"
#include "screens/checkout/till/TillReportDialog.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using mw::Json;

namespace {

QRect rectIn(const QWidget* widget, const QWidget* ancestor) {
    return {widget->mapTo(ancestor, QPoint(0, 0)), widget->size()};
}

// The part of a widget that is on screen: its rect cut by every scroll area's viewport and
// every parent up to the window.
QRect visibleRectOf(const QWidget* widget) {
    const QWidget* top = widget->window();
    QRect shown = rectIn(widget, top);
    for (const QWidget* w = widget->parentWidget(); w && w != top; w = w->parentWidget())
        shown &= rectIn(w, top);
    return shown & top->rect();
}

bool wholeInView(const QWidget* widget) {
    return widget->isVisible() && visibleRectOf(widget) == rectIn(widget, widget->window());
}

// The till's frame on the screen of that size, signed in as the owner (every entry of the rail).
struct TillWindow {
    explicit TillWindow(mwtest::ScreenTestEnv& env, QSize size) : frame(env.state()) {
        mwtest::placeOnScreen(&frame, size);
        frame.show();
        exposed = QTest::qWaitForWindowExposed(&frame);
    }
    mw::NavigationFrame frame;
    bool exposed = false;
};

}  // namespace

class RoomAtTillSizes : public QObject {
    Q_OBJECT

  private slots:
    void everyScreenHasRoomToWork_data();
    void everyScreenHasRoomToWork();
    void theFoldedRailUnfoldsOnDemand_data();
    void theFoldedRailUnfoldsOnDemand();
    void cleanup() { mwtest::applyLook({}); }
};

void RoomAtTillSizes::everyScreenHasRoomToWork_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("look");
    // Every size in English and Urdu (both directions); the small till also in each theme and in
    // every language the program speaks, whose words run longest.
    for (const QSize size : mwtest::tillScreenSizes()) {
        QStringList looks{QStringLiteral("light-en"), QStringLiteral("dark-ur")};
        if (size == QSize(1024, 600))
            looks << QStringLiteral("dark-en") << QStringLiteral("light-ur") << QStringLiteral("light-es")
                  << QStringLiteral("dark-hi") << QStringLiteral("light-bn");
        for (const QString& look : looks)
            QTest::newRow(qPrintable(mwtest::sizeTag(size) + "-" + look)) << size << look;
    }
}

void RoomAtTillSizes::everyScreenHasRoomToWork() {
    QFETCH(QSize, size);
    QFETCH(QString, look);
    const mwtest::Look shown{
        look.startsWith(QStringLiteral("dark")) ? mw::ThemeBrightness::Dark : mw::ThemeBrightness::Light,
        look.section(QLatin1Char('-'), 1), QString()};
    const QString tag = mwtest::sizeTag(size);
    const auto picture = [&](QWidget* w, const QString& name) {
        if (mwtest::shotsWanted())
            mwtest::saveScreenshot(w, QStringLiteral("room"), name + QStringLiteral("-") + tag, shown, true);
    };
    mwtest::ScreenTestEnv env({.modules = {"tables"}});
    mw::registerCheckoutScreens();
    mw::registerBackofficeScreens();
    mw::registerReportsScreens();
    // Enough products that Inventory has more rows than any till shows.
    for (int i = 1; i <= 8; ++i)
        env.addProduct({.name = "Tea Tin " + std::to_string(i),
                        .price = 10.0 * i + 0.25,
                        .category = "Grocery",
                        .sku = "TEA-" + std::to_string(i),
                        .stock = 100});
    env.signInAs("owner");
    env.state().till().setCurrentShift(env.openTill(100));
    mwtest::ScreenTestEnv::useLook(shown.brightness, shown.language);
    TillWindow window(env, size);
    QVERIFY(window.exposed);
    mw::NavigationFrame& frame = window.frame;
    QStringList faults;
    QStringList figures;

    // The rail: every entry whole in view without scrolling, each named.
    auto* rail = mwtest::child<mw::NavRail>(&frame, "navRail");
    QVERIFY(rail);
    mwtest::settleLayouts();
    const QList<QWidget*> tiles =
        rail->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^navTile_")));
    int railInView = 0;
    for (const QWidget* tile : tiles) {
        if (!tile->isVisible())
            continue;
        if (wholeInView(tile))
            ++railInView;
        else
            faults << QStringLiteral("the rail's %1 is out of view").arg(tile->accessibleName());
        if (tile->accessibleName().isEmpty())
            faults << QStringLiteral("a rail entry has no name");
    }
    QCOMPARE(frame.allowed().size(), std::size_t(10));
    figures << QStringLiteral("rail %1/%2 in view (%3 px wide)")
                   .arg(railInView)
                   .arg(frame.allowed().size())
                   .arg(rail->width());
    if (railInView != static_cast<int>(frame.allowed().size()))
        faults << QStringLiteral("%1 of the rail's %2 entries in view")
                      .arg(railInView)
                      .arg(frame.allowed().size());

    // The till: six lines in the cart.
    frame.openSection(QStringLiteral("Checkout"));
    auto* sell = qobject_cast<mw::SellScreen*>(frame.currentScreen());
    QVERIFY(sell);
    QVERIFY(QTest::qWaitFor([&] { return sell->view() == mw::SellScreen::View::Selling; }, 5000));
    for (const char* name : {"Bread Loaf", "Cheddar 200g", "Croissant"})
        QVERIFY(mwtest::tapProduct(*sell, name));
    for (int i = 1; i <= 4; ++i) {
        sell->searchField()->setText(QStringLiteral("tea-%1").arg(i));
        QTest::keyClick(sell->searchField(), Qt::Key_Return);
    }
    QVERIFY2(sell->state().cart.size() >= 6, qPrintable(QString::number(sell->state().cart.size())));
    QVERIFY(mwtest::waitForPreview(*sell));
    mwtest::settleLayouts();
    auto* rows = mwtest::child<QAbstractScrollArea>(sell, "cartLineRows");
    QVERIFY(rows);
    // Whole lines: in view with their quantity and total as wide as their figures need.
    const auto countWholeLines = [&] {
        rows->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        int whole = 0;
        for (const QWidget* line :
             rows->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^cartLine_\\d+$")))) {
            if (!wholeInView(line))
                continue;
            const auto* quantity = line->findChild<QWidget*>(QStringLiteral("cartLineQuantity"));
            const auto* total = line->findChild<QWidget*>(QStringLiteral("cartLineTotal"));
            const auto wide = [](const QWidget* w) {
                return w && wholeInView(w) && w->width() >= w->minimumSizeHint().width();
            };
            if (wide(quantity) && wide(total))
                ++whole;
        }
        return whole;
    };
    // The sale's buttons: each as wide as its label needs (a narrower one cuts its label).
    const auto checkSaleButtons = [&] {
        for (const char* key : {"hold", "held", "discount", "split", "quote", "tables", "pay"}) {
            const auto* b = mwtest::child<QAbstractButton>(
                sell, (QString::fromLatin1(key) + "Button").toLatin1().constData());
            if (b && b->isVisible() && b->width() < b->sizeHint().width())
                faults << QStringLiteral("the %1 button cuts its label \"%2\" (%3 px of %4)")
                              .arg(QLatin1String(key), b->text())
                              .arg(b->width())
                              .arg(b->sizeHint().width());
        }
    };
    const int wholeLines = countWholeLines();
    checkSaleButtons();
    figures << QStringLiteral("cart %1 lines").arg(wholeLines);
    auto* grid = mwtest::child<QListView>(sell, "productGrid");
    QVERIFY(grid && grid->model()->rowCount() > 4);
    const QRect first = grid->visualRect(grid->model()->index(0, 0));
    int columns = 0;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        columns += grid->visualRect(grid->model()->index(row, 0)).top() == first.top() ? 1 : 0;
    figures << QStringLiteral("grid %1 columns").arg(columns);
    if (columns < 3)
        faults << QStringLiteral("the grid has %1 columns").arg(columns);
    picture(&frame, QStringLiteral("till"));

    // The same sale with tax and cash rounding: their rows take no more than a row of the lines.
    env.db().execute("UPDATE tenants SET default_tax_rate = 16");
    env.call("PUT", "/app-settings", Json{{"values", Json{{"sales.cash_rounding", "0.05"}}}});
    sell->searchField()->setText(QStringLiteral("tea-5"));
    QTest::keyClick(sell->searchField(), Qt::Key_Return);
    mwtest::waitPastPreviewDelay();
    QVERIFY(QTest::qWaitFor([&] { return mwtest::child<QLabel>(sell, "roundingValue")->isVisible(); }, 5000));
    QVERIFY(mwtest::child<QLabel>(sell, "taxValue")->isVisible());
    mwtest::settleLayouts();
    const int taxedLines = countWholeLines();
    checkSaleButtons();
    figures << QStringLiteral("cart with tax and rounding %1 lines").arg(taxedLines);
    picture(&frame, QStringLiteral("till-taxed"));

    // Inventory: at least eight whole rows of products.
    frame.openSection(QStringLiteral("Inventory"));
    QWidget* inventory = frame.currentScreen();
    QVERIFY2(inventory, qPrintable(frame.currentKey()));
    QWidget* records = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            return (records = inventory->findChild<QWidget*>(QStringLiteral("productsTable"))) != nullptr;
        },
        5000));
    auto* table = records->findChild<QTableView*>();
    QVERIFY(table);
    QVERIFY(QTest::qWaitFor([&] { return table->model() && table->model()->rowCount() >= 10; }, 5000));
    mwtest::settleLayouts();
    int inventoryRows = 0;
    const QRect tableView = visibleRectOf(table->viewport());
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const int top = table->rowViewportPosition(row);
        const QRect rowRect(table->viewport()->mapTo(&frame, QPoint(0, top)),
                            QSize(table->viewport()->width(), table->rowHeight(row)));
        if (top >= 0 && tableView.contains(rowRect))
            ++inventoryRows;
    }
    figures << QStringLiteral("inventory %1 rows").arg(inventoryRows);
    picture(&frame, QStringLiteral("inventory"));

    // Reports: every tab in view, none behind a sideways bar.
    frame.openSection(QStringLiteral("Reports"));
    auto* tabs = mwtest::child<mw::SectionTabs>(frame.currentScreen(), "reportTabs");
    QVERIFY(tabs);
    mwtest::settleLayouts();
    int tabsInView = 0;
    const QList<QPushButton*> tabButtons =
        tabs->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^sectionTab_\\d+$")));
    for (const QPushButton* tab : tabButtons)
        tabsInView += wholeInView(tab) ? 1 : 0;
    for (const QScrollBar* bar : tabs->findChildren<QScrollBar*>())
        if (bar->isVisible() && bar->maximum() > 0)
            faults << QStringLiteral("the report tabs scroll sideways");
    figures << QStringLiteral("report tabs %1/%2 in view").arg(tabsInView).arg(tabButtons.size());
    if (tabsInView != tabButtons.size())
        faults << QStringLiteral("%1 of %2 report tabs in view").arg(tabsInView).arg(tabButtons.size());
    picture(&frame, QStringLiteral("reports"));

    // The Z report of a till with cash moved in and out: its verdict in view without scrolling.
    for (int i = 1; i <= 4; ++i)
        env.state().recordCashMovement(i % 2 ? "in" : "out", 5.0 * i, "Change for the drawer");
    const Json closed = env.state().closeTill(97, "Counted twice");
    {
        mw::TillReportDialog z(closed, true, &frame);
        z.show();
        QVERIFY(QTest::qWaitForWindowExposed(&z));
        mwtest::settleLayouts();
        const QLabel* verdict = nullptr;
        for (const QLabel* label : z.findChildren<QLabel*>(QStringLiteral("rowLabel")))
            if (label->text() == mw::tr("Short by") || label->text() == mw::tr("Over by") ||
                label->text() == mw::tr("Balanced"))
                verdict = label;
        QVERIFY(verdict);
        const QWidget* row = verdict->parentWidget();
        const bool fitsScreen = z.height() <= z.screen()->availableGeometry().height();
        const bool inView = wholeInView(row) && fitsScreen;
        figures << QStringLiteral("Z report's verdict %1 (%2 px high)")
                       .arg(inView ? "in view" : "out of view")
                       .arg(z.height());
        if (!inView)
            faults << QStringLiteral("the Z report's over/short line is out of view");
        picture(&z, QStringLiteral("z-report"));
    }

    qInfo().noquote() << QStringLiteral("%1 %2: %3").arg(tag, look, figures.join(QStringLiteral(", ")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

    // Room for the work itself: five whole lines in the cart, eight rows of products.
    QVERIFY2(wholeLines >= 5, qPrintable(QStringLiteral("the cart shows %1 whole lines").arg(wholeLines)));
    // With tax and cash rounding, five lines as without them; four with Urdu's taller rows and
    // Spanish's longer captions, whose figures take a row more.
    const bool longerFigures =
        shown.language == QStringLiteral("ur") || shown.language == QStringLiteral("es");
    QVERIFY2(taxedLines >= std::min(wholeLines, longerFigures ? 4 : 5),
             qPrintable(QStringLiteral("with tax and rounding the cart shows %1 whole lines of %2")
                            .arg(taxedLines)
                            .arg(wholeLines)));
    QVERIFY2(inventoryRows >= 8,
             qPrintable(QStringLiteral("Inventory shows %1 whole rows").arg(inventoryRows)));
}

void RoomAtTillSizes::theFoldedRailUnfoldsOnDemand_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ur") << QStringLiteral("ur");
}

void RoomAtTillSizes::theFoldedRailUnfoldsOnDemand() {
    QFETCH(QString, language);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, language);
    TillWindow window(env, QSize(1024, 600));
    QVERIFY(window.exposed);
    mw::NavigationFrame& frame = window.frame;
    auto* rail = mwtest::child<mw::NavRail>(&frame, "navRail");
    auto* unfold = mwtest::child<QToolButton>(&frame, "navRailFoldButton");
    QVERIFY(rail && unfold);
    QVERIFY(rail->folded());
    QVERIFY(rail->width() <= mw::NavRail::foldedWidth);
    // On the screen's leading side in either direction.
    const bool rtl = language == QStringLiteral("ur");
    QCOMPARE(rail->geometry().left() == 0, !rtl);
    QCOMPARE(rail->geometry().right() == frame.width() - 1, rtl);
    // Each icon names its entry in the interface language.
    const QList<QWidget*> tiles =
        rail->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^navTile_")));
    QCOMPARE(tiles.size(), 10);
    for (const QWidget* tile : tiles) {
        const QString name = mw::tr(tile->objectName().mid(QStringLiteral("navTile_").size()));
        QCOMPARE(tile->toolTip(), name);
        QCOMPARE(tile->accessibleName(), name);
    }
    QVERIFY(!unfold->accessibleName().isEmpty() && unfold->toolTip() == unfold->accessibleName());

    // Unfolded on demand it shows the names; choosing an entry folds it again.
    mwtest::click(&frame, "navRailFoldButton");
    QVERIFY(!rail->folded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(rail->width(), mw::NavRail::railWidth);
    QVERIFY(mwtest::child<QWidget>(&frame, "brandShopName")->isVisible());
    auto* reports = mwtest::child<QWidget>(rail, "navTile_Reports");
    QVERIFY(reports && reports->toolTip().isEmpty());
    QTest::mouseClick(reports, Qt::LeftButton);
    QCOMPARE(frame.currentKey(), QStringLiteral("Reports"));
    QTRY_VERIFY(rail->folded());

    // A wide window keeps the whole rail and no button to fold it.
    frame.resize(1366, 768);
    QCoreApplication::processEvents();
    QVERIFY(!rail->folded());
    QVERIFY(!unfold->isVisible());
    frame.resize(1024, 600);
    QCoreApplication::processEvents();
    QVERIFY(rail->folded());
}

MIRROWEN_QTEST_MAIN(RoomAtTillSizes)
#include "tst_RoomAtTillSizes.moc"
