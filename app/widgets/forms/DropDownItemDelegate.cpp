/*
 * Paints a drop-down's rows with the standard delegate, then draws a tick over the row that
 * matches the combo's current index, model column and root.
 */
#include "app/widgets/forms/DropDownItemDelegate.h"

#include "app/theme/ActiveTheme.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>

namespace mw {

DropDownItemDelegate::DropDownItemDelegate(QComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

void DropDownItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const bool current = index.row() == combo_->currentIndex() && index.column() == combo_->modelColumn() &&
                         index.parent() == combo_->rootModelIndex();
    // A copy is narrowed for the text; option.rect keeps the full row, which places the tick.
    QStyleOptionViewItem row = option;
    // The tick covers 10 to 22 pixels from the trailing edge, so 28 leaves a gap of 6 before the
    // text.
    constexpr int kMarkRoom = 28;
    if (current) {
        row.font.setWeight(QFont::DemiBold);
        // The text keeps clear of the mark.
        if (option.direction == Qt::RightToLeft)
            row.rect.setLeft(row.rect.left() + kMarkRoom);
        else
            row.rect.setRight(row.rect.right() - kMarkRoom);
    }
    // The row is painted first, so its background cannot cover the tick.
    QStyledItemDelegate::paint(painter, row, index);
    if (!current)
        return;

    const QRect r = option.rect;
    const double side = 12;
    const double x = option.direction == Qt::RightToLeft ? r.left() + 10 : r.right() - 10 - side;
    const QPointF o(x, r.center().y() - side / 2);
    QPainterPath tick;
    // The points are fractions of a 12 pixel square centred on the row's height: the stroke starts
    // near (1, 6), dips to about (4.6, 9.8) and rises to (11.4, 2.2).
    tick.moveTo(o + QPointF(side * 0.08, side * 0.52));
    tick.lineTo(o + QPointF(side * 0.38, side * 0.82));
    tick.lineTo(o + QPointF(side * 0.95, side * 0.18));
    // The view uses this painter for other rows too, so the pen, brush and render hint are put
    // back afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Read at paint time, so the mark follows a light/dark switch.
    painter->setPen(QPen(ActiveTheme::get().colors.primary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(tick);
    painter->restore();
}

}  // namespace mw
