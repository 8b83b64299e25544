#pragma once
// Paints one purchase order as a card: the receipt badge, the number over the supplier and
// subtotal, the status pill and, while goods are still to come, the "Receive" button, which
// it also answers clicks on.
#include <QStyledItemDelegate>

#include <functional>

namespace mw {

struct PurchaseOrderRow;

class PurchaseOrderCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    static constexpr int rowHeight = 84;  // a 76-pixel card and the gap under it

    using OrderAt = std::function<const PurchaseOrderRow*(int row)>;
    explicit PurchaseOrderCardDelegate(OrderAt orderAt, QObject* parent = nullptr);

    // The card inside an item's rectangle, and the "Receive" button inside the card.
    static QRect cardRect(const QRect& item);
    static QRect receiveRect(const QRect& item, Qt::LayoutDirection direction, const QFont& font);
    // "partially_received" reads "partially received".
    static QString statusText(const PurchaseOrderRow& order);
    static QString statusText(const std::string& status);
    static QColor statusColour(const PurchaseOrderRow& order);
    // "Supplier · 1,234.50"
    static QString subtitle(const PurchaseOrderRow& order);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  signals:
    void receiveClicked(int row);

  private:
    OrderAt orderAt_;
};

}  // namespace mw
