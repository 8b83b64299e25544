#pragma once
// A list of records in a card: a header row with the columns' labels in upper case, then one
// row per record. Built on Qt's model/view, so thousands of rows cost one view, not a widget
// per cell. The table keeps the order it is given; it sorts and filters nothing itself.
#include "app/tables/RecordTableModel.h"

#include <QFont>
#include <QFrame>

#include <cstdint>
#include <functional>
#include <vector>

class QTableView;

namespace mw {

class RecordTableDelegate;

// Each cell's width for a list of rows, in one font: measured where the rows are made (a worker
// may measure them), so a table of thousands of rows takes them in without shaping every text
// on the window's thread. The table uses them while its font is the one they were measured in.
struct RecordTableCellWidths {
    QFont font;
    std::vector<std::vector<int>> byColumn;  // per column, per row; an empty column is left to the table

    static RecordTableCellWidths measure(const std::vector<RecordTableModel::Row>& rows, std::size_t columns,
                                         const QFont& font);
};

class RecordTable : public QFrame {
    Q_OBJECT

  public:
    static constexpr int headerHeight = 44;
    static constexpr int cornerRadius = 16;

    // rowAction, when given, is called with the index of the clicked row (from 0).
    RecordTable(std::vector<RecordTableColumn> columns, std::vector<RecordTableModel::Row> rows,
                std::function<void(int)> rowAction = {}, int rowHeight = 52, QWidget* parent = nullptr);
    // With the cells' widths measured already (see RecordTableCellWidths).
    RecordTable(std::vector<RecordTableColumn> columns, std::vector<RecordTableModel::Row> rows,
                RecordTableCellWidths widths, std::function<void(int)> rowAction, int rowHeight,
                QWidget* parent);

    // A table whose rows are made as they are first shown (see RecordTableModel).
    RecordTable(std::vector<RecordTableColumn> columns, std::size_t count, RecordTableModel::RowSource rows,
                std::function<void(int)> rowAction = {}, int rowHeight = 52, QWidget* parent = nullptr);

    void setRows(std::vector<RecordTableModel::Row> rows);
    // Only these of the rows, in this order (see RecordTableModel::showOnly).
    void showOnly(std::vector<int> order);
    RecordTableModel* model() const { return model_; }
    QTableView* view() const { return view_; }
    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int height);
    // The pixel widths the columns take at the view's current width; 0 for a column that gave
    // way (RecordTableColumn::givesWay). Their sum is more than `available` only when the
    // columns that may not give way need more: the table then scrolls sideways.
    std::vector<int> columnWidths(int available) const;

    // Asks for the height of all its rows and never scrolls them itself: for a table that
    // scrolls with the page around it.
    void showAllRows();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    RecordTable(std::vector<RecordTableColumn> columns, std::function<void(int)> rowAction, int rowHeight,
                QWidget* parent);

    void rowsChanged();
    // Keeps the widths given for the rows just given, where they fit them and the view's font.
    void adoptCellWidths(RecordTableCellWidths widths);
    // Measures each column's widest cells (figures and texts): every row given as a list, and of
    // rows made as they are shown, those made so far and those in view. Answers whether a width
    // changed.
    bool measureFigures();
    // Per column, the least width that keeps its label, figures and cells' least width whole.
    std::vector<int> columnNeeds() const;
    void layoutColumns();
    void restyle();
    void styleHeader();
    void setHovered(int row);

    RecordTableModel* model_ = nullptr;
    RecordTableDelegate* delegate_ = nullptr;
    QTableView* view_ = nullptr;
    std::function<void(int)> rowAction_;
    int rowHeight_;
    int styledFor_ = -1;
    bool allRows_ = false;
    std::vector<int> figureWidths_;  // per column: its widest made cell (0 for a fixed one)
    // Each figure cell's width by column and row given (-1: not measured), for the rows and
    // font they were measured with.
    std::vector<std::vector<int>> cellWidths_;
    std::uint64_t measuredRows_ = 0;
    QFont measuredFont_;
};

}  // namespace mw
