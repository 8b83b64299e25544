#pragma once
// What the till shows: the shift the checkout last fetched (null when no till is open) and the
// sales the signed-in user has put aside. Each setter announces its own change: shiftChanged()
// when the shift or whether it was fetched is other than it was, heldSalesChanged() after every
// edit of the held sales, and changed() after either; every sale ends in one, as the till's
// figures move.
#include "app/state/HeldSale.h"
#include "core/values/Json.h"

#include <QObject>

#include <functional>
#include <vector>

namespace mw {

class TillState : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    const Json& currentShift() const { return currentShift_; }  // null when none
    bool shiftLoaded() const { return shiftLoaded_; }
    // Counts the changes of the shift, so a view built from it knows whether it is current.
    int shiftVersion() const { return shiftVersion_; }
    void setCurrentShift(Json shift) { setShift(std::move(shift), shiftLoaded_); }
    void setShiftLoaded(bool loaded) { setShift(currentShift_, loaded); }
    // Both at once, in one announcement.
    void setShift(Json shift, bool loaded);

    const std::vector<HeldSale>& heldSales() const { return heldSales_; }
    // Runs edit on the held sales, then announces them.
    void editHeldSales(const std::function<void(std::vector<HeldSale>&)>& edit);

  signals:
    void shiftChanged();
    void heldSalesChanged();
    void changed();

  private:
    Json currentShift_;
    bool shiftLoaded_ = false;
    int shiftVersion_ = 0;
    std::vector<HeldSale> heldSales_;
};

}  // namespace mw
