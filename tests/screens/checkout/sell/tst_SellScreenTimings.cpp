// How the sell screen copes with a large catalogue (50,000 products), against the floor of the
// catalogue request alone. Run by hand: MIRROWEN_TIMINGS=1 ./tst_SellScreenTimings
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "program/CheckoutScreens.h"
#include "screens/checkout/sell/ProductGridModel.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QtTest>

using mw::SellScreen;

// Seeds a shop straight through the database, then times four things over three rounds: the bare
// catalogue request, opening the checkout section until the grid is painted, single keystrokes in
// the search field, and scrolling by pages. Each round builds its own navigation frame, so the
// sell screen starts from nothing each time, and the best figure of the rounds is kept to shed
// noise from the machine. The figures are printed, not judged: the test fails on a wrong screen or
// row count, not on a slow time.
class SellScreenTimings : public QObject {
    Q_OBJECT

  private slots:
    void largeCatalogue();
};

void SellScreenTimings::largeCatalogue() {
    // Checked before the environment is built, so an ordinary run doesn't pay for inserting some
    // 150,000 rows.
    if (!mwtest::timingsWanted())
        QSKIP("set MIRROWEN_TIMINGS=1 to print the sell screen's figures");
    const int n = 50000;
    // The usual seeded products are left out, so the grid must hold exactly n rows, which the row
    // count checks below rely on.
    mwtest::ScreenTestEnv env({.commaDecimal = false, .modules = {}, .seedCatalog = false});
    {
        mw::Db& db = env.db();
        const mw::Json owner =
            db.selectOne("SELECT tenant_id, branch_id FROM users WHERE username = 'owner'");
        // One transaction around all 150,040 inserts (40 categories and three rows for each
        // product) spares a commit per row.
        db.transaction([&] {
            std::vector<std::int64_t> categories;
            for (int c = 0; c < 40; ++c)
                categories.push_back(db.insert(
                    "categories",
                    mw::Json{{"tenant_id", owner["tenant_id"]}, {"name", "Category " + std::to_string(c)}}));
            for (int i = 0; i < n; ++i) {
                // Products go round the 40 categories in turn, so product 41 lands in the category
                // at index 1 and each category ends up with 1,250.
                const auto product = db.insert(
                    "products", mw::Json{{"tenant_id", owner["tenant_id"]},
                                         {"category_id", categories[i % categories.size()]},
                                         {"name", "Product " + std::to_string(i) + " assorted goods"}});
                // Adding i to 1000000 keeps the barcodes distinct and equally long, from 201000000
                // to 201049999. Prices run from 1 to 25 in steps of a quarter: product 98 gives 98
                // % 97 = 1, so 1.25.
                const auto variant =
                    db.insert("product_variants", mw::Json{{"product_id", product},
                                                           {"barcode", "20" + std::to_string(1000000 + i)},
                                                           {"sku", "SKU-" + std::to_string(i)},
                                                           {"cost_price", 1},
                                                           {"sale_price", 1 + (i % 97) / 4.0}});
                // Stock cycles through 0 to 12 against a reorder level of 3, so the grid has
                // products with none, few and plenty.
                db.insert("stock_levels", mw::Json{{"branch_id", owner["branch_id"]},
                                                   {"product_variant_id", variant},
                                                   {"quantity_on_hand", i % 13},
                                                   {"reorder_level", 3}});
            }
            return 0;
        });
    }
    mw::registerCheckoutScreens();
    env.signInAs("cashier");
    env.openTill();

    // The minimums start at a huge value and the maximum at zero, so the first measurement
    // replaces them.
    double floorMs = 1e300;
    double openMs = 1e300;
    double keyMs = 1e300;
    double slowestKeyMs = 0;
    double scrollMs = 1e300;
    for (int round = 0; round < 3; ++round) {
        // The floor, in the same round: the catalogue request alone, through the same client.
        {
            mw::Json reply;  // freed after the clock stops: the floor is making the reply
            floorMs =
                std::min(floorMs, mwtest::fastestMs(1, [&] { reply = env.state().api().get("/products"); }));
        }
        mw::NavigationFrame frame(env.state());
        frame.resize(1280, 800);
        frame.show();
        // The window is up and the Dashboard is built before the clock starts, so neither counts
        // towards opening Checkout.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.openSection("Dashboard");
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        frame.openSection("Checkout");
        auto* screen = qobject_cast<SellScreen*>(frame.currentScreen());
        QVERIFY(screen);
        // Spinning the event loop without sleeping lets the reply be handled and adds no polling
        // delay to the figure.
        while (screen->view() != SellScreen::View::Selling)
            QCoreApplication::processEvents();
        // repaint() paints before it returns, where update() would only queue the paint and leave
        // it out of the time.
        screen->grid()->viewport()->repaint();
        openMs = std::min(openMs, clock.nsecsElapsed() / 1e6);
        QCOMPARE(screen->gridModel()->rowCount(), n);

        // One keystroke each: the grid filtered and painted again.
        screen->searchField()->setFocus();
        // The keys add up, so the filter is "7", then "71", then "715".
        for (const char* key : {"7", "1", "5"}) {
            clock.restart();
            QTest::keyClicks(screen->searchField(), key);
            screen->grid()->viewport()->repaint();
            keyMs = std::min(keyMs, clock.nsecsElapsed() / 1e6);
            slowestKeyMs = std::max(slowestKeyMs, clock.nsecsElapsed() / 1e6);
        }
        screen->searchField()->clear();
        QCOMPARE(screen->gridModel()->rowCount(), n);

        // Scrolling: a page down and its paint, over the whole grid.
        QScrollBar* bar = screen->grid()->verticalScrollBar();
        const int pages = 40;
        // With fewer than 40 scroll steps the integer division gives 0 and the bar would never
        // move, hence at least 1. A maximum of 10,000 gives steps of 250.
        const int step = std::max(1, bar->maximum() / pages);
        clock.restart();
        for (int i = 1; i <= pages; ++i) {
            bar->setValue(i * step);
            screen->grid()->viewport()->repaint();
        }
        // The round's time is averaged over its pages, and the lowest average is kept.
        scrollMs = std::min(scrollMs, clock.nsecsElapsed() / 1e6 / pages);
    }
    qInfo().noquote() << QString(
                             "%1 products: Checkout to grid shown %2 ms; GET /products alone %3 ms; ratio %4")
                             .arg(n)
                             .arg(openMs, 0, 'f', 1)
                             .arg(floorMs, 0, 'f', 1)
                             .arg(openMs / floorMs, 0, 'f', 2);
    qInfo().noquote()
        << QString("one keystroke of the search filter (filter + repaint): fastest %1 ms, slowest %2 ms")
               .arg(keyMs, 0, 'f', 1)
               .arg(slowestKeyMs, 0, 'f', 1);
    qInfo().noquote() << QString("one page of scrolling (scroll + repaint): %1 ms").arg(scrollMs, 0, 'f', 2);
}

MIRROWEN_QTEST_MAIN(SellScreenTimings)
#include "tst_SellScreenTimings.moc"
