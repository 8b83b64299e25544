// The report pages that have a range, over the reports benchmark's shop (1,000,000 sale lines,
// kept in /tmp/mirrowen-bench-reports-1 by bench_reports, which builds it on its first run):
// from a range change, made by clicking the page's own range chip, to its rows painted, against
// the GET the page sent for that range alone through the same client. The page adds reading
// the reply, building its table or statement, laying out and one paint; the aim is at most 1.2
// times the request.
//
// Each round first moves the page to its narrow range (untimed), then times the change to its
// wide one, so every timed click is a real change. The Stock page has no range and is left out.
// The shop holds no purchase orders and no stock batches, so the Purchases and Expiry routes
// answer an empty list in a fraction of a millisecond and their ratio is only the page's own
// fixed cost (the body swapped, the empty table or state built, one paint).
#include "bench/screens/ReportsShopBench.h"

#include "app/client/DispatcherApiClient.h"
#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/theme/Theme.h"
#include "backend/routes/BuildRouteTable.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/HeapReuse.h"
#include "core/db/OpenDb.h"
#include "core/values/Clock.h"
#include "core/values/Times.h"
#include "screens/reports/ranges/RangeChip.h"
#include "screens/reports/ranges/ReportValues.h"
#include "screens/reports/reports/CashiersReport.h"
#include "screens/reports/reports/ExpiryReport.h"
#include "screens/reports/reports/PaymentsReport.h"
#include "screens/reports/reports/ProfitLossReport.h"
#include "screens/reports/reports/ProfitReport.h"
#include "screens/reports/reports/PurchasesReport.h"
#include "screens/reports/reports/SalesReport.h"
#include "screens/reports/reports/VendorSalesReport.h"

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
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using mw::Json;

namespace {

int rounds() {
    const char* n = std::getenv("MIRROWEN_BENCH_ROUNDS");
    const int value = n ? std::atoi(n) : 5;
    return value > 0 ? value : 5;
}

// The in-process client, keeping the path of the last GET so the route can be timed with
// exactly the request the page sent.
class RecordingClient : public mw::ApiClient {
  public:
    explicit RecordingClient(mw::ApiDispatcher& dispatcher) : inner_(dispatcher) {}

    Json get(const std::string& path) override {
        lastGet = path;
        return inner_.get(path);
    }
    Json post(const std::string& path, const Json& body) override { return inner_.post(path, body); }
    Json put(const std::string& path, const Json& body) override { return inner_.put(path, body); }
    Json del(const std::string& path) override { return inner_.del(path); }
    void setToken(std::optional<std::string> token) override { inner_.setToken(std::move(token)); }
    std::optional<std::string> token() const override { return inner_.token(); }
    std::string baseUrl() const override { return inner_.baseUrl(); }

    std::string lastGet;

