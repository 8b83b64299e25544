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
#include "app/widgets/lists/SectionTabs.h"
#include "program/BackofficeScreens.h"
#include "program/CheckoutScreens.h"
#include "program/ReportsScreens.h"
#include "screens/backoffice/lists/InventoryPage.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/checkout/complete/PaymentController.h"
#include "screens/checkout/customers/CustomersScreen.h"
#include "screens/checkout/history/SalesHistoryScreen.h"
#include "screens/checkout/sell/BuiltCatalog.h"
#include "screens/checkout/sell/ProductGridModel.h"
#include "screens/checkout/sell/SellScreen.h"
#include "screens/reports/reports/ActivityReportState.h"
#include "screens/reports/reports/LogCardList.h"
#include "screens/reports/reports/ReportsScreen.h"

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

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using mw::Json;
using mwbench::Spread;
using mwbench::StallWatch;
using mwbench::verdict;

namespace {

// The size the full set of benches runs at, and the bound freezeAimMs uses to choose between its
// two aims.
constexpr int kProducts = 50'000;
// Visited and scanned only: main runs neither the sales nor the long lists at this size.
constexpr int kBigCatalogue = 200'000;
constexpr int kCategories = 300;
// benchVisits keeps round 0 apart as the first visit, so its later figures rest on three rounds.
// benchSales runs one sale more than this and drops the first, which leaves four.
constexpr int kRounds = 4;
constexpr double kAimMs = 100;

bool inside(QObject* object, const QWidget* root) {
    // The cast gives null for objects that are not widgets, such as windows and models, which the
    // application-wide filter also sees. Those, and a null root, answer false, so a caller may
    // pass a screen that does not exist yet.
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && root && (widget == root || root->isAncestorOf(widget));
}

// Sees every paint in the application: the time, on the shared clock, of the first paint under
// a chosen widget since it was armed, and whatever else the round wants to watch for.
class PaintWatch : public QObject {
  public:
    // Installed on qApp, so a QApplication must exist first, and dialogs the round opens later are
    // seen without being hooked up. The clock is held by reference: it has to outlive the watch
    // and be started before a paint is timed.
    explicit PaintWatch(const QElapsedTimer& clock) : clock_(clock) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    // From now on, the first paint of a widget that `under` accepts is timed.
    void arm(std::function<bool(QObject*)> under) {
        under_ = std::move(under);
        // Forgets the last time, so a caller that still needs the figure must copy it before
        // arming again, as benchSales does with dialogAt.
        paintedAt = -1;
    }
    // In milliseconds on the shared clock; -1 means no matching paint since arm(), which is what
    // the waits test for.
    double paintedAt = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cheap tests come first: once a time is held the predicate is not run again, so later
        // paints cost little and cannot overwrite the first one. Before the first arm() the
        // predicate is empty and nothing is timed.
        if (event->type() == QEvent::Paint && paintedAt < 0 && under_ && under_(watched))
            paintedAt = clock_.nsecsElapsed() / 1e6;
        // Passes the event on; answering true would swallow it and the widget would not be
        // painted.
        return false;
    }

  private:
    const QElapsedTimer& clock_;
    std::function<bool(QObject*)> under_;
};

