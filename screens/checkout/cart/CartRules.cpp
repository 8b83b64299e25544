/*
 * Decides how a line enters the cart, whether stock allows it and what a changed quantity does.
 * The functions work on the cart they are handed and keep no state. Merged and edited quantities
 * both pass through roundQuantity, so they stay at 3 decimals. Stock is judged apart from merging:
 * a caller asks stockRefusal before it adds.
 */
#include "screens/checkout/cart/CartRules.h"

#include "core/values/Numbers.h"
#include "i18n/Translation.h"
#include "screens/checkout/cart/CartQuantity.h"

#include <algorithm>

namespace mw {

namespace {
// Stock compares at 3 decimals, like the backend's own check.
constexpr double stockTolerance = 0.0005;
}  // namespace

std::vector<std::int64_t> modifierIds(const CartLine& line) {
    std::vector<std::int64_t> ids;
    ids.reserve(line.modifiers.size());
    // An option that is not an object counts as id 0, so the list keeps one id per option.
    for (const Json& m : line.modifiers)
        ids.push_back(m.is_object() ? toInt(m.value("id", Json())) : 0);
    return ids;
}

// The discount is for the whole line, not per unit: 3 at 4.00 with 2.00 off makes 10.00.
double lineTotal(const CartLine& line) {
    return line.unitPrice * line.quantity - line.discountAmount;
}

bool canMergeLines(const CartLine& existing, const CartLine& added) {
    if (existing.variantId != added.variantId)
        return false;
    // A missing note and an empty one are the same.
    if (existing.note.value_or(std::string()) != added.note.value_or(std::string()))
        return false;
    if (existing.sent != added.sent)
        return false;
    if (!existing.serials.empty() || !added.serials.empty())
        return false;
    // Sorted copies make the order of choice irrelevant: 3, 7 equals 7, 3, but 3, 3 does not equal
    // 3.
    auto a = modifierIds(existing);
    auto b = modifierIds(added);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

std::size_t mergeIntoCart(Cart& cart, const CartLine& line) {
    for (std::size_t i = 0; i < cart.size(); ++i) {
        if (canMergeLines(cart[i], line)) {
            cart[i].quantity = roundQuantity(cart[i].quantity + line.quantity);
            return i;
        }
    }
    cart.push_back(line);
    return cart.size() - 1;
}

double quantityInCart(const Cart& cart, std::int64_t variantId) {
    double sum = 0;
    for (const CartLine& line : cart) {
        if (line.variantId == variantId)
            sum += line.quantity;
    }
    return sum;
}

bool serialInCart(const Cart& cart, const std::string& serial) {
    for (const CartLine& line : cart) {
        if (std::find(line.serials.begin(), line.serials.end(), serial) != line.serials.end())
            return true;
    }
    return false;
}

bool isOutOfStock(const CatalogProduct& product, const std::set<std::int64_t>& recipeProducts) {
    return product.stockOnHand && *product.stockOnHand <= 0 && !recipeProducts.contains(product.id);
}

bool isLowStock(const CatalogProduct& product, const std::set<std::int64_t>& recipeProducts) {
    return product.isLowStock() && !recipeProducts.contains(product.id);
}

std::optional<QString> stockRefusal(const CatalogProduct& product, const Cart& cart, double quantity,
                                    const std::set<std::int64_t>& recipeProducts) {
    // Unknown stock never refuses a sale; the test for variants also keeps front() below valid.
    if (!product.stockOnHand || recipeProducts.contains(product.id) || product.variants.empty())
        return std::nullopt;
    const double stock = *product.stockOnHand;
    // Summed over the cart, since one variant can stand in several lines.
    const double inCart = quantityInCart(cart, product.variants.front().id);
    // With 5 in stock and 3 in the cart, 2 more pass and 3 more are refused.
    if (inCart + quantity <= stock + stockTolerance)
        return std::nullopt;
    if (isOutOfStock(product, recipeProducts))
        return mw::tr("{name} is out of stock.", {{"name", product.name}});
    return mw::tr("Only {n} of {name} in stock.",
                  {{"n", formatQuantity(stock).toStdString()}, {"name", product.name}});
}

bool setLineQuantity(Cart& cart, std::size_t index, double quantity) {
    if (index >= cart.size())
        return false;
    // Rounded before the test, so 0.0004 becomes 0 and removes the line.
    const double q = roundQuantity(quantity);
    if (q <= 0) {
        // The lines behind it move up, so indexes kept from before no longer fit them.
        cart.erase(cart.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    cart[index].quantity = q;
    return false;
}

}  // namespace mw
