#pragma once
// "New Purchase Order": one supplier, lines added product by product, then "Create PO".
#include "app/records/CatalogProduct.h"
#include "screens/backoffice/purchasing/SupplierRow.h"

#include <vector>

class QWidget;

namespace mw {

// Opens the dialog over the lists (neither empty) and posts the order from it; answers true
// once an order was created, false when the user left without one.
bool showNewOrderDialog(const std::vector<SupplierRow>& suppliers,
                        const std::vector<CatalogProduct>& products, QWidget* parent);

}  // namespace mw
