/*
 * Puts the cards, each with stretch 1, in a single box layout and turns that layout between a row
 * and a column from the new width at every resize.
 */
#include "screens/reports/ranges/CardRow.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace mw {

CardRow::CardRow(const QList<QWidget*>& cards, int wideFrom, int spacing, QWidget* parent)
    : QWidget(parent), wideFrom_(wideFrom) {
    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    for (QWidget* card : cards)
        layout_->addWidget(card, 1);
}

bool CardRow::isStacked() const {
    return layout_->direction() == QBoxLayout::TopToBottom;
}

void CardRow::arrangeFor(int width) {
    // The limit itself still gives a row: with wideFrom 600, a width of 600 stays side by side and
    // 599 stacks.
    const auto direction = width >= wideFrom_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (layout_->direction() != direction)
        layout_->setDirection(direction);
}

void CardRow::resizeEvent(QResizeEvent* event) {
    arrangeFor(event->size().width());
    QWidget::resizeEvent(event);
}

}  // namespace mw
