// The Inventory page over a shop of 50,000 products, each figure beside its aim: from choosing
// Inventory to the first rows painted against GET "/products" alone, one keystroke in the
// search field and one scroll step against a frame (16 ms), and the product dialog of a
// product with 20 variants opening (100 ms). Runs on the offscreen window system unless
// QT_QPA_PLATFORM says otherwise.
#include "../BenchShop.h"
#include "../CatalogSeed.h"
#include "bench/screens/FeltFigures.h"

#include "app/client/DispatcherApiClient.h"
#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/tables/RecordTable.h"
#include "screens/backoffice/lists/InventoryPage.h"
#include "screens/backoffice/products/ProductsScreen.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using mw::Json;
using mwbench::Spread;
using mwbench::verdict;

namespace {

constexpr int kProducts = 50'000;
constexpr int kCategories = 300;
constexpr int kVariants = 20;

double msSince(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1e6;
}

// The product of many variants the dialog is opened for.
void addManyVariants(mw::Db& db) {
    const std::string t = "2024-01-01 00:00:00";
    db.transaction([&] {
        const auto p = db.insert(
            "products",
            Json{{"tenant_id", 1}, {"name", "AAA Tee of many sizes"}, {"created_at", t}, {"updated_at", t}});
        for (int i = 0; i < kVariants; ++i) {
            const auto v = db.insert("product_variants", Json{{"product_id", p},
                                                              {"uom_id", 1},
                                                              {"sku", "TEE-" + std::to_string(i)},
                                                              {"cost_price", 3},
                                                              {"sale_price", 9.5},
                                                              {"created_at", t},
                                                              {"updated_at", t}});
            db.insert("stock_levels", Json{{"branch_id", 1},
                                           {"product_variant_id", v},
                                           {"quantity_on_hand", 4},
                                           {"reorder_level", 1},
                                           {"created_at", t},
                                           {"updated_at", t}});
        }
    });
}

// Chooses Inventory as the navigation frame does (the page made and shown) and answers the
// milliseconds until the products table has painted its first rows.
double openInventory(std::unique_ptr<mw::InventoryPage>& page) {
    QElapsedTimer clock;
    clock.start();
    page = std::make_unique<mw::InventoryPage>();
    page->resize(1280, 800);
    page->show();
    mw::ProductsScreen* products = nullptr;
    for (;;) {
        QCoreApplication::processEvents();
        products = page->findChild<mw::ProductsScreen*>();
        if (products && products->table() && products->table()->model()->rowCount() > 0)
            break;
    }
    (void)products->table()->view()->viewport()->grab();
    return msSince(clock);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    mwbench::BenchShop shop;
    mwbench::seedCatalog(*shop.db, kProducts, kCategories);
    addManyVariants(*shop.db);

    mw::DispatcherApiClient client(*shop.api);
    mw::AppState state(std::make_unique<mw::DispatcherApiClient>(*shop.api));
    state.signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
    while (state.shop().shopProfile().empty())
        QCoreApplication::processEvents();

    // The floor, the catalogue's route alone as the page's client calls it, taking turns with
    // the page, so the machine's load falls on both sides of the ratio alike.
    double route = 1e300;
    double opened = 1e300;
    std::unique_ptr<mw::InventoryPage> page;
    for (int i = 0; i < 4; ++i) {
        QElapsedTimer clock;
        clock.start();
        (void)client.get("/products");
        route = std::min(route, msSince(clock));
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        opened = std::min(opened, openInventory(page));
    }
    std::printf(
        "Inventory to first rows (%d products), fastest of 4 in turns: %.0f ms; GET /products alone %.0f ms; "
        "ratio %.2f (aim <= 1.5) %s\n",
        kProducts + 1, opened, route, opened / route, verdict(opened / route, 1.5));

    {
        // Where the page's time goes beyond the route: its requests, reading the replies in and
        // making every row's texts.
        QElapsedTimer clock;
        clock.start();
        Json replies = mw::ProductsScreenState::fetch(client, false);
        const double fetched = msSince(clock);
        mw::ProductsScreenState loaded;
        clock.restart();
        loaded.take(replies);
        const double taken = msSince(clock);
        clock.restart();
        for (const mw::CatalogProduct& p : loaded.products)
            (void)mw::ProductsScreenState::productRowCells(p);
        const double cells = msSince(clock);
        clock.restart();
        replies = Json();
        std::printf(
            "  of which: the three requests %.0f ms, reading them in %.0f ms, row texts %.0f ms, "
            "freeing the replies %.0f ms\n",
            fetched, taken, cells, msSince(clock));
    }

    auto* products = page->findChild<mw::ProductsScreen*>();
    QTableView* table = products->table()->view();
    auto* search = products->findChild<QLineEdit*>(QStringLiteral("productSearch"));
    // The rows as they stand on screen before the first key: painted again once, as the
    // breakdown above has churned the heap that the first painting after it would pay for.
    (void)table->viewport()->grab();
    Spread keys;
    // Each key narrows the list further, then the last ones widen it again.
    for (const Qt::Key key :
         {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace}) {
        const QString text = key == Qt::Key_Backspace ? QString() : QString(QChar(char(key)));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QElapsedTimer clock;
        clock.start();
        QCoreApplication::sendEvent(search, &press);
        QCoreApplication::sendEvent(search, &release);
        (void)table->viewport()->grab();
        keys.add(msSince(clock));
    }
    std::printf(
        "One keystroke in the search, list filtered and painted: fastest %.1f ms, slowest %.1f ms "
        "(aim <= 16 ms) %s\n",
        keys.fastest, keys.slowest, verdict(keys.slowest, 16));

    Spread steps;
    QScrollBar* bar = table->verticalScrollBar();
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer clock;
        clock.start();
        bar->setValue(bar->value() + bar->singleStep() * 3);
        (void)table->viewport()->grab();
        steps.add(msSince(clock));
    }
    std::printf("One scroll step, painted: fastest %.1f ms, slowest %.1f ms (aim <= 16 ms) %s\n",
                steps.fastest, steps.slowest, verdict(steps.slowest, 16));

    const mw::CatalogProduct* tee = nullptr;
    for (const mw::CatalogProduct& p : products->state().products)
        if (p.variants.size() == kVariants)
            tee = &p;
    if (!tee) {
        std::printf("No product of %d variants was listed.\n", kVariants);
        return 1;
    }
    const mw::CatalogProduct product = *tee;
    Spread dialog;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        // Watches for the dialog from the event loop, paints it and closes it.
        auto* watch = new QTimer(&app);
        watch->setInterval(0);
        QObject::connect(watch, &QTimer::timeout, [&, watch] {
            auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!shown || !shown->isVisible())
                return;
            (void)shown->grab();
            dialog.add(msSince(clock));
            watch->stop();
            watch->deleteLater();
            shown->reject();
        });
        watch->start();
        products->showProductDialog(product);
        QCoreApplication::processEvents();
    }
    std::printf(
        "The product dialog of a product with %d variants, open and painted: fastest %.0f ms, slowest "
        "%.0f ms (aim <= 100 ms) %s\n",
        kVariants, dialog.fastest, dialog.slowest, verdict(dialog.slowest, 100));
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
