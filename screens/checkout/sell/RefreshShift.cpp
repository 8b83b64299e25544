/*
 * Fetches the current till and stores it only after the reply's shape is checked, so a malformed
 * reply throws before the till state changes.
 */
#include "screens/checkout/sell/RefreshShift.h"

#include "app/state/AppState.h"

#include <stdexcept>

namespace mw {

void refreshShift(AppState& appState) {
    const Json reply = appState.api().get("/shifts/current");
    auto it = reply.find("data");
    if (it == reply.end() || !(it->is_object() || it->is_null()))
        throw std::runtime_error("The till reply holds no till.");
    appState.till().setShift(*it, true);
}

void refreshShiftAfterCashMoved(AppState& appState) {
    try {
        refreshShift(appState);
    } catch (...) {
    }
}

}  // namespace mw
