#pragma once
// "Low stock list": every item at or below its reorder level with a suggested quantity and the
// supplier it was last bought from; the user ticks items, changes quantities and picks the
// supplier for items never ordered. The dialog only gathers the choices; the caller posts.
#include "core/values/Json.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreenState.h"
#include "screens/backoffice/purchasing/SupplierRow.h"

#include <QDialog>

#include <map>
#include <optional>
#include <vector>

namespace mw {

class LowStockDialog : public QDialog {
    Q_OBJECT

  public:
    // rows: the "data" list of GET "/stock/reorder", in the route's order.
    LowStockDialog(Json rows, std::vector<SupplierRow> suppliers, QWidget* parent = nullptr);

    // The orders the choices make, one body per supplier (see PurchaseOrdersScreenState).
    std::vector<Json> orders() const;

  private:
    QWidget* rowView(const Json& row, QWidget* parent);

    Json rows_;
    std::vector<SupplierRow> suppliers_;
    std::map<std::int64_t, ReorderChoice> choices_;
    std::optional<std::int64_t> defaultSupplier_;
};

}  // namespace mw
