#pragma once
// The rules of the cart that need no screen: which lines are one, what stock allows, how a
// changed quantity lands. The sell screen and its dialogs call these.
#include "app/records/CartLine.h"
#include "app/records/CatalogProduct.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace mw {

using Cart = std::vector<CartLine>;

// The ids of the line's options, in their order.
std::vector<std::int64_t> modifierIds(const CartLine& line);
double lineTotal(const CartLine& line);

// Same variant, note, sent flag and set of options, and no serial numbers on either.
bool canMergeLines(const CartLine& existing, const CartLine& added);
// Raises the first line that can take the new one, else appends it; answers the line's index.
std::size_t mergeIntoCart(Cart& cart, const CartLine& line);

double quantityInCart(const Cart& cart, std::int64_t variantId);
bool serialInCart(const Cart& cart, const std::string& serial);

// Known stock at or under 0, unless the product is made from a recipe.
bool isOutOfStock(const CatalogProduct& product, const std::set<std::int64_t>& recipeProducts);
// At or under its reorder level with some left, unless the product is made from a recipe: a dish
// has no stock of its own, its ingredients are judged instead.
bool isLowStock(const CatalogProduct& product, const std::set<std::int64_t>& recipeProducts);
// Why `quantity` more of the product cannot be sold with what the cart holds, or nothing.
std::optional<QString> stockRefusal(const CatalogProduct& product, const Cart& cart, double quantity,
                                    const std::set<std::int64_t>& recipeProducts);

// Sets the line's quantity, rounded to 3 decimals; a result of 0 or less removes the line.
// Answers true when the line was removed. An index past the end changes nothing.
bool setLineQuantity(Cart& cart, std::size_t index, double quantity);

}  // namespace mw
