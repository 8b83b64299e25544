// What a cashier and an owner feel on a shop of 50,000 products, in the window's own frame:
// from choosing Checkout (or Inventory) on the dashboard to the first painted change of the new
// screen and to the till ready to sell (the grid painted), and from "Complete sale" through the
// "Sale complete" dialog and "New sale" to the till ready for the next customer. Each figure is
// printed beside its aim. Also the longest time the window did not answer (its event loop did
// not come round) while the till loaded. Runs on the offscreen window system unless
// QT_QPA_PLATFORM says otherwise.
#include "../BenchShop.h"
#include "../CatalogSeed.h"
#include "bench/screens/FeltFigures.h"
#include "bench/screens/ReportsShopBench.h"

#include "app/client/DispatcherApiClient.h"
#include "app/frame/NavigationFrame.h"
#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/tables/RecordTable.h"
#include "program/BackofficeScreens.h"
#include "program/CheckoutScreens.h"
#include "program/ReportsScreens.h"
#include "screens/backoffice/lists/InventoryPage.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/checkout/complete/PaymentController.h"
#include "screens/checkout/sell/BuiltCatalog.h"
#include "screens/checkout/sell/ProductGridModel.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using mw::Json;
using mwbench::Spread;
using mwbench::verdict;

namespace {

constexpr int kProducts = 50'000;
constexpr int kBigCatalogue = 200'000;
constexpr int kCategories = 300;
constexpr int kRounds = 4;
constexpr double kAimMs = 100;

bool inside(QObject* object, const QWidget* root) {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && root && (widget == root || root->isAncestorOf(widget));
}

// Sees every paint in the application: the time, on the shared clock, of the first paint under
// a chosen widget since it was armed, and whatever else the round wants to watch for.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(const QElapsedTimer& clock) : clock_(clock) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    // From now on, the first paint of a widget that `under` accepts is timed.
    void arm(std::function<bool(QObject*)> under) {
        under_ = std::move(under);
        paintedAt = -1;
    }
    double paintedAt = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && paintedAt < 0 && under_ && under_(watched))
            paintedAt = clock_.nsecsElapsed() / 1e6;
        return false;
    }

  private:
    const QElapsedTimer& clock_;
    std::function<bool(QObject*)> under_;
};

// The longest time between two turns of the event loop while it runs: a timer due every
// millisecond, as a moving pointer would be.
class StallWatch {
  public:
    StallWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const double now = clock_.nsecsElapsed() / 1e6;
            longest = std::max(longest, now - last_);
            last_ = now;
        });
    }
    void start() {
        longest = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void stop() { timer_.stop(); }
    double longest = 0;

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    double last_ = 0;
};

