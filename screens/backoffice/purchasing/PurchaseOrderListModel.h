#pragma once
// The loaded purchase orders as a Qt list model: one row per order, in the order loaded. The
// cards are painted by PurchaseOrderCardDelegate, so ten thousand orders cost one view.
#include "screens/backoffice/purchasing/PurchaseOrderRow.h"

#include <QAbstractListModel>

#include <vector>

namespace mw {

class PurchaseOrderListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit PurchaseOrderListModel(QObject* parent = nullptr);

    // The orders stay owned by the caller and must outlive the model's use of them.
    void setOrders(const std::vector<PurchaseOrderRow>* orders);
    const PurchaseOrderRow* orderAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    const std::vector<PurchaseOrderRow>* orders_ = nullptr;
};

}  // namespace mw
