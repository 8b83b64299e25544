/*
 * Builds the low-stock SQL test from two aliases, in parentheses so it combines intact with other
 * conditions.
 */
#include "backend/catalog/products/LowStock.h"

namespace mw {

std::string lowStockCondition(const std::string& level, const std::string& product) {
    return "(" + level + ".quantity_on_hand <= " + level +
           ".reorder_level AND NOT EXISTS (SELECT 1 FROM recipes r WHERE r.product_id = " + product + ".id))";
}

}  // namespace mw