// Runs the event loop as the program's does, asleep until something happens (a heartbeat
// bounds the sleep), so a worker competes with no busy window thread.
void spinUntil(const std::function<bool()>& done) {
    QTimer heartbeat;
    heartbeat.start(5);
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The shop the visits and the sales are timed on: a catalogue of `products`, signed in as its
// owner with the till open, in the program's frame on the dashboard.
struct TillShop {
    explicit TillShop(int products) : products(products) {
        mwbench::seedCatalog(*shop.db, products, kCategories);
        state.signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        spinUntil([&] { return !state.shop().shopProfile().empty(); });
        state.api().post("/shifts/open", Json{{"opening_float", 20}});
        frame.resize(1280, 800);
        frame.show();
    }
    // Back on the dashboard, loaded and painted, before each choice.
    void toDashboard() {
        frame.openSection(QStringLiteral("Dashboard"));
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int products;
    mwbench::BenchShop shop;
    mw::DispatcherApiClient floorClient{*shop.api};
    mw::AppState state{std::make_unique<mw::DispatcherApiClient>(*shop.api)};
    mw::NavigationFrame frame{state, {}, nullptr, QStringLiteral("Dashboard")};
};

// The aim for the longest time the window may not answer while a catalogue of this size loads.
double freezeAimMs(int products) {
    return products <= kProducts ? 100 : 200;
}

// Choosing Checkout, then Inventory, on the dashboard, kRounds times: the first visit of each
// (nothing read yet) apart from the later ones. Answers false when a screen did not come up.
bool benchVisits(TillShop& t) {
    mw::NavigationFrame& frame = t.frame;
    QElapsedTimer clock;
    PaintWatch paints(clock);
    StallWatch stalls;
    Spread tillFirst, tillReady, tillStall, laterReady, laterStall, inventoryFirst, inventoryRows,
        inventoryStall, floor;
    double firstReady = 0, firstStall = 0, firstInventoryRows = 0, firstInventoryStall = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The floor in the same round: the till's catalogue request alone, through the same client.
        if (round > 0) {
            Json reply;  // freed after the clock stops
            QElapsedTimer f;
            f.start();
            reply = t.floorClient.get("/products");
            floor.add(f.nsecsElapsed() / 1e6);
        }

        t.toDashboard();
        paints.arm(
            [&](QObject* o) { return inside(o, frame.currentScreen()) && frame.currentKey() == "Checkout"; });
        clock.start();
        stalls.start();
        frame.openSection(QStringLiteral("Checkout"));
        auto* till = qobject_cast<mw::SellScreen*>(frame.currentScreen());
        if (!till) {
            std::printf("Checkout made no till.\n");
            return false;
        }
        spinUntil([&] { return paints.paintedAt >= 0; });
        tillFirst.add(paints.paintedAt);
        spinUntil([&] { return till->view() == mw::SellScreen::View::Selling; });
        paints.arm([&](QObject* o) { return inside(o, till->grid()); });
        spinUntil([&] { return paints.paintedAt >= 0; });
        stalls.stop();
        if (round == 0) {
            firstReady = paints.paintedAt;
            firstStall = stalls.longest;
        } else {
            laterReady.add(paints.paintedAt);
            laterStall.add(stalls.longest);
        }
        tillReady.add(paints.paintedAt);
        tillStall.add(stalls.longest);
        if (till->gridModel()->rowCount() != t.products) {
            std::printf("The till lists %d products, not %d.\n", till->gridModel()->rowCount(), t.products);
            return false;
        }

        t.toDashboard();
        paints.arm([&](QObject* o) {
            return inside(o, frame.currentScreen()) && frame.currentKey() == "Inventory";
        });
        clock.start();
        stalls.start();
        frame.openSection(QStringLiteral("Inventory"));
        spinUntil([&] { return paints.paintedAt >= 0; });
        inventoryFirst.add(paints.paintedAt);
        mw::ProductsScreen* products = nullptr;
        spinUntil([&] {
            products =
                frame.currentScreen() ? frame.currentScreen()->findChild<mw::ProductsScreen*>() : nullptr;
            return products && products->table() && products->table()->model()->rowCount() > 0;
        });
        QPointer<QWidget> rows = products->table()->view()->viewport();
        paints.arm([&](QObject* o) { return inside(o, rows); });
        spinUntil([&] { return paints.paintedAt >= 0; });
        stalls.stop();
        if (round == 0) {
            firstInventoryRows = paints.paintedAt;
            firstInventoryStall = stalls.longest;
        } else {
            inventoryRows.add(paints.paintedAt);
            inventoryStall.add(stalls.longest);
        }
    }
    const double aim = freezeAimMs(t.products);
    std::printf("%d products; GET /products alone: fastest %.0f ms\n", t.products, floor.fastest);
    std::printf(
        "Checkout to the first painted change: fastest %.0f ms, slowest %.0f ms (aim <= %.0f ms) %s\n",
        tillFirst.fastest, tillFirst.slowest, kAimMs, verdict(tillFirst.slowest, kAimMs));
    std::printf(
        "Checkout to the till ready (grid painted): first visit %.0f ms; later visits fastest %.0f ms, "
        "slowest %.0f ms; ratio to GET /products %.2f (aim <= 1.5) %s\n",
        firstReady, laterReady.fastest, laterReady.slowest, laterReady.fastest / floor.fastest,
        verdict(laterReady.fastest / floor.fastest, 1.5));
    std::printf(
        "  the longest the window did not answer while the till loaded: first visit %.0f ms, later visits "
        "up to %.0f ms (aim < %.0f ms) %s\n",
        firstStall, laterStall.slowest, aim, verdict(std::max(firstStall, laterStall.slowest), aim - 0.5));
    std::printf(
        "Inventory to the first painted change: fastest %.0f ms, slowest %.0f ms (aim <= %.0f ms) %s\n",
        inventoryFirst.fastest, inventoryFirst.slowest, kAimMs, verdict(inventoryFirst.slowest, kAimMs));
    std::printf(
        "Inventory to the first rows painted: first visit %.0f ms; later visits fastest %.0f ms, slowest "
        "%.0f ms\n",
        firstInventoryRows, inventoryRows.fastest, inventoryRows.slowest);
    std::printf(
        "  the longest the window did not answer while Inventory loaded: first visit %.0f ms, later visits "
        "up to %.0f ms (aim < %.0f ms) %s\n",
        firstInventoryStall, inventoryStall.slowest, aim,
        verdict(std::max(firstInventoryStall, inventoryStall.slowest), aim - 0.5));
    return true;
}

// A scan of a product's barcode at the till, Enter to the line in the cart, for products spread
// over the catalogue.
bool benchScans(TillShop& t) {
    t.toDashboard();
    t.frame.openSection(QStringLiteral("Checkout"));
    auto* till = qobject_cast<mw::SellScreen*>(t.frame.currentScreen());
    spinUntil([&] { return till && till->view() == mw::SellScreen::View::Selling; });
    if (!till || till->view() != mw::SellScreen::View::Selling)
        return false;
    QLineEdit* field = till->searchField();
    Spread scans;
    for (int i = 0; i < 6; ++i) {
        const mw::CatalogProduct& product =
            till->state().catalog.at(static_cast<std::size_t>((i * 7 + 3) * t.products / 43));
        // Typed in before the clock starts, as a scanner types the digits; Enter is the scan.
        field->setText(QString::fromStdString(*product.variants.front().barcode));
        QCoreApplication::processEvents();
        const std::size_t before = till->state().cart.size();
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &press);
        spinUntil([&] { return till->state().cart.size() > before; });
        const double ms = clock.nsecsElapsed() / 1e6;
        if (till->state().cart.size() <= before) {
            std::printf("The scan added nothing.\n");
            return false;
        }
        if (i > 0)
            scans.add(ms);  // the first warms the stock request's statements
    }
    std::printf(
        "A scan at %d products, Enter to the cart line: fastest %.1f ms, slowest %.1f ms (aim < 50 ms) %s\n",
        t.products, scans.fastest, scans.slowest, verdict(scans.slowest, 49.99));
    till->state().clearSale();
    return true;
}

