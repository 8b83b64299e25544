#pragma once
// When a stock level counts as low: at or under its reorder level, for a product that keeps stock
// of its own. A dish made from a recipe keeps none (its sales take its ingredients' stock), so
// its own level never makes it low; its ingredients' levels are judged instead.
#include <string>

namespace mw {

// The SQL condition over a stock_levels alias and the products alias of its product.
std::string lowStockCondition(const std::string& level, const std::string& product);

}  // namespace mw
