#pragma once
// "Low stock list": every item at or below its reorder level with what is still to order once
// the open orders are counted, the cost a new order takes and the supplier it was last bought
// from; the user ticks items, changes quantities and costs and picks the supplier for items
// never ordered. The dialog only gathers the choices; the caller posts.
#include "core/values/Json.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreenState.h"
#include "screens/backoffice/purchasing/SupplierRow.h"

#include <QDialog>

class QLabel;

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
    // "Create orders": closes with true unless a cost to be ordered does not read.
    void createOrders();

    Json rows_;
    std::vector<SupplierRow> suppliers_;
    std::map<std::int64_t, ReorderChoice> choices_;
    std::optional<std::int64_t> defaultSupplier_;
    QLabel* error_ = nullptr;
};

}  // namespace mw
