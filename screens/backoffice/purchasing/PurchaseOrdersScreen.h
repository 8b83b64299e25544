#pragma once
// The Purchasing section: the shop's purchase orders.
#include <QWidget>

namespace mw {

class PurchaseOrdersScreen : public QWidget {
    Q_OBJECT

  public:
    explicit PurchaseOrdersScreen(QWidget* parent = nullptr);
};

}  // namespace mw
