#pragma once
// The steps of putting a product into the cart: weight, options, stock, serial number, then
// one merged or new line. What needs the cashier (a dialog, a message) comes in as callbacks,
// so the order of the steps and their refusals do not depend on any window.
#include "app/records/CatalogProduct.h"
#include "screens/checkout/cart/CartRules.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace mw {

// A unit of the shop: its abbreviation and its group ("weight", "volume", "length", ...).
struct UnitInfo {
    QString abbreviation;
    QString group;
};

// What the sell screen knows of the catalogue beyond the product list.
struct CartCatalog {
    std::map<std::int64_t, std::vector<std::int64_t>> productOptionGroups;  // product -> group ids
    std::map<std::int64_t, Json> optionGroups;                              // group id -> group map
    std::map<std::int64_t, UnitInfo> unitMeta;
    std::set<std::int64_t> recipeProducts;
    std::set<std::int64_t> serialProducts;
    bool weighedItems = false;  // the shop's "weighed_items" module
};

// The dialogs and messages of the steps. A step that answers nothing ends the add unchanged.
struct AddToCartSteps {
    std::function<std::optional<double>(const CatalogProduct&)> askWeighedQuantity;
    std::function<std::optional<std::vector<Json>>(const QString& name, const std::vector<Json>& groups)>
        pickOptions;
    std::function<std::optional<QString>(const CatalogProduct&)> askSerialNumber;
    std::function<void(const QString&)> message;
    // True once the screen has gone away while a dialog was open.
    std::function<bool()> screenGone;
};

bool isWeighedItem(const CatalogProduct& product, const CartCatalog& catalog);
// The product's option groups in the order of its links; links to unknown groups are skipped.
std::vector<Json> optionGroupsFor(const CatalogProduct& product, const CartCatalog& catalog);
double optionsPriceDelta(const std::vector<Json>& options);

// Runs the steps and changes the cart at most once; answers true when it did.
bool addToCart(Cart& cart, const CatalogProduct& product, std::optional<double> quantity,
               const CartCatalog& catalog, const AddToCartSteps& steps);

}  // namespace mw