// Where the till's load goes: each of its requests, then reading the products in (on a worker).
void benchTillParts(TillShop& t) {
    QElapsedTimer part;
    part.start();
    Json products = t.floorClient.get("/products");
    double requests = part.nsecsElapsed() / 1e6;
    std::printf("  of which GET /products %.0f ms (on a worker)", requests);
    for (const char* path : {"/pos/config", "/shifts/current", "/modifier-groups", "/product-modifiers",
                             "/uom-meta", "/product-extras", "/recipes"}) {
        part.restart();
        (void)t.floorClient.get(path);
        const double ms = part.nsecsElapsed() / 1e6;
        requests += ms;
        std::printf(", %s %.1f ms", path, ms);
    }
    std::printf("\n");
    // Reading them in as the till does (two halves at once, on a worker), fastest of three,
    // against one pass.
    double onePass = 1e300, halves = 1e300;
    for (int i = 0; i < 3; ++i) {
        part.restart();
        {
            const std::vector<mw::CatalogProduct> read =
                mw::CatalogProduct::listFromJson(products.at("data"));
            (void)mw::ProductGridModel::keysOf(read);
            onePass = std::min(onePass, part.nsecsElapsed() / 1e6);
        }
        part.restart();
        {
            const mw::BuiltCatalog built = mw::BuiltCatalog::fromList(products.at("data"));
            halves = std::min(halves, part.nsecsElapsed() / 1e6);
        }
    }
    std::printf(
        "  of which: the till's eight requests %.0f ms, reading the products in, their search texts and the "
        "scan's index %.0f ms (in one pass, without the index: %.0f ms)\n",
        requests, halves, onePass);
}

