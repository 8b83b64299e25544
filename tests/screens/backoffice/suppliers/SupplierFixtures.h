#pragma once
// Suppliers for the suppliers pages' tests, set up through the API as the shop would: the
// supplier with its account details, and bills made the only way the shop makes them, by
// receiving a purchase order.
#include "screens/support/ScreenTestEnv.h"

#include "app/kit/ListPage.h"
#include "core/values/Clock.h"

#include <QtTest>

#include <chrono>
#include <cstdint>
#include <string>

namespace suppliertest {

inline std::int64_t addSupplier(mwtest::ScreenTestEnv& env, const std::string& name,
                                const mw::Json& meta = mw::Json::object(), const std::string& phone = "") {
    mw::Json body{{"name", name}};
    if (!phone.empty())
        body["phone"] = phone;
    const std::int64_t id = env.call("POST", "/suppliers", body)["data"]["id"].get<std::int64_t>();
    if (!meta.empty())
        env.call("PUT", "/supplier-accounts/" + std::to_string(id) + "/meta", meta);
    return id;
}

// Orders quantity x cost of the product from the supplier and receives all of it: the
// supplier's bill. daysAgo moves the backend's clock back for the receipt.
inline mw::Json receiveBill(mwtest::ScreenTestEnv& env, std::int64_t supplier, const std::string& product,
                            double quantity, double cost, int daysAgo = 0) {
    if (daysAgo > 0) {
        const mw::TimePoint then =
            std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now()) -
            std::chrono::hours(24 * daysAgo);
        mw::setClock([then] { return then; });
    }
    const mw::Json order = env.call(
        "POST", "/purchase-orders",
        mw::Json{{"supplier_id", supplier},
                 {"lines", mw::Json::array({mw::Json{{"product_variant_id", env.shop().variants.at(product)},
                                                     {"quantity_ordered", quantity},
                                                     {"unit_cost", cost}}})}})["data"];
    const mw::Json received = env.call(
        "POST", "/purchase-orders/" + std::to_string(order["id"].get<std::int64_t>()) + "/receive",
        mw::Json{{"lines", mw::Json::array(
                               {mw::Json{{"line_id", order["lines"][0]["id"]}, {"quantity", quantity}}})}});
    mw::resetClock();
    return received["data"];
}

inline mw::Json account(mwtest::ScreenTestEnv& env, std::int64_t supplier) {
    return env.call("GET", "/supplier-accounts/" + std::to_string(supplier))["data"];
}

inline bool loaded(const mw::ListPage* page) {
    return QTest::qWaitFor([page] { return page->status() != mw::ListPage::Status::Loading; }, 5000) &&
           page->status() == mw::ListPage::Status::Loaded;
}

}  // namespace suppliertest
