#pragma once
// The rows of a record table as a Qt model: one row per record, one cell per column; a row
// with fewer cells leaves the rest empty, cells beyond the last column are not shown. The rows
// come as a list, or as a count and a source that makes each row the first time it is asked
// for, so a table of thousands of records formats only the rows that are painted.
#include "app/tables/RecordTableCell.h"
#include "app/tables/RecordTableColumn.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace mw {

class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using Row = std::vector<RecordTableCell>;
    // Makes the row at an index below the count it was given with; what it throws leaves the
    // row empty. It keeps whatever it reads from alive itself.
    using RowSource = std::function<Row(std::size_t row)>;

    enum Roles { PillRole = Qt::UserRole + 1, MutedRole };

    explicit RecordTableModel(QObject* parent = nullptr);

    void setColumns(std::vector<RecordTableColumn> columns);
    void setRows(std::vector<Row> rows);
    void setRows(std::size_t count, RowSource source);
    // Shows only these rows, by their index among the rows given, in this order, until the next
    // setRows; a filter over many rows then changes the order alone and copies no row.
    void showOnly(std::vector<int> order);
    const std::vector<RecordTableColumn>& columns() const { return columns_; }
    // The index among the rows given of the row shown at this place (none past the last).
    std::optional<std::size_t> givenRow(int row) const;
    std::size_t givenRowCount() const { return rows_.size(); }
    // Changes whenever the rows or the columns are given anew, never when showOnly picks among
    // them: a cache of what the rows hold stays good while it stands.
    std::uint64_t rowsVersion() const { return rowsVersion_; }
    const RecordTableCell* cell(int row, int column) const;
    // The cell if its row is made already (always, for rows given as a list); never makes one.
    const RecordTableCell* madeCell(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    std::vector<RecordTableColumn> columns_;
    // Made rows; with a source, those not yet asked for are empty and unmarked in made_.
    mutable std::vector<Row> rows_;
    mutable std::vector<bool> made_;
    RowSource source_;
    std::optional<std::vector<int>> order_;
    std::uint64_t rowsVersion_ = 0;
};

}  // namespace mw
