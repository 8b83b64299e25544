// The report pages that have a range, over the reports benchmark's shop (1,000,000 sale lines,
// kept in /tmp/mirrowen-bench-reports-1 by bench_reports, which builds it on its first run):
// from a range change, made by clicking the page's own range chip, to its rows shown, laid out
// and painted, against the GET the page sent for that range alone through the same client. The
// page adds its spinner, reading the reply, building its table or statement, laying out and the
// paints; the aim is at most 1.2 times the request.
//
// Each round first moves the page to its narrow range, then times the change to its
// wide one, so every timed click is a real change; the change back (a line "back") is timed
// as well, from the second round on. The Stock page has no range and is left out.
//
// The kept shop holds no purchase orders and no stock batches, so the Purchases and Expiry pages
// run over a shop of this bench's own: a copy of the kept shop in
// /tmp/mirrowen-bench-report-pages-1, to which the first run adds, through the API, suppliers and
// purchase orders spread over the last month, each received with batch numbers and expiry dates
// from ten days past to ninety days ahead. Later runs reuse it; delete the folder to build it
// again (after bench_reports has rebuilt its shop, for instance).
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
#include "core/values/LocalDays.h"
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
#include <stdexcept>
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
// exactly the request the page sent. The purchases and expiry reports go to the second shop.
class RecordingClient : public mw::ApiClient {
  public:
    RecordingClient(mw::ApiDispatcher& dispatcher, mw::ApiDispatcher& orders)
        : inner_(dispatcher), orders_(orders) {}

    Json get(const std::string& path) override {
        lastGet = path;
        const bool ordersShop =
            path.rfind("/reports/purchases", 0) == 0 || path.rfind("/reports/expiry", 0) == 0;
        return ordersShop ? orders_.get(path) : inner_.get(path);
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
    mw::DispatcherApiClient orders_;
};

constexpr int kSuppliers = 12;
constexpr int kOrders = 300;
constexpr int kOrderLines = 40;
constexpr const char* kOrdersMark = "bench.report-pages";

std::filesystem::path ordersShopDir() {
    return std::filesystem::temp_directory_path() / "mirrowen-bench-report-pages-1";
}

// The orders and batches, added once through the API: each order on a day of the last thirty,
// its lines over a few thousand products, every line received in full as one batch.
void addOrders(mw::Db& db, mw::ApiDispatcher& api) {
    const mw::TimePoint fixedNow = mw::now();
    std::vector<long long> suppliers;
    for (int i = 0; i < kSuppliers; ++i)
        suppliers.push_back(
            api.call("POST", "/suppliers", Json{{"name", "Supplier " + std::to_string(i + 1)}})["data"]["id"]
                .get<long long>());
    std::vector<long long> variants;
    for (const Json& row : db.select("SELECT id FROM product_variants ORDER BY id LIMIT 4000"))
        variants.push_back(row["id"].get<long long>());
    if (variants.empty())
        throw std::runtime_error("the shop has no products");
    const std::string today = mw::localToday();
    for (int o = 0; o < kOrders; ++o) {
        const mw::TimePoint made = fixedNow - std::chrono::hours(24 * (o % 30));
        mw::setClock([made] { return made; });
        Json lines = Json::array();
        for (int l = 0; l < kOrderLines; ++l) {
            const std::size_t v = static_cast<std::size_t>(o * 37 + l * 101) % variants.size();
            lines.push_back(Json{{"product_variant_id", variants[v]},
                                 {"quantity_ordered", 5 + (o + l) % 20},
                                 {"unit_cost", 1.25 + ((o * 7 + l) % 300) / 4.0}});
        }
        const Json order = api.call("POST", "/purchase-orders",
                                    Json{{"supplier_id", suppliers[static_cast<std::size_t>(o % kSuppliers)]},
                                         {"lines", lines}})["data"];
        Json received = Json::array();
        int l = 0;
        for (const Json& line : order["lines"]) {
            received.push_back(
                Json{{"line_id", line["id"]},
                     {"quantity", line["quantity_ordered"]},
                     {"batch_number", "B" + std::to_string(o + 1) + "-" + std::to_string(l + 1)},
                     {"expiry_date", mw::addDays(today, (o * 13 + l * 7) % 100 - 10)}});
            ++l;
        }
        api.call("POST", "/purchase-orders/" + std::to_string(order["id"].get<long long>()) + "/receive",
                 Json{{"lines", received}});
    }
    mw::setClock([fixedNow] { return fixedNow; });
    db.execute(
        "INSERT INTO app_settings (tenant_id, key, value) SELECT tenant_id, ?, '1' FROM users WHERE "
        "username = 'owner'",
        Json::array({kOrdersMark}));
}

// The second shop, opened and signed in as the owner; made from the kept shop on the first run.
std::unique_ptr<mw::Db> openOrdersShop(const std::filesystem::path& kept) {
    const std::filesystem::path dir = ordersShopDir();
    const std::string path = mw::databasePathOf(dir.string());
    const auto marked = [](mw::Db& db) {
        return !db.select("SELECT 1 FROM app_settings WHERE key = ?", Json::array({kOrdersMark})).empty();
    };
    if (std::filesystem::exists(path)) {
        auto db = mw::openShopDb(path, mwbench::kReportsShopKey);
        if (marked(*db))
            return db;
        db.reset();
        std::filesystem::remove_all(dir);  // a run that stopped while adding the orders
    }
    std::printf("making the orders shop in %s (once)\n", dir.c_str());
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(mw::databasePathOf(kept.string()), path);
    auto db = mw::openShopDb(path, mwbench::kReportsShopKey);
    mw::ApiDispatcher api(*db, dir.string(), mw::buildRouteTable());
    api.token = api.call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}})["token"]
                    .get<std::string>();
    addOrders(*db, api);
    return db;
}

