#pragma once
// The suppliers of the list pane as a Qt model: one account row per supplier, in the reply's
// order, and which of them is chosen.
#include "core/values/Json.h"

#include <QAbstractListModel>

#include <cstdint>
#include <optional>

namespace mw {

class SupplierListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    enum Roles { IdRole = Qt::UserRole + 1, SelectedRole };

    explicit SupplierListModel(QObject* parent = nullptr);

    void setRows(const Json& rows, std::optional<std::int64_t> selected);
    void setSelected(std::optional<std::int64_t> selected);
    // The row's account map; an empty map outside the rows.
    const Json& rowAt(int row) const;
    // The row of the supplier, or -1.
    int rowOf(std::int64_t id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    Json rows_ = Json::array();
    std::optional<std::int64_t> selected_;
};

}  // namespace mw
