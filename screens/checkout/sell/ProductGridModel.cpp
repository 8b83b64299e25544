/*
 * Serves a filtered list of row numbers into a catalogue that it points to but does not own.
 * setCatalog and setFilter both end in refilter, which rebuilds rows_ inside a model reset; data
 * and productAt then lead a row through rows_ to its product. keys_ runs parallel to the
 * catalogue, so index i means the same product in both.
 */
#include "screens/checkout/sell/ProductGridModel.h"

#include "screens/checkout/cart/CartRules.h"

namespace mw {

ProductGridModel::ProductGridModel(QObject* parent) : QAbstractListModel(parent) {}

std::vector<ProductGridModel::Keys> ProductGridModel::keysOf(const std::vector<CatalogProduct>& catalog) {
    std::vector<Keys> keys;
    keys.reserve(catalog.size());
    for (const CatalogProduct& p : catalog) {
        Keys k;
        k.name = QString::fromStdString(p.name).toLower();
        // Only the first variant's barcode and SKU can be searched for.
        if (!p.variants.empty()) {
            const CatalogVariant& v = p.variants.front();
            if (v.barcode)
                k.barcode = QString::fromStdString(*v.barcode).toLower();
            if (v.sku)
                k.sku = QString::fromStdString(*v.sku).toLower();
        }
        if (p.categoryName) {
            // The category keeps its case, because refilter compares it whole with the chosen one;
            // hasCategory tells a missing category from an empty name.
            k.category = QString::fromStdString(*p.categoryName);
            k.hasCategory = true;
        }
        keys.push_back(std::move(k));
    }
    return keys;
}

void ProductGridModel::setCatalog(const std::vector<CatalogProduct>* catalog, std::vector<Keys> keys) {
    catalog_ = catalog;
    keys_.clear();
    // Ready-made keys are taken only when there is one per product; otherwise they are made here.
    // Without a catalogue keys_ stays empty, and so do the rows.
    if (catalog_)
        keys_ = keys.size() == catalog_->size() ? std::move(keys) : keysOf(*catalog_);
    refilter();
}

void ProductGridModel::setFilter(const std::optional<QString>& category, const QString& searchText) {
    // Normalised before the comparison, so typing a trailing space or changing case does not reset
    // the view.
    const QString query = searchText.trimmed().toLower();
    if (category == category_ && query == query_)
        return;
    category_ = category;
    query_ = query;
    refilter();
}

void ProductGridModel::setRecipeProducts(const std::set<std::int64_t>& ids) {
    if (ids == recipes_)
        return;
    recipes_ = ids;
    // The same rows stay, only their stock look may differ, so a repaint is enough and the view is
    // not reset.
    if (!rows_.empty())
        emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
}

void ProductGridModel::refilter() {
    beginResetModel();
    rows_.clear();
    const int n = static_cast<int>(keys_.size());
    rows_.reserve(n);
    for (int i = 0; i < n; ++i) {
        const Keys& k = keys_[i];
        // A product must pass both tests; the search text may sit anywhere in the name, barcode or
        // SKU.
        if (category_ && (!k.hasCategory || k.category != *category_))
            continue;
        if (!query_.isEmpty() && !k.name.contains(query_) && !k.barcode.contains(query_) &&
            !k.sku.contains(query_))
            continue;
        rows_.push_back(i);
    }
    endResetModel();
}

int ProductGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ProductGridModel::data(const QModelIndex& index, int role) const {
    const CatalogProduct* p = productAt(index.row());
    if (!p)
        return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdString(p->name);
        case ProductIndexRole:
            // The place in the whole catalogue, which differs from the row once a filter hides
            // something.
            return rows_[index.row()];
        default:
            return {};
    }
}

// Null for a row out of range or without a catalogue. The pointer leads into the catalogue itself,
// so it lasts only as long as that vector is unchanged.
const CatalogProduct* ProductGridModel::productAt(int row) const {
    if (!catalog_ || row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    return &(*catalog_)[rows_[row]];
}

bool ProductGridModel::isOutOfStock(const CatalogProduct& product) const {
    return mw::isOutOfStock(product, recipes_);
}

bool ProductGridModel::isLowStock(const CatalogProduct& product) const {
    return mw::isLowStock(product, recipes_);
}

}  // namespace mw
