/*
 * Decides whether a product can go into the cart and, if so, builds one line and merges it in. The
 * quantity is settled first, then the options, the stock check and the serial number, and each of
 * these can end the add with false. The cart is only read until mergeIntoCart() at the very end,
 * so a refused or cancelled add leaves it as it was.
 */
#include "screens/checkout/cart/AddToCart.h"

#include "core/values/Numbers.h"
#include "i18n/Translation.h"
#include "screens/checkout/cart/CartQuantity.h"

namespace mw {

// Judged by the first variant alone, the one addToCart() sells. No module, no variant, no unit or
// a unit missing from unitMeta all mean the product is not weighed.
bool isWeighedItem(const CatalogProduct& product, const CartCatalog& catalog) {
    if (!catalog.weighedItems || product.variants.empty())
        return false;
    const auto& uom = product.variants.front().uomId;
    if (!uom)
        return false;
    const auto it = catalog.unitMeta.find(*uom);
    if (it == catalog.unitMeta.end())
        return false;
    const QString& group = it->second.group;
    return group == QStringLiteral("weight") || group == QStringLiteral("volume") ||
           group == QStringLiteral("length");
}

std::vector<Json> optionGroupsFor(const CatalogProduct& product, const CartCatalog& catalog) {
    std::vector<Json> groups;
    const auto links = catalog.productOptionGroups.find(product.id);
    if (links == catalog.productOptionGroups.end())
        return groups;
    for (std::int64_t id : links->second) {
        const auto group = catalog.optionGroups.find(id);
        if (group != catalog.optionGroups.end())
            groups.push_back(group->second);
    }
    return groups;
}

// Deltas of 30 and 20 add 50 to the unit price; an entry that is not an object adds 0.
double optionsPriceDelta(const std::vector<Json>& options) {
    double sum = 0;
    for (const Json& o : options)
        sum += o.is_object() ? toDouble(o.value("price_delta", Json())) : 0.0;
    return sum;
}

bool addToCart(Cart& cart, const CatalogProduct& product, std::optional<double> quantity,
               const CartCatalog& catalog, const AddToCartSteps& steps) {
    if (product.variants.empty())
        return false;
    const CatalogVariant& variant = product.variants.front();
    // Asked after each question, since the screen can close while a dialog is open. Without a
    // callback the screen counts as present.
    const auto gone = [&] { return steps.screenGone && steps.screenGone(); };

    // A quantity passed in is rounded and skips the weighing question; without one the add starts
    // from 1.
    double q = quantity ? roundQuantity(*quantity) : 1.0;
    if (!quantity && isWeighedItem(product, catalog)) {
        const auto weighed = steps.askWeighedQuantity ? steps.askWeighedQuantity(product) : std::nullopt;
        if (!weighed || gone())
            return false;
        q = roundQuantity(*weighed);
    }
    // A weight that rounds to nothing could not be sold; the line would fail at payment.
    if (q <= 0)
        return false;

    std::vector<Json> chosen;
    const std::vector<Json> groups = optionGroupsFor(product, catalog);
    if (!groups.empty()) {
        // An empty list of picks is an answer and goes on without options; only nullopt, or no
        // callback, ends the add.
        const auto picked = steps.pickOptions
                                ? steps.pickOptions(QString::fromStdString(product.name), groups)
                                : std::nullopt;
        if (!picked || gone())
            return false;
        chosen = *picked;
    }

    if (const auto refusal = stockRefusal(product, cart, q, catalog.recipeProducts)) {
        if (steps.message)
            steps.message(*refusal);
        return false;
    }

    std::vector<std::string> serials;
    if (catalog.serialProducts.contains(product.id)) {
        const auto serial = steps.askSerialNumber ? steps.askSerialNumber(product) : std::nullopt;
        if (!serial || gone())
            return false;
        // Trimmed before the comparison, so " A17 " is found as a duplicate of "A17".
        const std::string text = serial->trimmed().toStdString();
        if (text.empty())
            return false;
        if (serialInCart(cart, text)) {
            if (steps.message)
                steps.message(mw::tr("That serial number is already in this sale."));
            return false;
        }
        serials.push_back(text);
        // The line carries exactly one serial number, so it stands for one piece whatever quantity
        // was passed in.
        q = 1;
    }

    CartLine line;
    line.variantId = variant.id;
    line.productId = product.id;
    line.name = product.name;
    // Must come before chosen is moved into the line below. A sale price of 250 with deltas 30 and
    // 20 gives 300.
    line.unitPrice = variant.salePrice + optionsPriceDelta(chosen);
    line.quantity = q;
    line.modifiers = std::move(chosen);
    line.serials = std::move(serials);
    mergeIntoCart(cart, line);
    return true;
}

}  // namespace mw
