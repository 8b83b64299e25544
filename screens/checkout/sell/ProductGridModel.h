#pragma once
// The catalogue as the grid shows it: the products that pass the category and search filter,
// in catalogue order. The lower-cased texts the filter reads are made once per catalogue, so
// a keystroke only walks the list.
#include "app/records/CatalogProduct.h"

#include <QAbstractListModel>
#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace mw {

class ProductGridModel : public QAbstractListModel {
    Q_OBJECT

  public:
    enum Role { ProductIndexRole = Qt::UserRole + 1 };

    explicit ProductGridModel(QObject* parent = nullptr);

    // The lower-cased texts the filter reads of one product.
    struct Keys {
        QString name, barcode, sku, category;
        bool hasCategory = false;
    };
    // The keys of every product, in catalogue order; touches nothing else, so a worker may
    // make them.
    static std::vector<Keys> keysOf(const std::vector<CatalogProduct>& catalog);

    // The catalogue must outlive the model's use of it (the sell screen's state holds it).
    // keys: keysOf(*catalog) when already made, else they are made here.
    void setCatalog(const std::vector<CatalogProduct>* catalog, std::vector<Keys> keys = {});
    void setFilter(const std::optional<QString>& category, const QString& searchText);
    // Products made from a recipe are never out of stock or low by their own level.
    void setRecipeProducts(const std::set<std::int64_t>& ids);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const CatalogProduct* productAt(int row) const;
    bool isOutOfStock(const CatalogProduct& product) const;
    bool isLowStock(const CatalogProduct& product) const;

  private:
    void refilter();

    const std::vector<CatalogProduct>* catalog_ = nullptr;
    std::vector<Keys> keys_;
    std::vector<int> rows_;  // catalogue indexes that pass the filter
    std::optional<QString> category_;
    QString query_;  // trimmed, lower-cased
    std::set<std::int64_t> recipes_;
};

}  // namespace mw
