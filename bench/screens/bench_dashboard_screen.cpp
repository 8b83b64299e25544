// The dashboard over the reports benchmark's shop (1,000,000 sale lines, kept in
// /tmp/mirrowen-bench-reports-1 by bench_reports, which builds it on its first run): from
// choosing the Dashboard to every tile painted, against GET /dashboard alone through the same
// client. The screen adds its notices' requests, building the page and one paint; the aim is
// at most 1.2 times the request.
#include "bench/screens/ReportsShopBench.h"

#include "app/client/DispatcherApiClient.h"
#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/theme/Theme.h"
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/OpenDb.h"
#include "core/memory/HeapReuse.h"
#include "core/values/Clock.h"
#include "core/values/Times.h"
#include "screens/reports/dashboard/DashboardScreen.h"
#include "screens/reports/dashboard/KpiTile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr int kRounds = 5;

}  // namespace

int main(int argc, char** argv) {
    mwbench::prepareScreenBench();
    QApplication app(argc, argv);
    mwbench::styleScreenBench(app);
    const std::filesystem::path dir = mwbench::reportsShopDir();
    auto db = mwbench::openReportsShop();
    if (!db)
        return 1;
    mw::ApiDispatcher dispatcher(*db, dir.string(), mw::buildRouteTable());
    mw::AppState state(std::make_unique<mw::DispatcherApiClient>(dispatcher));
    state.signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
    QElapsedTimer wait;
    wait.start();
    while (state.shop().shopProfile().empty() && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("sale lines: %lld\n", db->scalar("SELECT COUNT(*) FROM sale_lines").get<long long>());

    QWidget window;
    window.resize(1280, 800);
    auto* column = new QVBoxLayout(&window);
    window.show();
    QCoreApplication::processEvents();

    // Choosing the Dashboard: the frame makes the screen, which loads, lays out and paints.
    const auto openDashboard = [&] {
        auto* screen = new mw::DashboardScreen([](const QString&) {}, &window);
        column->addWidget(screen);
        while (screen->page()->status() == mw::ListPage::Status::Loading)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        window.repaint();  // every tile painted before the clock stops
        const int tiles = static_cast<int>(screen->findChildren<mw::KpiTile*>().size());
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return tiles;
    };
    const auto request = [&] { state.api().get("/dashboard"); };
    const auto secondsOf = [](const auto& fn) {
        const auto a = std::chrono::steady_clock::now();
        fn();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    };

    std::printf("tiles on the page: %d\n", openDashboard());
    request();
    double bestScreen = 1e9, bestRequest = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        bestScreen = std::min(bestScreen, secondsOf(openDashboard));
        bestRequest = std::min(bestRequest, secondsOf(request));
    }
    std::printf("%-44s %9.1f ms\n", "choosing Dashboard to all tiles painted", bestScreen * 1e3);
    std::printf("%-44s %9.1f ms\n", "GET /dashboard alone", bestRequest * 1e3);
    // The dashboard answers from the reports' kept sums, whatever the length of the shop's history.
    std::printf("%-44s %9.1f ms  (aim < 100 ms) %s\n", "GET /dashboard against its aim", bestRequest * 1e3,
                bestRequest * 1e3 < 100 ? "met" : "MISSED");
    std::printf("%-44s %9.2f  (aim: at most 1.2) %s\n", "ratio", bestScreen / bestRequest,
                bestScreen / bestRequest <= 1.2 ? "met" : "MISSED");
    return 0;
}