  private:
    mw::DispatcherApiClient inner_;
};

struct PageCase {
    const char* label;
    std::function<QWidget*(QWidget* parent)> make;
    std::function<mw::ListPage*(QWidget* page)> list;
    const char* narrowChip;  // moved to before each timed change
    const char* wideChip;    // the timed change
    // The page's own builder of its rows from a reply, where it is reachable; timed alone on
    // the same reply to show what the page spends building them.
    std::function<QWidget*(const Json& reply, QWidget* parent)> build;
};

template <class Page>
PageCase pageCase(const char* label, const char* narrowChip, const char* wideChip,
                  std::function<QWidget*(const Json&, QWidget*)> build = {}) {
    return {label,
            [](QWidget* parent) -> QWidget* { return new Page(parent); },
            [](QWidget* page) { return static_cast<Page*>(page)->page(); },
            narrowChip,
            wideChip,
            std::move(build)};
}

// The table reports build from the reply's list, the range reports from the whole reply.
template <class Page>
std::function<QWidget*(const Json&, QWidget*)> fromRows() {
    return [](const Json& reply, QWidget* parent) { return Page::buildBody(mw::replyList(reply), parent); };
}
template <class Page>
std::function<QWidget*(const Json&, QWidget*)> fromReply() {
    return &Page::buildTable;
}

// Qt's offscreen platform notes on every new top-level size hint; nothing to read there.
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("propagateSizeHints")))
        return;
    std::fputs(qFormatLogMessage(type, context, message).toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

// The rows of a report reply: its "data" list, or the lists inside its "data" map summed.
long long rowsOf(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data"))
        return -1;
    const Json& data = reply["data"];
    if (data.is_array())
        return static_cast<long long>(data.size());
    long long n = 0;
    if (data.is_object())
        for (const auto& [key, value] : data.items())
            if (value.is_array())
                n += static_cast<long long>(value.size());
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    mwbench::prepareScreenBench();
    qInstallMessageHandler(quietOffscreenNotes);
    QApplication app(argc, argv);
    mwbench::styleScreenBench(app);
    const std::filesystem::path dir = mwbench::reportsShopDir();
    auto db = mwbench::openReportsShop();
    if (!db)
        return 1;
    mw::ApiDispatcher dispatcher(*db, dir.string(), mw::buildRouteTable());
    auto recording = std::make_unique<RecordingClient>(dispatcher);
    RecordingClient& client = *recording;
    mw::AppState state(std::move(recording));
    state.signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
    QElapsedTimer wait;
    wait.start();
    while (state.shopProfile().empty() && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("sale lines: %lld\n", db->scalar("SELECT COUNT(*) FROM sale_lines").get<long long>());

    QWidget window;
    window.resize(1280, 800);
    auto* column = new QVBoxLayout(&window);
    window.show();
    QCoreApplication::processEvents();

    const std::vector<PageCase> cases{
        pageCase<mw::SalesReport>("Sales", "rangePreset_0", "rangePreset_30", fromRows<mw::SalesReport>()),
        pageCase<mw::ProfitReport>("Profit", "rangePreset_0", "rangePreset_30",
                                   fromReply<mw::ProfitReport>()),
        pageCase<mw::ProfitLossReport>("Profit & loss", "monthPreset_last", "monthPreset_30"),
        pageCase<mw::CashiersReport>("Cashiers", "rangePreset_0", "rangePreset_30",
                                     fromReply<mw::CashiersReport>()),
        pageCase<mw::PaymentsReport>("Payments", "rangePreset_0", "rangePreset_30",
                                     fromReply<mw::PaymentsReport>()),
        pageCase<mw::PurchasesReport>("Purchases", "rangePreset_0", "rangePreset_30",
                                      fromRows<mw::PurchasesReport>()),
        pageCase<mw::ExpiryReport>("Expiry", "expiryDays_7", "expiryDays_90"),
        pageCase<mw::VendorSalesReport>("Vendors", "vendorDays_7", "vendorDays_90"),
    };
    const auto secondsOf = [](const auto& fn) {
        const auto a = std::chrono::steady_clock::now();
        fn();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    };
    const int n = rounds();

    // change: the chip press to the rows painted; route: the page's GET alone; build: the
    // page's builder alone on that reply; paint: one repaint of the window with the rows up.
    std::printf("%-14s %11s %11s %6s %10s %10s  %s\n", "page", "change ms", "route ms", "ratio", "build ms",
                "paint ms", "request");
    // MIRROWEN_BENCH_PAGE=<label> times that page alone (for a profiler).
    const char* only = std::getenv("MIRROWEN_BENCH_PAGE");
    bool allMet = true;
    for (const PageCase& c : cases) {
        if (only && std::string(only) != c.label)
            continue;
        QWidget* page = c.make(&window);
        column->addWidget(page);
        mw::ListPage* list = c.list(page);
        const auto settle = [&] {
            while (list->status() == mw::ListPage::Status::Loading)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
        };
        settle();  // the first load the page makes itself
        auto* narrow = page->findChild<mw::RangeChip*>(QString::fromLatin1(c.narrowChip));
        auto* wide = page->findChild<mw::RangeChip*>(QString::fromLatin1(c.wideChip));
        if (!narrow || !wide) {
            std::printf("%-14s no range chips %s / %s\n", c.label, c.narrowChip, c.wideChip);
            delete page;
            allMet = false;
            continue;
        }
        // A range change: the chip press, the page's reload, the reply taken in, its rows
        // built, laid out and painted before the clock stops.
        const auto change = [&] {
            wide->click();
            settle();
            window.repaint();
        };
        std::string path;
        double bestChange = 1e9, bestRoute = 1e9, bestBuild = -1, bestPaint = 1e9;
        long long rows = -1;
        bool failed = false;
        for (int i = 0; i < n; ++i) {
            narrow->click();
            settle();
            bestChange = std::min(bestChange, secondsOf(change));
            if (list->status() != mw::ListPage::Status::Loaded) {
                std::printf("%-14s the page did not load: %s\n", c.label,
                            list->error().toStdString().c_str());
                failed = true;
                break;
            }
            path = client.lastGet;
            Json reply;
            bestRoute = std::min(bestRoute, secondsOf([&] { reply = state.api().get(path); }));
            rows = rowsOf(reply);
            bestPaint = std::min(bestPaint, secondsOf([&] { window.repaint(); }));
            if (c.build) {
                QWidget scratch;
                const double built = secondsOf([&] { delete c.build(reply, &scratch); });
                bestBuild = bestBuild < 0 ? built : std::min(bestBuild, built);
            }
        }
        if (failed) {
            allMet = false;
            delete page;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        const double ratio = bestChange / bestRoute;
        allMet = allMet && ratio <= 1.2;
        char build[32] = "-";
        if (bestBuild >= 0)
            std::snprintf(build, sizeof build, "%.1f", bestBuild * 1e3);
        std::printf("%-14s %11.1f %11.1f %6.2f %10s %10.1f  GET %s (%lld rows)\n", c.label, bestChange * 1e3,
                    bestRoute * 1e3, ratio, build, bestPaint * 1e3, path.c_str(), rows);
        delete page;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("aim: each ratio at most 1.2 (%s)\n", allMet ? "met" : "not met on every page");
    return 0;
}