// Sales, one after the other on the till: each pays one product by card.
bool benchSales(TillShop& t) {
    mw::NavigationFrame& frame = t.frame;
    QElapsedTimer clock;
    PaintWatch paints(clock);
    t.toDashboard();
    frame.openSection(QStringLiteral("Checkout"));
    auto* till = qobject_cast<mw::SellScreen*>(frame.currentScreen());
    spinUntil([&] { return till->view() == mw::SellScreen::View::Selling; });
    Spread toDialog, toNext, whole;
    for (int sale = 0; sale < kRounds + 1; ++sale) {
        // A product in stock, another each sale.
        const mw::CatalogProduct* picked = nullptr;
        for (std::size_t i = static_cast<std::size_t>(sale) * 97; !picked; ++i) {
            const mw::CatalogProduct& p = till->state().catalog.at(i);
            if (p.stockOnHand && *p.stockOnHand >= 1)
                picked = &p;
        }
        const mw::CatalogProduct& product = *picked;
        mw::CartLine line;
        line.variantId = product.variants.front().id;
        line.productId = product.id;
        line.name = product.name;
        line.unitPrice = 2.25;
        line.quantity = 1;
        till->state().cart.push_back(line);
        till->state().update();
        spinUntil([&] { return !till->state().completingSale; });

        double completeAt = -1, dialogAt = -1, newSaleAt = -1;
        // Acts on each dialog from the event loop as a cashier would, as soon as it is painted.
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown || !shown->isVisible())
                return;
            if (shown->objectName() == "paymentDialog" && completeAt < 0) {
                shown->findChild<QAbstractButton*>(QStringLiteral("pay_method_card"))->click();
                QCoreApplication::processEvents();
                paints.arm([](QObject* o) {
                    QWidget* modal = QApplication::activeModalWidget();
                    return modal && modal->objectName() == "saleCompleteDialog" && inside(o, modal);
                });
                completeAt = clock.nsecsElapsed() / 1e6;
                shown->findChild<QAbstractButton*>(QStringLiteral("pay_complete"))->click();
            } else if (shown->objectName() == "saleCompleteDialog" && paints.paintedAt >= 0 &&
                       newSaleAt < 0) {
                dialogAt = paints.paintedAt;
                paints.arm([&](QObject* o) {
                    return till->state().cart.empty() && !till->state().completingSale && inside(o, till);
                });
                newSaleAt = clock.nsecsElapsed() / 1e6;
                shown->findChild<QAbstractButton*>(QStringLiteral("newSale"))->click();
            }
        });
        watch.start();
        clock.start();
        till->payment().completeSale();
        spinUntil([&] { return newSaleAt >= 0 && paints.paintedAt >= 0; });
        watch.stop();
        if (newSaleAt < 0 || paints.paintedAt < 0 || !till->state().cart.empty()) {
            std::printf("The sale did not complete (%.0f %.0f %.0f %.0f, %zu in the cart).\n", completeAt,
                        dialogAt, newSaleAt, paints.paintedAt, till->state().cart.size());
            for (QLabel* label : frame.findChildren<QLabel*>(QStringLiteral("snackBarMessage")))
                std::printf("  %s\n", qPrintable(label->text()));
            return false;
        }
        if (sale == 0)
            continue;  // the first sale warms the route's statements
        toDialog.add(dialogAt - completeAt);
        toNext.add(paints.paintedAt - newSaleAt);
        whole.add(dialogAt - completeAt + paints.paintedAt - newSaleAt);
    }
    std::printf(
        "\"Complete sale\" to \"New sale\" ready, the dialog's wait left out: fastest %.0f ms, slowest %.0f "
        "ms "
        "(aim <= %.0f ms) %s\n",
        whole.fastest, whole.slowest, kAimMs, verdict(whole.slowest, kAimMs));
    std::printf(
        "  of which \"Complete sale\" to the \"Sale complete\" dialog painted: fastest %.0f ms, slowest %.0f "
        "ms\n",
        toDialog.fastest, toDialog.slowest);
    std::printf(
        "  and \"New sale\" to the till painted for the next customer: fastest %.0f ms, slowest %.0f ms\n",
        toNext.fastest, toNext.slowest);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    mwbench::prepareScreenBench();
    QApplication app(argc, argv);
    mwbench::styleScreenBench(app);
    mw::registerCheckoutScreens();
    mw::registerBackofficeScreens();
    mw::registerReportsScreens();
    {
        TillShop shop(kProducts);
        if (!benchVisits(shop))
            return 1;
        benchTillParts(shop);
        if (!benchScans(shop) || !benchSales(shop))
            return 1;
    }
    {
        TillShop shop(kBigCatalogue);
        if (!benchVisits(shop) || !benchScans(shop))
            return 1;
    }
    return 0;
}
