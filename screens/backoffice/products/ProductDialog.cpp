#include "screens/backoffice/products/ProductsScreen.h"

namespace mw {

void ProductsScreen::showProductDialog(const std::optional<CatalogProduct>&) {}

}  // namespace mw
