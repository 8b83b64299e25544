/*
 * Holds the rows and answers the view's questions about them, from a full list or from a source
 * that fills empty rows as they are read. A lookup turns the place shown into an index among the
 * rows given, through the order if one is set, and then finds the cell. Reading a cell may
 * therefore change the stored rows even though it is const, so reads must not run on two threads
 * at once. Every setter works inside a model reset, which makes the view drop what it knew.
 */
#include "app/tables/RecordTableModel.h"

#include <QBrush>
#include <QFont>

namespace mw {

RecordTableModel::RecordTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordTableModel::setColumns(std::vector<RecordTableColumn> columns) {
    beginResetModel();
    // Rows and order stay: cells belong to columns by position alone.
    columns_ = std::move(columns);
    ++rowsVersion_;
    endResetModel();
}

void RecordTableModel::setRows(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // The order holds indexes into the old rows, so it goes with them.
    order_.reset();
    made_.clear();
    source_ = nullptr;
    ++rowsVersion_;
    endResetModel();
}

void RecordTableModel::setRows(std::size_t count, RowSource source) {
    beginResetModel();
    rows_.clear();
    // All rows exist at once, though empty, so the row count is right before any is made.
    rows_.resize(count);
    // The source must be tested before the next line moves it away. Without one, the rows simply
    // stay empty.
    made_.assign(source ? count : 0, false);
    source_ = std::move(source);
    order_.reset();
    ++rowsVersion_;
    endResetModel();
}

void RecordTableModel::showOnly(std::vector<int> order) {
    beginResetModel();
    // Indexes are checked when read, not here: one out of range shows as an empty row. An empty
    // order shows no rows at all.
    order_ = std::move(order);
    endResetModel();
}

// With the order {4, 1}, place 0 gives 4, place 1 gives 1 and place 2 gives none.
std::optional<std::size_t> RecordTableModel::givenRow(int row) const {
    if (row < 0)
        return std::nullopt;
    int at = row;
    if (order_) {
        if (static_cast<std::size_t>(row) >= order_->size())
            return std::nullopt;
        at = (*order_)[static_cast<std::size_t>(row)];
    }
    if (at < 0 || static_cast<std::size_t>(at) >= rows_.size())
        return std::nullopt;
    return static_cast<std::size_t>(at);
}

const RecordTableCell* RecordTableModel::madeCell(int row, int column) const {
    int at = row;
    if (order_ && row >= 0 && static_cast<std::size_t>(row) < order_->size())
        at = (*order_)[static_cast<std::size_t>(row)];
    // Past this test the row is made or came in a list, so the call to cell cannot run the source.
    // A place beyond the order is refused there.
    if (source_ &&
        (at < 0 || static_cast<std::size_t>(at) >= made_.size() || !made_[static_cast<std::size_t>(at)]))
        return nullptr;
    return cell(row, column);
}

const RecordTableCell* RecordTableModel::cell(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<std::size_t>(column) >= columns_.size())
        return nullptr;
    if (order_) {
        if (static_cast<std::size_t>(row) >= order_->size())
            return nullptr;
        row = (*order_)[static_cast<std::size_t>(row)];
    }
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return nullptr;
    const auto at = static_cast<std::size_t>(row);
    if (source_ && !made_[at]) {
        // Marked before the call, so a source that throws is not asked again at every paint.
        made_[at] = true;
        try {
            rows_[at] = source_(at);
        } catch (...) {
            rows_[at].clear();  // a row that cannot be read shows empty; nothing leaves a paint
        }
    }
    // The pointer returned stays good until the rows are next set; making other rows does not move
    // this one.
    const Row& r = rows_[at];
    return static_cast<std::size_t>(column) < r.size() ? &r[static_cast<std::size_t>(column)] : nullptr;
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_ ? order_->size() : rows_.size());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Answered from the column before any cell is looked up, so asking for it makes no row.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[static_cast<std::size_t>(index.column())].alignment);
    const RecordTableCell* c = cell(index.row(), index.column());
    if (!c)
        return {};
    switch (role) {
        case Qt::DisplayRole:
        // The tooltip lets a text cut in its cell be read whole.
        case Qt::ToolTipRole:
            return c->text;
        case Qt::ForegroundRole:
            // No colour of its own gives an empty value, which leaves the choice to the delegate.
            return c->colour.isValid() ? QVariant(QBrush(c->colour)) : QVariant();
        case PillRole:
            return c->isPill;
        case MutedRole:
            return c->muted;
        case Qt::FontRole:
            if (c->bold) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        default:
            return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[static_cast<std::size_t>(section)].label.toUpper();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[static_cast<std::size_t>(section)].alignment);
    return {};
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
    // Rows are enabled but can be neither selected nor edited.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace mw