using Build = std::function<QWidget*(const mw::SharedJson& reply, QWidget* parent)>;

struct PageCase {
    const char* label;
    std::function<QWidget*(QWidget* parent)> make;
    std::function<mw::ListPage*(QWidget* page)> list;
    const char* narrowChip;  // moved to before each timed change
    const char* wideChip;    // the timed change
    // The page's own builder of its rows from a reply, where it is reachable; timed alone on
    // the same reply to show what the page spends building them.
    Build build;
};

template <class Page>
PageCase pageCase(const char* label, const char* narrowChip, const char* wideChip, Build build = {}) {
    return {label,
            [](QWidget* parent) -> QWidget* { return new Page(parent); },
            [](QWidget* page) { return static_cast<Page*>(page)->page(); },
            narrowChip,
            wideChip,
            std::move(build)};
}

// The report pages build their rows from the reply they keep.
template <class Page>
Build fromRows() {
    return &Page::buildBody;
}
template <class Page>
Build fromReply() {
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
    std::unique_ptr<mw::Db> ordersDb;
    try {
        ordersDb = openOrdersShop(dir);
    } catch (const std::exception& e) {
        std::printf("could not make the orders shop: %s\n", e.what());
        return 1;
    }
    mw::ApiDispatcher dispatcher(*db, dir.string(), mw::buildRouteTable());
    mw::ApiDispatcher orders(*ordersDb, ordersShopDir().string(), mw::buildRouteTable());
    orders.token =
        orders.call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}})["token"]
            .get<std::string>();
    auto recording = std::make_unique<RecordingClient>(dispatcher, orders);
    RecordingClient& client = *recording;
    mw::AppState state(std::move(recording));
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
    // own ms: the change less the route, what the page itself adds whatever the route costs.
    std::printf("%-14s %11s %11s %6s %-20s %8s %10s %10s  %s\n", "page", "change ms", "route ms", "ratio", "",
                "own ms", "build ms", "paint ms", "request");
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
        // A range change: the chip press, the page's reload with its spinner, the reply taken
        // in, its rows built, shown, laid out and painted before the clock stops. A body put in
        // a layout shows, and the layout takes its size, from the event loop: both are run here,
        // but not the paint the event loop would make, which the repaint stands for.
        const auto changeTo = [&](mw::RangeChip* chip) {
            chip->click();
            settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            window.repaint();
        };
        const auto change = [&] { changeTo(wide); };
        std::string path, backPath;
        double bestChange = 1e9, bestRoute = 1e9, bestBuild = -1, bestPaint = 1e9;
        // back: the change from the wide range to the narrow one, which lets go of the long reply.
        double bestBack = 1e9, bestBackRoute = 1e9;
        long long rows = -1;
        bool failed = false;
        for (int i = 0; i < n; ++i) {
            if (i == 0) {
                changeTo(narrow);
            } else {
                bestBack = std::min(bestBack, secondsOf([&] { changeTo(narrow); }));
                backPath = client.lastGet;
                bestBackRoute = std::min(bestBackRoute, secondsOf([&] { (void)state.api().get(backPath); }));
            }
            // The route alone is timed both before the change and after it, so neither
            // comes out ahead by running second over the same pages of the database.
            if (!path.empty())
                bestRoute = std::min(bestRoute, secondsOf([&] { (void)state.api().get(path); }));
            bestChange = std::min(bestChange, secondsOf(change));
            if (list->status() != mw::ListPage::Status::Loaded) {
                std::printf("%-14s the page did not load: %s\n", c.label,
                            list->error().toStdString().c_str());
                failed = true;
                break;
            }
            if (QWidget* body = list->body(); !body || !body->isVisible() || body->height() < 50) {
                std::printf("%-14s the rows were not shown when the clock stopped\n", c.label);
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
                const auto shared = std::make_shared<const Json>(std::move(reply));
                const double built = secondsOf([&] { delete c.build(shared, &scratch); });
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
        const double backRatio = backPath.empty() ? 0 : bestBack / bestBackRoute;
        allMet = allMet && ratio <= 1.2 && backRatio <= 1.2;
        char build[32] = "-";
        if (bestBuild >= 0)
            std::snprintf(build, sizeof build, "%.1f", bestBuild * 1e3);
        std::printf("%-14s %11.1f %11.1f %6.2f %-20s %8.1f %10s %10.1f  GET %s (%lld rows)\n", c.label,
                    bestChange * 1e3, bestRoute * 1e3, ratio,
                    ratio <= 1.2 ? "(aim <= 1.2) met" : "(aim <= 1.2) MISSED", (bestChange - bestRoute) * 1e3,
                    build, bestPaint * 1e3, path.c_str(), rows);
        if (!backPath.empty())
            std::printf("%-14s %11.1f %11.1f %6.2f %-20s %8.1f  back: GET %s\n", "", bestBack * 1e3,
                        bestBackRoute * 1e3, backRatio,
                        backRatio <= 1.2 ? "(aim <= 1.2) met" : "(aim <= 1.2) MISSED",
                        (bestBack - bestBackRoute) * 1e3, backPath.c_str());
        delete page;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("aim: each ratio at most 1.2 (%s)\n", allMet ? "met" : "not met on every page");
    return 0;
}
