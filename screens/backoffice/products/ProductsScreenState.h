#pragma once
// What the products tab holds: the catalogue as "/products" lists it, the categories, units
// and vendors beside it, and the search and filters the user has chosen (kept across reloads).
#include "app/records/CatalogProduct.h"
#include "app/records/IdName.h"
#include "core/values/Json.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/products/ProductSearchTexts.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mw {

class ApiClient;

// The texts of one product's row.
struct ProductRowCells {
    QString codeLine;  // barcode, else SKU, else "no barcode"
    QString price;     // "-" without a variant
    QString margin;    // "-" unless the sale price is above 0
    QString stock;     // on hand, whole
    enum class Stock { Out, Low, InStock } stockState = Stock::InStock;
};

// What the product dialog starts its pricing from, as "/products" lists the product: its tax
// rate ("" for the shop's default), its first variant's wholesale price and its reorder level
// (0 when none is listed).
struct ListedPricing {
    std::string taxClass;
    double wholesalePrice = 0;
    double reorderLevel = 0;
};

struct ProductsScreenState {
    std::vector<CatalogProduct> products;
    std::vector<ListedPricing> pricing;  // one per product, made by take
    std::vector<IdName> categories;
    std::vector<IdName> units;
    std::vector<IdName> vendors;                           // only with the vendors feature
    std::map<std::int64_t, std::int64_t> vendorOfProduct;  // product id -> vendor id
    std::optional<std::int64_t> categoryFilter;
    std::optional<std::int64_t> vendorFilter;
    QString stockFilter = QStringLiteral("all");  // "all", "low" or "out"
    QString search;

    // Reads the catalogue, categories and units (any failure throws) and, with the vendors
    // feature, the vendors and which product comes from which (left out when either fails).
    // Answers the replies under "products", "categories", "uoms", "vendors", "extras".
    static Json fetch(ApiClient& api, bool withVendors);
    // Takes what fetch answered in; a vendors part that is missing keeps what was read before.
    // Answers whether there is any product. Throws when a reply does not read.
    bool take(const Json& replies);

    // What take reads from the replies, before any of it is taken in.
    struct Loaded {
        std::vector<CatalogProduct> products;
        std::vector<ListedPricing> pricing;
        ProductSearchTexts searchTexts;
        std::vector<IdName> categories;
        std::vector<IdName> units;
        std::optional<std::vector<IdName>> vendors;  // none: keep those read before
        std::optional<std::map<std::int64_t, std::int64_t>> vendorOfProduct;
    };
    // Reads the replies without touching any state, so a worker may do it. Throws as take does.
    static Loaded read(const Json& replies);
    // Takes a read in; answers whether there is any product.
    bool adopt(Loaded&& loaded);

    // The lower-case texts the search looks in, one per product (made by take).
    ProductSearchTexts searchTexts;

    bool matchesFilters(const CatalogProduct& product) const;
    // The indexes of the products that pass, in list order; the same test as matchesFilters
    // over the prepared search texts, quick enough to run on every keystroke.
    std::vector<int> shownIndexes() const;
    QString vendorName(const CatalogProduct& product) const;
    // The same from the given vendors and their products, for a worker.
    static QString vendorNameIn(const std::map<std::int64_t, std::int64_t>& vendorOf,
                                const std::vector<IdName>& vendors, const CatalogProduct& product);
    // The listed pricing of the product with this id; all defaults when it is not listed.
    ListedPricing pricingOf(std::int64_t productId) const;
    static ListedPricing listedPricingOf(const Json& row);
    static QString searchKeyOf(const CatalogProduct& product);
    static ProductRowCells productRowCells(const CatalogProduct& product);
    // The same in the given money format and text for a product without a code, for a worker:
    // the current format and language belong to the window's thread.
    static ProductRowCells productRowCells(const CatalogProduct& product, const MoneyFormat& money,
                                           const QString& noCode);

  private:
    enum class StockChoice { All, Low, Out };
    StockChoice stockChoice() const;
    bool passesChoices(const CatalogProduct& product, StockChoice stock) const;
};

}  // namespace mw
