#pragma once
// The rows of a record table as a Qt model: one row per record, one cell per column; a row
// with fewer cells leaves the rest empty, cells beyond the last column are not shown.
#include "app/tables/RecordTableCell.h"
#include "app/tables/RecordTableColumn.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

namespace mw {

class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using Row = std::vector<RecordTableCell>;

    enum Roles { PillRole = Qt::UserRole + 1, MutedRole };

    explicit RecordTableModel(QObject* parent = nullptr);

    void setColumns(std::vector<RecordTableColumn> columns);
    void setRows(std::vector<Row> rows);
    // Shows only these rows, by their index among the rows given, in this order, until the next
    // setRows; a filter over many rows then changes the order alone and copies no row.
    void showOnly(std::vector<int> order);
    const std::vector<RecordTableColumn>& columns() const { return columns_; }
    const RecordTableCell* cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    std::vector<RecordTableColumn> columns_;
    std::vector<Row> rows_;
    std::optional<std::vector<int>> order_;
};

}  // namespace mw
