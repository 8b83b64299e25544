#pragma once
// Paints the cells of a record table: the hovered row on the subtle colour, a divider under
// every row but the last, pill cells as pills.
#include <QStyledItemDelegate>

namespace mw {

struct RecordTableCell;

class RecordTableDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit RecordTableDelegate(QObject* parent = nullptr);

    int hoveredRow() const { return hovered_; }
    void setHoveredRow(int row) { hovered_ = row; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Draws an amount, count or percentage left to right whatever the table's direction, so a
    // right-to-left table shows "-$100.00" and "-23%" with the sign in front; the alignment
    // is mirrored by `direction` as a cell's would be.
    static void drawFigure(QPainter& painter, const QRect& area, Qt::Alignment alignment,
                           Qt::LayoutDirection direction, const QString& text);

    // The width a cell needs to show whole, its padding included, in the table's font.
    static int cellWidth(const RecordTableCell& cell, const QFont& font);
    // The smaller font of the lines a cell of several lines puts under its first (an entry's
    // reference under its name).
    static QFont followingLineFont(const QFont& font);

  signals:
    // A figure column's cell was painted narrower than its text: a row made after the table
    // measured its figures is wider than they were.
    void figureCut() const;

  private:
    int hovered_ = -1;
};

}  // namespace mw
