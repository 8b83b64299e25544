#pragma once
// Paints the cells of a record table: the hovered row on the subtle colour, a divider under
// every row but the last, pill cells as pills.
#include <QStyledItemDelegate>

namespace mw {

class RecordTableDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit RecordTableDelegate(QObject* parent = nullptr);

    int hoveredRow() const { return hovered_; }
    void setHoveredRow(int row) { hovered_ = row; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    int hovered_ = -1;
};

}  // namespace mw
