/*
 * Helpers that set up data through the backend's routes and drive the orders page as a user would.
 * A test seeds suppliers first, since an order needs the returned supplier id, then shows the page
 * and clicks in it. The lookups fetch the whole list afresh on each call, so they report what the
 * backend holds, not what the screen shows.
 */
#pragma once
// What the purchasing screen tests share: suppliers and orders made through the API, and
// waiting for the orders page to settle.
#include "screens/support/ScreenTestEnv.h"

#include "app/kit/ListPage.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"

#include <QListView>
#include <QtTest>

#include <cstdint>
#include <string>
#include <vector>

namespace mwtest {

struct OrderLineSeed {
    std::string product;  // a seeded product's name (its first variant is ordered)
    double quantity = 1;
    double unitCost = 1;
};

inline std::int64_t addSupplier(ScreenTestEnv& env, const std::string& name) {
    return env.call("POST", "/suppliers", mw::Json{{"name", name}})["data"]["id"].get<std::int64_t>();
}

inline mw::Json addOrder(ScreenTestEnv& env, std::int64_t supplierId,
                         const std::vector<OrderLineSeed>& lines) {
    // Lines start as an explicit array, so an empty seed still posts [] instead of leaving the key
    // out.
    mw::Json body{{"supplier_id", supplierId}, {"lines", mw::Json::array()}};
    for (const OrderLineSeed& l : lines)
        body["lines"].push_back(mw::Json{{"product_variant_id", env.shop().variants.at(l.product)},
                                         {"quantity_ordered", l.quantity},
                                         {"unit_cost", l.unitCost}});
    return env.call("POST", "/purchase-orders", body)["data"];
}

inline mw::Json orderById(ScreenTestEnv& env, std::int64_t id) {
    const mw::Json orders = env.call("GET", "/purchase-orders")["data"];
    for (const mw::Json& order : orders)
        if (order["id"] == id)
            return order;
    // A null Json means no order has this id.
    return mw::Json();
}

inline double onHandOf(ScreenTestEnv& env, const std::string& product) {
    const mw::Json products = env.call("GET", "/products")["data"];
    for (const mw::Json& p : products)
        if (p["name"] == product)
            return p["stock_on_hand"].get<double>();
    // -1 stands for a product name that is not in the list.
    return -1;
}

// Waiting runs the event loop so replies can arrive, and gives false after 5 seconds. A page that
// is not loading passes at once, so a reload must have begun before this is called.
inline bool pageSettled(const mw::PurchaseOrdersScreen& screen) {
    return QTest::qWaitFor(
        [&screen] {
            return screen.page()->status() != mw::ListPage::Status::Loading && screen.page()->body() &&
                   screen.page()->body()->isVisible();
        },
        5000);
}

// Gives the page a window's room, shows it and waits for its first load.
inline bool showOrdersPage(mw::PurchaseOrdersScreen& screen) {
    screen.resize(1100, 700);
    screen.show();
    return pageSettled(screen);
}

inline bool clickReceive(mw::PurchaseOrdersScreen& screen, int row) {
    const QRect button = screen.receiveButtonRect(row);
    if (button.isEmpty() || !screen.list())
        return false;
    // The rect has to be in viewport coordinates, because the click goes to the list's viewport.
    QTest::mouseClick(screen.list()->viewport(), Qt::LeftButton, {}, button.center());
    return true;
}

}  // namespace mwtest
