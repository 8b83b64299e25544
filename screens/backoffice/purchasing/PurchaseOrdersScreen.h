#pragma once
// The Purchasing section: the shop's purchase orders, newest first, as cards with their status
// and a "Receive" button while goods are still to come; the start of the new-order, receive
// and low-stock flows, after each of which the list loads again.
#include "screens/backoffice/purchasing/PurchaseOrdersScreenState.h"

#include <QRect>
#include <QWidget>

class QListView;
class QPushButton;

namespace mw {

class ListPage;
class PurchaseOrderListModel;

class PurchaseOrdersScreen : public QWidget {
    Q_OBJECT

  public:
    explicit PurchaseOrdersScreen(QWidget* parent = nullptr);

    const PurchaseOrdersScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }
    // The list of cards while orders are shown, else null.
    QListView* list() const { return list_; }
    // Where the "Receive" button of a row stands in the list's viewport; empty when the row
    // has none or is not laid out.
    QRect receiveButtonRect(int row) const;

    void reload();
    // Loads the suppliers and products, then the new-order dialog. busy: the button pressed.
    void newOrder(QWidget* busy = nullptr);
    // The receive dialog of the order and, once a receipt is stored, a reload.
    void receive(const PurchaseOrderRow& order);
    // Loads the reorder suggestions and suppliers, then the low stock list and its orders.
    void orderLowStock();

  private:
    QWidget* rowsView();
    QWidget* emptyView();
    void showLowStockButton();
    void postLowStockOrders(std::vector<Json> orders);

    PurchaseOrdersScreenState state_;
    ListPage* page_ = nullptr;
    QListView* list_ = nullptr;
    PurchaseOrderListModel* model_ = nullptr;
    QPushButton* lowStock_ = nullptr;
};

}  // namespace mw
