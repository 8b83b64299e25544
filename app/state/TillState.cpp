/*
 * Changes the till's shift or held sales, then emits the specific signal before the general one.
 */
#include "app/state/TillState.h"

namespace mw {

void TillState::setShift(Json shift, bool loaded) {
    // An equal shift stops here, so the version and the signals move only on a real change.
    if (loaded == shiftLoaded_ && shift == currentShift_)
        return;
    currentShift_ = std::move(shift);
    shiftLoaded_ = loaded;
    ++shiftVersion_;
    emit shiftChanged();
    emit changed();
}

void TillState::editHeldSales(const std::function<void(std::vector<HeldSale>&)>& edit) {
    edit(heldSales_);
    emit heldSalesChanged();
    emit changed();
}

}  // namespace mw
