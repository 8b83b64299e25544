// Pictures of the dashboard in the program's window, and of the activity and tills pages, at
// the sizes tills have, in light and dark, English and Urdu, for a person to look at.
#include "screens/reports/dashboard/DashboardFixtures.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "app/kit/ListPage.h"
#include "program/ReportsScreens.h"
#include "screens/reports/dashboard/DashboardScreen.h"
#include "screens/reports/reports/ActivityReport.h"
#include "screens/reports/reports/TillsReport.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

class DashboardShots : public QObject {
    Q_OBJECT

  private slots:
    void pages_data() { mwtest::addSizeAndLookRows(mwtest::tillScreenSizes()); }
    void pages() {
        if (!mwtest::shotsWanted())
            QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR and not in the comma run");
        QFETCH(QSize, size);
        const mwtest::Look look = mwtest::fetchLook();
        mwtest::ScreenTestEnv env;
        mwtest::FixedClock clock(mwtest::localAt("2026-12-07", 12, 0));
        // A closed till with its log first, then a week of sales on a till left open.
        mwtest::tillDay(env, clock);
        mwtest::sellingWeek(env, clock);
        clock.set(mwtest::localAt("2026-12-14", 19, 0));
        mw::registerReportsScreens();
        mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
        const QString tag = mwtest::sizeTag(size);
        {
            mw::NavigationFrame frame(env.state());
            mwtest::placeOnScreen(&frame, size);
            frame.show();
            frame.openSection("Dashboard");
            auto* screen = qobject_cast<mw::DashboardScreen*>(frame.currentScreen());
            QVERIFY(screen);
            QVERIFY(QTest::qWaitFor([&] { return screen->page()->status() == mw::ListPage::Status::Loaded; },
                                    5000));
            // Placed again once shown: the offscreen platform nudges a new window down a little.
            mwtest::placeOnScreen(&frame, size);
            QVERIFY(!mwtest::saveScreenshot(&frame, "dashboard", "dashboard-" + tag, look, true).isEmpty());
            const QString clipped = mwtest::whyTextClipped(screen);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
            for (const char* button : {"dashboardReceiveStock", "dashboardAddProduct", "dashboardNewSale"}) {
                const QString cut = mwtest::whyNotShownWhole(mwtest::child<QWidget>(screen, button));
                QVERIFY2(cut.isEmpty(), qPrintable(cut));
            }
            // And scrolled to its end: the chart and the best sellers.
            if (auto* scroll = screen->findChild<QScrollArea*>()) {
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                QVERIFY(!mwtest::saveScreenshot(&frame, "dashboard", "dashboard-end-" + tag, look, true)
                             .isEmpty());
            }
        }
        // The report pages as the hub's tab area holds them: the window less the frame's rail
        // and bar and the hub's own header and tabs.
        for (const char* kind : {"activity", "tills"}) {
            QWidget window;
            mwtest::placeOnScreen(&window, size);
            window.setFixedSize(size.width() - 246, size.height() - 180);
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(24, 16, 24, 16);
            mw::ListPage* list = nullptr;
            if (QByteArray(kind) == "activity") {
                auto* page = new mw::ActivityReport(&window);
                list = page->page();
                column->addWidget(page);
            } else {
                auto* page = new mw::TillsReport(&window);
                list = page->page();
                column->addWidget(page);
            }
            window.show();
            QVERIFY(QTest::qWaitFor([&] { return list->status() == mw::ListPage::Status::Loaded; }, 5000));
            QVERIFY(!mwtest::saveScreenshot(&window, "dashboard", QString::fromLatin1(kind) + "-" + tag, look)
                         .isEmpty());
        }
    }
};

MIRROWEN_QTEST_MAIN(DashboardShots)
#include "tst_DashboardShots.moc"
