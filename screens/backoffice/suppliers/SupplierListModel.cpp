/*
 * Keeps the account rows as one Json array and serves names, ids and the chosen mark to a view.
 * The choice is held as an id, not a row number, so it does not depend on the order of the rows.
 * Lookups go through rowAt, whose empty map stands in for a row that does not exist.
 */
#include "screens/backoffice/suppliers/SupplierListModel.h"

#include "screens/backoffice/suppliers/SupplierValues.h"

namespace mw {

SupplierListModel::SupplierListModel(QObject* parent) : QAbstractListModel(parent) {}

void SupplierListModel::setRows(const Json& rows, std::optional<std::int64_t> selected) {
    beginResetModel();
    // rowCount and rowAt rely on an array; the size of a map would count its keys as rows.
    rows_ = rows.is_array() ? rows : Json::array();
    selected_ = selected;
    endResetModel();
}

void SupplierListModel::setSelected(std::optional<std::int64_t> selected) {
    selected_ = selected;
    // Both the old and the new choice need repainting, so the whole range is announced. Without
    // rows there is no valid index to announce.
    if (!rows_.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
}

const Json& SupplierListModel::rowAt(int row) const {
    // Static, because the method returns a reference that must outlive the call.
    static const Json none = Json::object();
    if (row < 0 || row >= rowCount())
        return none;
    return rows_[static_cast<std::size_t>(row)];
}

int SupplierListModel::rowOf(std::int64_t id) const {
    for (int r = 0; r < rowCount(); ++r)
        if (supplierId(rowAt(r)) == id)
            return r;
    return -1;
}

int SupplierListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SupplierListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Json& row = rowAt(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return supplierText(row, "name");
        case IdRole: {
            const auto id = supplierId(row);
            return id ? QVariant::fromValue<qlonglong>(*id) : QVariant();
        }
        case SelectedRole:
            // Without the has_value check, a row lacking an id would equal an empty choice and
            // show as chosen.
            return selected_.has_value() && supplierId(row) == selected_;
        default:
            return {};
    }
}

}  // namespace mw
