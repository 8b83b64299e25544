#pragma once
// Shops with a history for the dashboard and report tests: every write goes through the API
// at a local wall-clock time on a fixed clock, so the days are the machine zone's own.
#include "screens/support/ScreenTestEnv.h"
#include "support/TestSupport.h"

#include "core/values/LocalDays.h"
#include "core/values/Times.h"

#include <QString>

#include <chrono>
#include <string>

namespace mwtest {

// The stored UTC form of a local wall-clock time on a local day.
inline std::string localAt(const std::string& day, int hour, int minute) {
    return mw::dbTimestamp(mw::localDayStartTime(day) + std::chrono::hours(hour) +
                           std::chrono::minutes(minute));
}

// Signs the owner in unless someone is: a second sign-in reloads the shop profile later, from
// the event loop, and would put the interface language back under a test that changed it.
inline void signInOnce(ScreenTestEnv& env) {
    if (!env.state().user().signedIn())
        env.signInAs("owner");
}

// A cash sale by the signed-in user (whose till is open) of {product, quantity} lines.
inline void cashSale(ScreenTestEnv& env, std::initializer_list<std::pair<const char*, double>> lines,
                     double paid) {
    mw::Json body{{"lines", mw::Json::array()},
                  {"payments", mw::Json::array({mw::Json{{"method", "cash"}, {"amount", paid}}})}};
    for (const auto& [product, quantity] : lines)
        body["lines"].push_back(
            mw::Json{{"product_variant_id", env.shop().variants.at(product)}, {"quantity", quantity}});
    env.call("POST", "/sales", body, env.state().api().token().value_or(""));
}

// Sales on five local days as the owner: 25.00 on 7 December (outside the week of the 14th),
// 4.90 on Thursday the 10th, 10.00 at 23:50 on Sunday the 13th, 2.50 at 00:10 and 9.90 at
// 09:30 on Monday the 14th; the clock then stands at 15:00 on the 14th.
inline void sellingWeek(ScreenTestEnv& env, FixedClock& clock) {
    clock.set(localAt("2026-12-07", 12, 0));
    signInOnce(env);
    env.openTill(20);
    cashSale(env, {{"Bread Loaf", 10}}, 25);
    clock.set(localAt("2026-12-10", 12, 0));
    cashSale(env, {{"Cheddar 200g", 1}}, 4.90);
    clock.set(localAt("2026-12-13", 23, 50));
    cashSale(env, {{"Bread Loaf", 4}}, 10);
    clock.set(localAt("2026-12-14", 0, 10));
    cashSale(env, {{"Bread Loaf", 1}}, 2.50);
    clock.set(localAt("2026-12-14", 9, 30));
    cashSale(env, {{"Bread Loaf", 2}, {"Cheddar 200g", 1}}, 9.90);
    clock.set(localAt("2026-12-14", 15, 0));
}

// A day at the owner's till on 14 December, local time: opened 09:00 with 20, a sale of 9.90
// at 09:05, three loaves written off at 10:00, 5 paid in at 11:00, closed at 18:00 with 30
// counted (34.90 expected). Answers the owner's name.
inline QString tillDay(ScreenTestEnv& env, FixedClock& clock) {
    clock.set(localAt("2026-12-14", 9, 0));
    signInOnce(env);
    env.state().openTill(20);
    clock.set(localAt("2026-12-14", 9, 5));
    cashSale(env, {{"Bread Loaf", 2}, {"Cheddar 200g", 1}}, 9.90);
    clock.set(localAt("2026-12-14", 10, 0));
    env.call("POST", "/stock/adjust",
             mw::Json{{"product_variant_id", env.shop().variants.at("Bread Loaf")},
                      {"quantity_delta", -3},
                      {"reason", "Broken seal"}});
    clock.set(localAt("2026-12-14", 11, 0));
    env.state().api().post("/shifts/cash-movement",
                           mw::Json{{"type", "in"}, {"amount", 5}, {"reason", "Float top-up"}});
    clock.set(localAt("2026-12-14", 18, 0));
    env.state().closeTill(30, QString());
    return QString::fromStdString(env.call("GET", "/user")["name"].get<std::string>());
}

}  // namespace mwtest
