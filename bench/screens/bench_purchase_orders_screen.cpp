// The purchase orders page over 10,000 orders of 5 lines each (50,000 lines): the time from a
// reload to the list painted on screen, against GET /purchase-orders alone through the same
// client. What the page adds (reading the reply into its rows, laying out and painting the
// visible cards) should stay within half the request's own time.
#include "../BenchShop.h"
#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using mw::Json;

namespace {

// "prefix" + n (snprintf: GCC 12 warns wrongly on short literal + to_string at -O3).
std::string benchName(const char* prefix, int n) {
    // snprintf cuts a longer text short rather than running past the buffer; the longest name made
    // here, PO-109999, is far below 64 characters.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%d", prefix, n);
    return buf;
}

// Fills the shop with 100 suppliers, 500 products of one variant each, and the orders with their
// lines. It uses no random numbers, so each run measures the same data.
void seedOrders(mwbench::BenchShop& shop) {
    auto& db = *shop.db;
    std::vector<long long> suppliers, variants;
    // One transaction around all 61,100 inserts, so the seeding does not pay for a commit per row.
    db.transaction([&] {
        for (int i = 0; i < 100; ++i)
            suppliers.push_back(
                db.insert("suppliers", Json{{"tenant_id", shop.tenant}, {"name", benchName("Vendor ", i)}}));
        for (int i = 0; i < 500; ++i) {
            const auto p =
                db.insert("products", Json{{"tenant_id", shop.tenant}, {"name", benchName("Item ", i)}});
            variants.push_back(db.insert("product_variants", Json{{"product_id", p}, {"cost_price", 2}}));
        }
        static const char* const statuses[] = {"ordered", "partially_received", "received"};
        // Everything about an order follows from its number. Order 4 goes to supplier 4 as
        // PO-100004 with status partially_received, and its lines take variants 20 to 24.
        // Suppliers and variants both start over after 100 orders.
        for (int o = 0; o < 10000; ++o) {
            const auto id = db.insert("purchase_orders",
                                      Json{{"tenant_id", shop.tenant},
                                           {"branch_id", shop.branch},
                                           {"supplier_id", suppliers[static_cast<std::size_t>(o % 100)]},
                                           {"po_number", benchName("PO-", 100000 + o)},
                                           {"status", statuses[o % 3]},
                                           {"subtotal", 10},
                                           {"created_by", shop.ownerId}});
            // Five lines of 4 at 0.5 make 10, the subtotal written on the order above.
            for (int l = 0; l < 5; ++l)
                db.insert("purchase_order_lines",
                          Json{{"purchase_order_id", id},
                               {"product_variant_id", variants[static_cast<std::size_t>((o * 5 + l) % 500)]},
                               {"quantity_ordered", 4},
                               {"quantity_received", o % 3 == 0 ? 0 : 2},
                               {"unit_cost", 0.5}});
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The shop comes first because its folder becomes the configuration directory, and that is set
    // before QApplication exists so that settings are looked up there and not in the user's own.
    mwbench::BenchShop shop;
    ::setenv("XDG_CONFIG_HOME", shop.dir.c_str(), 1);
    QApplication app(argc, argv);
    // After QApplication, which on Unix takes the locale from the environment while it is built.
    std::setlocale(LC_NUMERIC, "C");
    seedOrders(shop);
    {
        mw::AppState state(shop.api.get());
        state.signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        mw::PurchaseOrdersScreen screen;
        screen.resize(1280, 800);
        screen.show();
        // One full reload as a user sees it. The loop relies on reload() having set the status to
        // Loading by the time it returns. repaint() then draws the visible cards at once, where
        // update() would only queue the work.
        const auto painted = [&screen] {
            screen.reload();
            while (screen.page()->status() == mw::ListPage::Status::Loading)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (screen.list())
                screen.list()->viewport()->repaint();
            QCoreApplication::processEvents();
        };
        // An untimed first run, so one-off costs stay out of the figures and the row count can be
        // checked before anything is measured.
        painted();
        if (!screen.list() || screen.list()->model()->rowCount() != 10000) {
            std::printf("the page did not show the 10,000 orders\n");
            return 1;
        }
        // The results come back in seconds and in the order of the list: t[0] is the request alone
        // and t[1] the page. A request of 100 ms and a page of 140 ms give a ratio of 1.4, which
        // meets the aim.
        const auto t =
            mwbench::fastestInTurns(5, {[&state] { state.api().get("/purchase-orders"); }, painted});
        std::printf(
            "Purchase orders page (10,000 orders, 50,000 lines): GET %.0f ms, painted %.0f ms, ratio %.2f "
            "(aim <= 1.5) %s\n",
            t[0] * 1e3, t[1] * 1e3, t[1] / t[0], t[1] / t[0] <= 1.5 ? "met" : "MISSED");
    }
    return 0;
}
