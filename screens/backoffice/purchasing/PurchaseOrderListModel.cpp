/*
 * Shows a vector of orders to Qt views through a pointer, without copying it. orderAt holds the
 * range check that data and outside callers go through. Since rowCount reads the vector live, its
 * size must not change while it is attached.
 */
#include "screens/backoffice/purchasing/PurchaseOrderListModel.h"

namespace mw {

PurchaseOrderListModel::PurchaseOrderListModel(QObject* parent) : QAbstractListModel(parent) {}

// The reset makes views drop what they hold about the old rows. Null is allowed and empties the
// model.
void PurchaseOrderListModel::setOrders(const std::vector<PurchaseOrderRow>* orders) {
    beginResetModel();
    orders_ = orders;
    endResetModel();
}

const PurchaseOrderRow* PurchaseOrderListModel::orderAt(int row) const {
    if (!orders_ || row < 0 || row >= static_cast<int>(orders_->size()))
        return nullptr;
    return &(*orders_)[static_cast<std::size_t>(row)];
}

int PurchaseOrderListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() || !orders_ ? 0 : static_cast<int>(orders_->size());
}

QVariant PurchaseOrderListModel::data(const QModelIndex& index, int role) const {
    const PurchaseOrderRow* order = orderAt(index.row());
    if (!order)
        return {};
    // The number stands for the card where a view asks for text (accessibility, key search).
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return QString::fromStdString(order->number);
    return {};
}

// Rows are enabled but not selectable.
Qt::ItemFlags PurchaseOrderListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace mw
