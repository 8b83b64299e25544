#pragma once
// Paints one supplier of the list pane as a card: its picture or initials, the name, the
// contact person and phone, and what the shop owes it; the chosen supplier on a teal tint.
#include <QStyledItemDelegate>

namespace mw {

class SupplierCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    static constexpr int rowHeight = 64;

    explicit SupplierCardDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace mw