// Runs the event loop as the program's does, asleep until something happens (a heartbeat
// bounds the sleep), so a worker competes with no busy window thread.
void spinUntil(const std::function<bool()>& done) {
    QTimer heartbeat;
    // With WaitForMoreEvents the loop sleeps until an event comes, and the condition and the time
    // limit are looked at only between sleeps. Without this timer a quiet program would sleep past
    // both.
    heartbeat.start(5);
    QElapsedTimer limit;
    limit.start();
    // The condition is tested first, so one that already holds returns without running any events.
    // After 20 seconds the wait ends without a word, so a caller that must know which of the two
    // happened tests its condition again, as benchScans does.
    while (!done() && limit.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The shop the visits and the sales are timed on: a catalogue of `products`, signed in as its
// owner with the till open, in the program's frame on the dashboard.
struct TillShop {
    explicit TillShop(int products) : products(products) {
        // The catalogue is in the database before the sign-in starts any loading. signIn finishes
        // through the event loop, so the shop profile is awaited before the shift is opened
        // through the same state, and the window is shown last.
        mwbench::seedCatalog(*shop.db, products, kCategories);
        state.signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        spinUntil([&] { return !state.shop().shopProfile().empty(); });
        state.api().post("/shifts/open", Json{{"opening_float", 20}});
        frame.resize(1280, 800);
        frame.show();
    }
    // Back on the dashboard, loaded and painted, before each choice.
    void toDashboard() {
        // A fixed 300 ms of events rather than a condition, so that the dashboard's loading and
        // painting do not run on into the next timed choice.
        frame.openSection(QStringLiteral("Dashboard"));
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents();
        // A loop over processEvents does not carry out deleteLater, so it is asked for here.
        // Otherwise screens waiting to be deleted would live on into the next round and weigh on
        // its times and memory.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Kept so the benches can check that the screens list this many and can spread their scans
    // over the whole catalogue.
    int products;
    // Declared before the clients, the state and the frame because they are built from it in this
    // order and destroyed in reverse: the frame goes before the state it refers to, and the shop
    // goes last.
    mwbench::BenchShop shop;
    // A second client on the same dispatcher, for timing a request by itself with no screen
    // waiting for the reply.
    mw::DispatcherApiClient floorClient{*shop.api};
    mw::AppState state{std::make_unique<mw::DispatcherApiClient>(*shop.api)};
    mw::NavigationFrame frame{state, {}, nullptr, QStringLiteral("Dashboard")};
};

// The aim for the longest time the window may not answer while a catalogue of this size loads.
double freezeAimMs(int products) {
    // 50,000 products give 100 ms and 200,000 give 200 ms.
    return products <= kProducts ? 100 : 200;
}

// Choosing Checkout, then Inventory, on the dashboard, kRounds times: the first visit of each
// (nothing read yet) apart from the later ones. Answers false when a screen did not come up.
bool benchVisits(TillShop& t) {
    // Each round goes from the dashboard to Checkout, back, then to Inventory. Within a visit the
    // clock is started once and the watch armed twice, so both figures count from the choice
    // itself: a first paint at 40 ms and a grid at 180 ms are 40 and 180, not 40 and 140.
    mw::NavigationFrame& frame = t.frame;
    QElapsedTimer clock;
    PaintWatch paints(clock);
    StallWatch stalls;
    Spread tillFirst, tillReady, tillStall, laterReady, laterStall, inventoryFirst, inventoryRows,
        inventoryStall, floor;
    // Round 0 is kept in these plain values, so its cost does not become the slowest of the later
    // visits.
    double firstReady = 0, firstStall = 0, firstInventoryRows = 0, firstInventoryStall = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The floor in the same round: the till's catalogue request alone, through the same client.
        if (round > 0) {
            Json reply;  // freed after the clock stops
            QElapsedTimer f;
            // Round 0 skips this request: made before the first visit, it would have read the
            // products once already and the visit would no longer be a cold one.
            f.start();
            reply = t.floorClient.get("/products");
            floor.add(f.nsecsElapsed() / 1e6);
        }

        t.toDashboard();
        // The current screen is looked up at each paint, and the key is tested with it, so a last
        // paint of the dashboard is not taken for the till's first. Armed before the section is
        // opened, since opening may already paint.
        paints.arm(
            [&](QObject* o) { return inside(o, frame.currentScreen()) && frame.currentKey() == "Checkout"; });
        clock.start();
        stalls.start();
        frame.openSection(QStringLiteral("Checkout"));
        // Read straight after openSection, which therefore has to have made the screen by the time
        // it returns; what loads later is its contents.
        auto* till = qobject_cast<mw::SellScreen*>(frame.currentScreen());
        if (!till) {
            std::printf("Checkout made no till.\n");
            return false;
        }
        spinUntil([&] { return paints.paintedAt >= 0; });
        tillFirst.add(paints.paintedAt);
        spinUntil([&] { return till->view() == mw::SellScreen::View::Selling; });
        // Armed only once the till says it is selling, so a grid painted empty during the load is
        // not taken for the till ready. The clock runs on from the choice.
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
        // A till that came up with part of the catalogue would look fast, so the figures count
        // only when the grid's row count is exactly the number seeded.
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
        // The products screen and its table may appear some time after the section opens, so both
        // are looked up afresh at each pass. Rows in the model come first; their paint is awaited
        // separately below.
        spinUntil([&] {
            products =
                frame.currentScreen() ? frame.currentScreen()->findChild<mw::ProductsScreen*>() : nullptr;
            return products && products->table() && products->table()->model()->rowCount() > 0;
        });
        // A QPointer turns null if the viewport is destroyed while the wait runs, and inside()
        // then answers false instead of walking a dead widget.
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
    // The freeze aims below are strict and the times are printed in whole milliseconds, hence the
    // 0.5 taken off: for an aim of 100 the bar is 99.5, as 99.7 would print as 100.
    const double aim = freezeAimMs(t.products);
    std::printf("%d products; GET /products alone: fastest %.0f ms\n", t.products, floor.fastest);
    std::printf(
        "Checkout to the first painted change: fastest %.0f ms, slowest %.0f ms (aim <= %.0f ms) %s\n",
        tillFirst.fastest, tillFirst.slowest, kAimMs, verdict(tillFirst.slowest, kAimMs));
    // The ratio sets the fastest later visit against the fastest request alone, so noise in a
    // single round on either side does not decide it: 300 ms over 220 ms gives 1.36, within the
    // 1.5.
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
    // The wait above also ends on its time limit, so the view is tested again before the till is
    // used.
    if (!till || till->view() != mw::SellScreen::View::Selling)
        return false;
    QLineEdit* field = till->searchField();
    Spread scans;
    for (int i = 0; i < 6; ++i) {
        // Multiplied before it is divided, so the steps stay even: of 50,000 products the first
        // scan takes index 3,488 and the sixth 44,186. The largest factor is 38 of 43, which keeps
        // the index inside the catalogue. The chosen product needs a variant with a barcode, as
        // both are read unchecked.
        const mw::CatalogProduct& product =
            till->state().catalog.at(static_cast<std::size_t>((i * 7 + 3) * t.products / 43));
        // Typed in before the clock starts, as a scanner types the digits; Enter is the scan.
        field->setText(QString::fromStdString(*product.variants.front().barcode));
        // Lets whatever the typed text sets off in the event loop run before the clock starts.
        QCoreApplication::processEvents();
        // The wait looks for one more line in the cart, not for a larger quantity, which is why
        // each scan takes a different product.
        const std::size_t before = till->state().cart.size();
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key at once instead of queueing it, so the work done inside the
        // key's handler falls within the time.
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
    // The aim is strict, so the bar is set just under 50, at 49.99.
    std::printf(
        "A scan at %d products, Enter to the cart line: fastest %.1f ms, slowest %.1f ms (aim < 50 ms) %s\n",
        t.products, scans.fastest, scans.slowest, verdict(scans.slowest, 49.99));
    // The scanned lines must not be carried further: benchSales follows on the same shop and takes
    // a cart that is not empty for a sale that failed.
    till->state().clearSale();
    return true;
}

// Where the till's load goes: each of its requests, then reading the products in (on a worker).
void benchTillParts(TillShop& t) {
    QElapsedTimer part;
    part.start();
    // The reply is kept, since the same products are read in below without another request.
    Json products = t.floorClient.get("/products");
    double requests = part.nsecsElapsed() / 1e6;
    std::printf("  of which GET /products %.0f ms (on a worker)", requests);
    // With GET /products these make eight requests. The number is written out in the line printed
    // at the end, so a change to this list has to be made there too. They run one after the other,
    // and their times are summed.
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
    // The two ways alternate within each pass, so a slow spell of the machine is likely to touch
    // both, and the fastest of each is kept.
    for (int i = 0; i < 3; ++i) {
        part.restart();
        {
            // The inner block puts the freeing of this list after the clock has been read and
            // before it is restarted, so neither way is charged for it. The block below does the
            // same for the built catalogue.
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
    // One till serves all the sales. Each sale puts a line in the cart, starts the payment, lets
    // the timer below press the dialogs' buttons, and ends when the emptied till is painted.
    t.toDashboard();
    frame.openSection(QStringLiteral("Checkout"));
    auto* till = qobject_cast<mw::SellScreen*>(frame.currentScreen());
    spinUntil([&] { return till->view() == mw::SellScreen::View::Selling; });
    Spread toDialog, toNext, whole;
    // Five sales, of which the first is not counted.
    for (int sale = 0; sale < kRounds + 1; ++sale) {
        // A product in stock, another each sale.
        const mw::CatalogProduct* picked = nullptr;
        // The search starts 97 products further on for each sale, at 0, 97, 194 and so on, and
        // walks forward past products with no stock figure or less than one in stock. It has no
        // end of its own, so some product from there on must be in stock.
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
        // The line goes into the cart directly, so neither a scan nor a tap is part of what is
        // timed, and update() is called because a change to the vector announces nothing by
        // itself.
        till->state().cart.push_back(line);
        till->state().update();
        spinUntil([&] { return !till->state().completingSale; });

        // These also record how far the sale has come: -1 means the step is still ahead. The timer
        // keeps ticking after a button is pressed, and these values keep it from pressing the same
        // one twice.
        double completeAt = -1, dialogAt = -1, newSaleAt = -1;
        // Acts on each dialog from the event loop as a cashier would, as soon as it is painted.
        QTimer watch;
        // A timer also fires inside a dialog's own event loop, so the dialogs are dealt with even
        // if completeSale() does not return until they close.
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown || !shown->isVisible())
                return;
            if (shown->objectName() == "paymentDialog" && completeAt < 0) {
                // Choosing the card and the events that follow come before completeAt is read, so
                // they are left out of the time.
                shown->findChild<QAbstractButton*>(QStringLiteral("pay_method_card"))->click();
                QCoreApplication::processEvents();
                // Armed before the click because the button's handler runs inside click(), and a
                // dialog painted there would otherwise be missed.
                paints.arm([](QObject* o) {
                    QWidget* modal = QApplication::activeModalWidget();
                    return modal && modal->objectName() == "saleCompleteDialog" && inside(o, modal);
                });
                completeAt = clock.nsecsElapsed() / 1e6;
                shown->findChild<QAbstractButton*>(QStringLiteral("pay_complete"))->click();
            } else if (shown->objectName() == "saleCompleteDialog" && paints.paintedAt >= 0 &&
                       newSaleAt < 0) {
                // Copied first: the arm() that follows sets paintedAt back to -1.
                dialogAt = paints.paintedAt;
                // The till may be repainted with the old cart as the dialog closes. A paint counts
                // only when the cart is empty and no sale is being completed, which is when the
                // next customer can be served.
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
        // newSaleAt is set after the last arm(), so once it holds a time, a paint time can only be
        // that of the till ready again and not that of the dialog.
        spinUntil([&] { return newSaleAt >= 0 && paints.paintedAt >= 0; });
        watch.stop();
        // Covers a wait that ran out as well. The four times show which step was not reached, and
        // the messages on the window's snack bars, printed next, may tell why.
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
        // The sum of the two waits, without the time between the dialog's paint and the press of
        // its button. With times of 120, 160, 161 and 185 it is 40 + 24 = 64 ms, and the 1 ms the
        // timer took to notice the dialog is not counted.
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

namespace {
// The lists of a shop with years of trade, after the till's rows (defined at the end).
void benchLongLists(mwbench::BenchShop& shop, mw::NavigationFrame& frame,
                    const std::function<void()>& toDashboard, PaintWatch& paints, StallWatch& stalls,
                    QElapsedTimer& clock);
}  // namespace

int main(int argc, char** argv) {
    // Comes before QApplication, which chooses its window system as it is constructed.
    mwbench::prepareScreenBench();
    QApplication app(argc, argv);
    mwbench::styleScreenBench(app);
    // The three groups are registered before a TillShop builds its frame, because the benches open
    // sections such as Checkout, Inventory and Reports by name.
    mw::registerCheckoutScreens();
    mw::registerBackofficeScreens();
    mw::registerReportsScreens();
    {
        // The block destroys this shop and its window before the larger one is built, so the two
        // are not in memory together.
        TillShop shop(kProducts);
        if (!benchVisits(shop))
            return 1;
        // Prints indented lines that break down the visit figures just above, so it follows
        // benchVisits directly.
        benchTillParts(shop);
        if (!benchScans(shop) || !benchSales(shop))
            return 1;
        QElapsedTimer clock;
        PaintWatch paints(clock);
        StallWatch stalls;
        // Last on this shop because it adds thousands of customers and sales to it, which would
        // change what the visits, scans and sales are timed on.
        benchLongLists(
            shop.shop, shop.frame, [&shop] { shop.toDashboard(); }, paints, stalls, clock);
    }
    {
        TillShop shop(kBigCatalogue);
        if (!benchVisits(shop) || !benchScans(shop))
            return 1;
    }
    // Exit status 1 tells that a visit, a scan or a sale did not go through. A missed aim shows
    // only in the printed verdicts.
    return 0;
}

namespace {

constexpr double kListOpenAimMs = 300;
constexpr double kKeystrokeAimMs = 16;
// Held against the larger of the resident and the heap growth.
constexpr double kMemoryAimMb = 50;

// The heap the program holds in use now, in MB: what a screen keeps, whatever freed memory the
// program keeps for reuse.
double heapInUseMb() {
    // The fields of mallinfo2 are size_t, where those of the older mallinfo are int and wrap on a
    // large heap.
    return static_cast<double>(mallinfo2().uordblks) / (1024 * 1024);
}

// The program's resident memory now, in MB.
double residentMb() {
    // Linux only. If the file cannot be opened the answer is 0, so a growth worked out from it is
    // 0 too.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kb = 0;
    // Reads on until the one line that fits: "VmRSS: 204800 kB" gives 204800, returned as 200 MB.
    // The space in the format matches the tab and padding the kernel writes.
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %lf kB", &kb) == 1)
            break;
    std::fclose(status);
    return kb / 1024;
}

// Customers to `count`, named in Latin and in Urdu letters (60 characters), some owing lakhs.
void seedCustomers(mwbench::BenchShop& shop, int count) {
    // Numbering starts after the customers already there, so a call with 20,000 after one with
    // 5,000 adds 15,000. The first row is made whatever the limit, so the shop must hold fewer
    // than `count` beforehand. Customer 12 becomes an "Ayesha" with phone 03000000012, owing
    // 1234567.5 and holding 12 points. One in four is an Ayesha, the name benchLongLists types.
    shop.db->execute(
        "WITH RECURSIVE n(i) AS (SELECT (SELECT COUNT(*) FROM customers) + 1 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < ?) "
        "INSERT INTO customers (tenant_id, name, phone, credit_limit, credit_balance, loyalty_points) "
        "SELECT ?, CASE i % 4 WHEN 0 THEN 'Ayesha' WHEN 1 THEN 'Bilal' WHEN 2 THEN 'Fatima' ELSE 'عائشہ' END "
        "|| ' ' || substr('Siddiqui Rahman Abdullah Chaudhry Qureshi Malik Hussain Farooqi', 1 + i % 9, 40) "
        "|| ' ' || i, '03' || printf('%09d', i), 2500000, CASE WHEN i % 3 = 0 THEN 1234567.5 ELSE 0 END, "
        "i % 500 FROM n",
        Json::array({count, shop.tenant}));
}

// Sales over the last years, three lines and a payment each, with their log rows, and as many
// log rows again of other work.
void seedTrade(mwbench::BenchShop& shop, int sales) {
    // Only the sales made here get lines and log rows: the till's own sales have theirs.
    const Json first = shop.db->scalar("SELECT COALESCE(MAX(id), 0) + 1 FROM sales");
    // One transaction, so the sales, lines, payments and log rows arrive together or not at all,
    // and SQLite commits once instead of per statement.
    shop.db->transaction([&] {
        // Sales lie 3,000 seconds apart and end now: of 20,000 the oldest is about 694 days back.
        // Every seventh has a customer, taken from the 1,000 ids after the lowest, so
        // seedCustomers must have run first. The sale count is bound twice, as the limit of the
        // series and in the dates.
        shop.db->execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO sales (tenant_id, branch_id, customer_id, cashier_id, invoice_number, subtotal, "
            "tax_total, grand_total, sale_date, created_at, updated_at) "
            "SELECT ?, ?, CASE WHEN i % 7 = 0 THEN (SELECT MIN(id) FROM customers) + i % 1000 END, ?, "
            "'INV-' || printf('%07d', i), 30, 3, 33, "
            "strftime('%Y-%m-%d %H:%M:%S', 'now', '-' || ((? - i) * 3000) || ' seconds'), "
            "strftime('%Y-%m-%d %H:%M:%S', 'now'), strftime('%Y-%m-%d %H:%M:%S', 'now') FROM n",
            Json::array({sales, shop.tenant, shop.branch, shop.ownerId, sales}));
        // The lines below pick variants as the lowest id plus a remainder of the count, which hits
        // real variants only while their ids run without gaps.
        const Json variants = shop.db->selectOne("SELECT MIN(id) AS lo, COUNT(*) AS n FROM product_variants");
        // Three neighbouring variants per sale: with ids from 1 to 50,000, sale 20 gets 61, 62 and
        // 63. Each line is 10 plus 1 tax, so the three add up to the sale's 33, as does the
        // payment below.
        shop.db->execute(
            "INSERT INTO sale_lines (sale_id, product_variant_id, quantity, unit_price, tax_amount, "
            "line_total) "
            "SELECT s.id, ? + (s.id * 3 + l.k) % ?, 1, 10, 1, 11 FROM sales s, "
            "(SELECT 0 AS k UNION ALL SELECT 1 UNION ALL SELECT 2) l WHERE s.id >= ?",
            Json::array({variants["lo"], variants["n"], first}));
        shop.db->execute(
            "INSERT INTO payments (sale_id, method, amount, paid_at) "
            "SELECT id, CASE WHEN id % 3 = 0 THEN 'card' ELSE 'cash' END, 33, sale_date FROM sales "
            "WHERE id >= ?",
            Json::array({first}));
        shop.db->execute(
            "INSERT INTO audit_logs (tenant_id, user_id, approver_id, action, entity_type, entity_id, meta, "
            "created_at, updated_at) "
            "SELECT tenant_id, cashier_id, NULL, 'sale.create', 'sale', id, "
            "json_object('invoice', invoice_number, 'total', grand_total), sale_date, sale_date FROM sales "
            "WHERE id >= ?",
            Json::array({first}));
        // Copies the whole log, doubling it: 20,000 sale rows become 40,000, and the four
        // doublings after it make 640,000. Rows the till's own work had logged are multiplied as
        // well. As each pass sets its copies two years further back, the oldest end up eight years
        // earlier.
        shop.db->execute(
            "INSERT INTO audit_logs (tenant_id, user_id, approver_id, action, entity_type, entity_id, meta, "
            "created_at, updated_at) "
            "SELECT tenant_id, user_id, NULL, 'stock.adjust', 'product', entity_id, "
            "json_object('delta', 2, 'reason', 'count'), created_at, updated_at FROM audit_logs");
        // And older years of it: 16 times as many rows again.
        for (int i = 0; i < 4; ++i)
            shop.db->execute(
                "INSERT INTO audit_logs (tenant_id, user_id, approver_id, action, entity_type, entity_id, "
                "meta, "
                "created_at, updated_at) "
                "SELECT tenant_id, user_id, NULL, action, entity_type, entity_id, meta, "
                "strftime('%Y-%m-%d %H:%M:%S', created_at, '-2 years'), updated_at FROM audit_logs");
    });
}

void benchLongLists(mwbench::BenchShop& shop, mw::NavigationFrame& frame,
                    const std::function<void()>& toDashboard, PaintWatch& paints, StallWatch& stalls,
                    QElapsedTimer& clock) {
    // Smallest first, since seedCustomers only adds: the second pass tops up the same shop.
    for (const int customers : {5'000, 20'000}) {
        seedCustomers(shop, customers);
        Spread open, openStall, key, keyStall, cleared, typed;
        double grown = 0, heapGrown = 0;
        for (int round = 0; round < kRounds; ++round) {
            toDashboard();
            // Taken on the settled dashboard, so the growth measured later covers opening the
            // screen and the searches in it.
            const double before = residentMb(), heapBefore = heapInUseMb();
            mw::CustomersScreen* screen = nullptr;
            // The lambda refers to `screen`, which is still null here. Paints made inside
            // openSection are therefore not counted, and the timing begins to look at the table
            // once the pointer is set.
            paints.arm([&](QObject* o) {
                return screen && screen->table() && inside(o, screen->table()->view()->viewport());
            });
            clock.start();
            stalls.start();
            frame.openSection(QStringLiteral("Customers"));
            screen = qobject_cast<mw::CustomersScreen*>(frame.currentScreen());
            if (!screen) {
                std::printf("Customers made no screen.\n");
                return;
            }
            spinUntil([&] { return paints.paintedAt >= 0; });
            stalls.stop();
            open.add(paints.paintedAt);
            openStall.add(stalls.longest);
            // The list must hold the whole shop by the time its rows are first painted; a partial
            // list would make the opening look faster than it is.
            if (screen->table()->model()->rowCount() != customers) {
                std::printf("Customers lists %d, not %d.\n", screen->table()->model()->rowCount(), customers);
                return;
            }
            auto* search = screen->findChild<QLineEdit*>(QStringLiteral("customerSearch"));
            QWidget* rows = screen->table()->view()->viewport();
            // One keystroke, the time to its rows painted and the longest the window did not answer.
            const auto press = [&](const std::function<void()>& keystroke, Spread& felt, Spread* stall) {
                // Armed before the keystroke, because the search may repaint the rows before the
                // call returns. The clock restarts too, so the figure counts from this key and not
                // from the opening of the screen.
                paints.arm([&](QObject* o) { return inside(o, rows); });
                clock.start();
                stalls.start();
                keystroke();
                spinUntil([&] { return paints.paintedAt >= 0; });
                stalls.stop();
                felt.add(paints.paintedAt);
                if (stall)
                    stall->add(stalls.longest);
            };
            // A first letter filters the full list and clearing brings it back; both are kept
            // apart from the six keys of the name, where a later key may start from a shorter
            // list.
            press([&] { search->insert(QStringLiteral("a")); }, key, &keyStall);
            press([&] { search->clear(); }, cleared, &keyStall);
            for (const QChar c : QStringLiteral("ayesha"))
                press([&] { search->insert(QString(c)); }, typed, &keyStall);
            // A search that finds nothing has no rows to build or paint, so its times would say
            // little.
            if (screen->table()->model()->rowCount() == 0) {
                std::printf("Typing \"ayesha\" found no customer.\n");
                return;
            }
            search->clear();
            spinUntil([&] { return true; });
            // The largest growth over the rounds is kept, with the screen still open.
            grown = std::max(grown, residentMb() - before);
            heapGrown = std::max(heapGrown, heapInUseMb() - heapBefore);
        }
        std::printf(
            "Customers, %d customers: open to the rows painted fastest %.0f ms, slowest %.0f ms "
            "(aim <= %.0f ms) %s; the window did not answer for at most %.0f ms\n",
            customers, open.fastest, open.slowest, kListOpenAimMs, verdict(open.slowest, kListOpenAimMs),
            openStall.slowest);
        std::printf(
            "  one keystroke to its rows painted: slowest %.1f ms (aim <= %.0f ms) %s; clearing it: "
            "slowest %.1f ms %s; each key of \"ayesha\": slowest %.1f ms %s; the window did not answer "
            "for at most %.1f ms\n",
            key.slowest, kKeystrokeAimMs, verdict(key.slowest, kKeystrokeAimMs), cleared.slowest,
            verdict(cleared.slowest, kKeystrokeAimMs), typed.slowest, verdict(typed.slowest, kKeystrokeAimMs),
            keyStall.slowest);
        // The verdict takes the worse of the two: 42 MB resident and 12.4 MB of heap is judged as
        // 42 against a bar of 49.5.
        std::printf(
            "  the program grew by at most %.0f MB resident and %.1f MB of heap in use over an open and its "
            "searches, the screen still open (aim < %.0f MB) %s\n",
            grown, heapGrown, kMemoryAimMb, verdict(std::max(grown, heapGrown), kMemoryAimMb - 0.5));
    }

    // Comes after the customers, whose ids the seeded sales refer to.
    seedTrade(shop, 20'000);
    Spread history, historyStall, activity, activityStall;
    for (int round = 0; round < kRounds; ++round) {
        toDashboard();
        frame.openSection(QStringLiteral("Checkout"));
        auto* till = qobject_cast<mw::SellScreen*>(frame.currentScreen());
        spinUntil([&] { return till && till->view() == mw::SellScreen::View::Selling; });
        auto* tabs = till->findChild<mw::SectionTabs*>();
        auto* historyTab = till->findChild<mw::SalesHistoryScreen*>();
        // What gets painted may be a label deep inside a card, so the parents are climbed to the
        // nearest "saleCard". It must also lie in the history tab, so a card of that name
        // elsewhere in the window does not stop the clock.
        paints.arm([&](QObject* o) {
            for (QObject* up = o; up; up = up->parent())
                if (up->objectName() == QLatin1String("saleCard"))
                    return inside(up, historyTab);
            return false;
        });
        clock.start();
        stalls.start();
        // The history is taken to be the till's second tab; a change in the order of the tabs has
        // to be followed here.
        tabs->setCurrentIndex(1);
        spinUntil([&] { return paints.paintedAt >= 0; });
        stalls.stop();
        history.add(paints.paintedAt);
        historyStall.add(stalls.longest);
        // Back to the first tab, so that choosing the second one next round is a real change even
        // if the till is kept between visits.
        tabs->setCurrentIndex(0);

        toDashboard();
        frame.openSection(QStringLiteral("Reports"));
        auto* reports = qobject_cast<mw::ReportsScreen*>(frame.currentScreen());
        spinUntil([] { return true; });
        // Found by its label, so the reports may be reordered freely but not renamed without a
        // change here.
        const int at = static_cast<int>(reports->labels().indexOf(QStringLiteral("Activity")));
        // The list is looked up at each paint, as it may be made only when the tab is opened, and
        // it must have rows: an empty list painted during the load does not count.
        paints.arm([&](QObject* o) {
            auto* list = reports->findChild<mw::LogCardList*>();
            return list && list->cards()->rowCount() > 0 && inside(o, list->viewport());
        });
        clock.start();
        stalls.start();
        reports->tabs()->setCurrentIndex(at);
        spinUntil([&] { return paints.paintedAt >= 0; });
        stalls.stop();
        activity.add(paints.paintedAt);
        activityStall.add(stalls.longest);
    }
    // The 20,000 here and the 640,000 below are plain text that follow from the argument given to
    // seedTrade and its doublings, so they must be changed together.
    std::printf(
        "Sales history, 20,000 sales: the tab to its first cards painted fastest %.0f ms, slowest %.0f ms "
        "(aim <= %.0f ms) %s; the window did not answer for at most %.0f ms\n",
        history.fastest, history.slowest, kListOpenAimMs, verdict(history.slowest, kListOpenAimMs),
        historyStall.slowest);
    std::printf(
        "Activity report, 640,000 log rows: the tab to its first rows painted fastest %.0f ms, slowest %.0f "
        "ms (aim <= %.0f ms) %s; the window did not answer for at most %.0f ms\n",
        activity.fastest, activity.slowest, kListOpenAimMs, verdict(activity.slowest, kListOpenAimMs),
        activityStall.slowest);
    {
        // The two requests and the making of the cards are timed without a window, to show how
        // much of the figures above is the routes' share and how much is left to the screens.
        mw::DispatcherApiClient direct(*shop.api);
        QElapsedTimer part;
        part.start();
        (void)direct.get("/sales");
        const double sales = part.nsecsElapsed() / 1e6;
        part.restart();
        // Kept because the cards are made from this very reply, with the clock restarted in
        // between so the request is not counted twice.
        const Json log = direct.get("/audit");
        const double audit = part.nsecsElapsed() / 1e6;
        part.restart();
        const std::vector<mw::LogCard> cards = mw::ActivityReportState::rows(log);
        std::printf(
            "  of which GET /sales alone %.0f ms, GET /audit alone %.0f ms (%lld log rows), making the "
            "activity's %zu cards %.1f ms\n",
            sales, audit,
            static_cast<long long>(shop.db->scalar("SELECT COUNT(*) FROM audit_logs").get<std::int64_t>()),
            cards.size(), part.nsecsElapsed() / 1e6);
    }
}

}  // namespace
