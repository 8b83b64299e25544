#pragma once
// A list entry of the till's pick lists: its display text as a bold title and the text under
// kSubtitleRole in grey beneath it, with a soft highlight under the mouse.
#include <QStyledItemDelegate>

namespace mw {

class TwoLineEntryDelegate : public QStyledItemDelegate {
  public:
    static constexpr int kSubtitleRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace mw
