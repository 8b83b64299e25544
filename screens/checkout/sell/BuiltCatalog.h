#pragma once
// What the till makes of the products' reply before it shows them: the products, their
// categories, the grid's search texts and the scan's index. Made on a worker, touching nothing else.
#include "app/records/CatalogProduct.h"
#include "core/values/Json.h"
#include "screens/checkout/scan/BarcodeIndex.h"
#include "screens/checkout/sell/ProductGridModel.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace mw {

struct BuiltCatalog {
    std::vector<CatalogProduct> products;  // in the order of the list
    QStringList categories;                // their names, sorted by character codes
    std::vector<ProductGridModel::Keys> gridKeys;
    BarcodeIndex barcodes;  // of products
    // The reply it was read from, when its maker keeps it to free it later.
    std::shared_ptr<Json> reply;

    // Reads the list of "/products" as CatalogProduct::listFromJson does, in two halves at
    // once; throws as it does, for the first element in order that does not read.
    static BuiltCatalog fromList(const Json& list);
};

}  // namespace mw
