#pragma once
// The rows of a drop-down's open list: the choice the drop-down holds carries a check mark at
// the row's trailing edge, so the list says which one is current while the pointer moves over
// the others. Given to every drop-down by DropDownWheelFilter; screens need do nothing.
#include <QStyledItemDelegate>

class QComboBox;

namespace mw {

class DropDownItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit DropDownItemDelegate(QComboBox* combo);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    QComboBox* combo_;
};

}  // namespace mw
