#pragma once
// What the till shows: the shift the checkout last fetched (null when no till is open) and the
// sales the signed-in user has put aside. changed() tells a till write, a fetch of the shift or
// a change of the held sales; every sale ends in one, as the till's figures move.
#include "app/state/HeldSale.h"
#include "core/values/Json.h"

#include <QObject>

#include <vector>

namespace mw {

class TillState : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    // Written by the checkout screens; they call notifyChanged() when they are done.
    const Json& currentShift() const { return currentShift_; }  // null when none
    void setCurrentShift(Json shift) { currentShift_ = std::move(shift); }
    bool shiftLoaded() const { return shiftLoaded_; }
    void setShiftLoaded(bool loaded) { shiftLoaded_ = loaded; }

    const std::vector<HeldSale>& heldSales() const { return heldSales_; }
    // The app state keeps the list in the preference store; quiet like the shift's setters.
    std::vector<HeldSale>& heldSalesToEdit() { return heldSales_; }

    void notifyChanged();

  signals:
    void changed();

  private:
    Json currentShift_;
    bool shiftLoaded_ = false;
    std::vector<HeldSale> heldSales_;
};

}  // namespace mw
