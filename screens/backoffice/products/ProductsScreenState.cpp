/*
 * Reads the catalogue replies into the products tab's state and decides which products show and
 * what their rows say. Data moves in three steps: fetch collects the raw replies, read turns them
 * into a separate Loaded, and adopt moves that into the members; take runs the last two together.
 * The products, pricing and search texts are parallel lists, so one index must mean the same
 * product in each. Filtering and row texts then work from those members without going back to the
 * replies.
 */
#include "screens/backoffice/products/ProductsScreenState.h"

#include "app/client/ApiClient.h"
#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace mw {

namespace {

// The reference points into reply, so reply must outlive it. The key is tested before it is read
// because operator[] on a const Json may not be used with a missing key.
const Json& dataListOf(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
        throw std::invalid_argument("The list has an unexpected form.");
    return reply["data"];
}

// The member of the replies without copying it (a catalogue reply can hold thousands of rows).
const Json& replyOf(const Json& replies, const char* key) {
    // A shared null gives the function something lasting to refer to when the key is missing. As
    // find on a null Json also finds nothing, lookups can be chained: no "extras" means no "data"
    // inside it either.
    static const Json none;
    const auto found = replies.find(key);
    return found == replies.end() ? none : *found;
}

}  // namespace

Json ProductsScreenState::fetch(ApiClient& api, bool withVendors) {
    Json replies = Json::object();
    // Room for every part first: a key map that grows copies the members it holds (their keys
    // are const, so they cannot be moved), and the first member is the whole catalogue.
    replies.get_ref<Json::object_t&>().reserve(5);
    replies["products"] = api.get("/products");
    replies["categories"] = api.get("/categories");
    replies["uoms"] = api.get("/uoms");
    if (withVendors) {
        // The two calls stand or fall in order. When the second one fails, "vendors" is already in
        // the replies, so the vendor list is renewed while the product-to-vendor map stays as it
        // was.
        try {
            Json vendorsReply = api.get("/vendors");
            replies["vendors"] = std::move(vendorsReply);
            replies["extras"] = api.get("/product-extras");
        } catch (...) {
            // Silent: the vendor column and filter work on what was read before.
        }
    }
    return replies;
}

bool ProductsScreenState::take(const Json& replies) {
    // The whole read finishes before adopt changes a member, so a reply that throws leaves the
    // earlier list in place.
    return adopt(read(replies));
}

ProductsScreenState::Loaded ProductsScreenState::read(const Json& replies) {
    // One pass over the catalogue's rows makes each product's record, pricing and search key
    // while its row is at hand; a row that does not read fails the whole list.
    const Json& rows = dataListOf(replyOf(replies, "products"));
    // The catalogue, categories and units must each have a "data" array, or dataListOf throws. The
    // two vendor parts are optional instead, and one left unset tells adopt to keep the present
    // value.
    Loaded loaded;
    loaded.products.reserve(rows.size());
    loaded.pricing.reserve(rows.size());
    // About a name and two codes each.
    loaded.searchTexts.reserve(rows.size(), rows.size() * 40);
    // Each row adds one entry to all three lists, in row order. Skipping a row in just one of them
    // would shift every later index and pair products with another product's pricing or search
    // text.
    for (const Json& row : rows) {
        loaded.products.push_back(CatalogProduct::fromJson(row));
        loaded.pricing.push_back(listedPricingOf(row));
        loaded.searchTexts.add(searchKeyOf(loaded.products.back()));
    }
    loaded.categories = IdName::listFromJson(dataListOf(replyOf(replies, "categories")));
    loaded.units = IdName::listFromJson(dataListOf(replyOf(replies, "uoms")));
    if (replies.contains("vendors")) {
        // A vendor list that does not read must not cost the user the catalogue, so the failure
        // ends here and loaded.vendors stays unset.
        try {
            loaded.vendors = IdName::listFromJson(dataListOf(replies["vendors"]));
        } catch (const std::exception&) {
        }
    }
    const Json& extras = replyOf(replies, "extras");
    const Json& extrasData = replyOf(extras, "data");
    if (extrasData.is_object()) {
        // The map is created before its entries are looked at, so an empty "data" object replaces
        // the old assignments with none. A missing or differently shaped "data" leaves the
        // optional unset and the old assignments stand.
        std::map<std::int64_t, std::int64_t>& vendorOf = loaded.vendorOfProduct.emplace();
        for (const auto& [key, value] : extrasData.items()) {
            // The null default makes a missing vendor_id fail the integer test like one of the
            // wrong type, and the entry is skipped without a throw.
            if (!value.is_object() || !value.value("vendor_id", Json()).is_number_integer())
                continue;
            std::int64_t id = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
            // The number has to use up the whole key: "12" gives 12, while "12a" stops early and
            // is skipped, as is a number too large for the type.
            if (error == std::errc() && end == key.data() + key.size())
                vendorOf[id] = value["vendor_id"].get<std::int64_t>();
        }
    }
    return loaded;
}

// Moves the parts out of loaded, which is spent afterwards. The three parallel lists are replaced
// in the same call to keep their indexes in step; the chosen filters and the search are left
// alone.
bool ProductsScreenState::adopt(Loaded&& loaded) {
    if (loaded.vendors)
        vendors = std::move(*loaded.vendors);
    if (loaded.vendorOfProduct)
        vendorOfProduct = std::move(*loaded.vendorOfProduct);
    products = std::move(loaded.products);
    pricing = std::move(loaded.pricing);
    searchTexts = std::move(loaded.searchTexts);
    categories = std::move(loaded.categories);
    units = std::move(loaded.units);
    return !products.empty();
}

QString ProductsScreenState::searchKeyOf(const CatalogProduct& product) {
    // Name, then the first variant's barcode and SKU; the separator is nothing one can type,
    // so a search never matches across two of them.
    const CatalogVariant* v = product.variants.empty() ? nullptr : &product.variants.front();
    // Has a name of its own so that the references below can bind to it when there is no barcode
    // or SKU, without copying a string.
    const std::string none;
    const std::string& barcode = v && v->barcode ? *v->barcode : none;
    const std::string& sku = v && v->sku ? *v->sku : none;
    std::string raw;
    // The 2 is for the separators, which are written even around missing codes: "Milk" with
    // barcode 123 and no SKU becomes milk, separator, 123, separator.
    raw.reserve(product.name.size() + barcode.size() + sku.size() + 2);
    raw += product.name;
    raw += '\x1f';
    raw += barcode;
    raw += '\x1f';
    raw += sku;
    // Lowered where it stands: the key is nobody else's yet.
    return QString::fromStdString(raw).toLower();
}

// Builds the product's key afresh on each call, which suits testing one product; shownIndexes uses
// the prepared texts for the whole list.
bool ProductsScreenState::matchesFilters(const CatalogProduct& product) const {
    const QString q = search.toLower();
    return (q.isEmpty() || searchKeyOf(product).contains(q)) && passesChoices(product, stockChoice());
}

std::vector<int> ProductsScreenState::shownIndexes() const {
    const QString q = search.toLower();
    const StockChoice stock = stockChoice();
    std::vector<int> out;
    // The prepared texts are used only when there is one per product. If the sizes differ, their
    // indexes could not be trusted to fit products, so the loop below builds each key itself.
    if (!q.isEmpty() && searchTexts.size() == products.size()) {
        for (const std::size_t i : searchTexts.containing(q))
            if (passesChoices(products[i], stock))
                out.push_back(static_cast<int>(i));
        return out;
    }
    // Reached with an empty search as well, where no key is built and the filters alone decide.
    out.reserve(products.size());
    for (std::size_t i = 0; i < products.size(); ++i) {
        if (!q.isEmpty() && !searchKeyOf(products[i]).contains(q))
            continue;
        if (passesChoices(products[i], stock))
            out.push_back(static_cast<int>(i));
    }
    return out;
}

ProductsScreenState::StockChoice ProductsScreenState::stockChoice() const {
    if (stockFilter == QLatin1String("low"))
        return StockChoice::Low;
    if (stockFilter == QLatin1String("out"))
        return StockChoice::Out;
    // A text other than "low" or "out" filters nothing, so an unknown value shows the full list.
    return StockChoice::All;
}

bool ProductsScreenState::passesChoices(const CatalogProduct& product, StockChoice stock) const {
    if (categoryFilter && product.categoryId != categoryFilter)
        return false;
    if (vendorFilter) {
        // With a vendor chosen, a product that has no entry in the map is left out, just like one
        // from another vendor.
        const auto found = vendorOfProduct.find(product.id);
        if (found == vendorOfProduct.end() || found->second != *vendorFilter)
            return false;
    }
    switch (stock) {
        case StockChoice::Low:
            return product.isLowStock();
        case StockChoice::Out:
            // An unknown stock is not counted as out, although its row shows the amount as 0.
            return product.stockOnHand && *product.stockOnHand <= 0;
        case StockChoice::All:
            break;
    }
    return true;
}

QString ProductsScreenState::vendorName(const CatalogProduct& product) const {
    return vendorNameIn(vendorOfProduct, vendors, product);
}

QString ProductsScreenState::vendorNameIn(const std::map<std::int64_t, std::int64_t>& vendorOf,
                                          const std::vector<IdName>& vendors, const CatalogProduct& product) {
    // The name is empty both when the product has no vendor and when its vendor's id is not in the
    // list.
    const auto found = vendorOf.find(product.id);
    if (found == vendorOf.end())
        return {};
    for (const IdName& vendor : vendors)
        if (vendor.id == found->second)
            return QString::fromStdString(vendor.name);
    return {};
}

ListedPricing ProductsScreenState::pricingOf(std::int64_t productId) const {
    // Stops at the shorter list, so products without pricing entries yield the defaults instead of
    // a read past the end.
    for (std::size_t i = 0; i < products.size() && i < pricing.size(); ++i)
        if (products[i].id == productId)
            return pricing[i];
    return {};
}

ListedPricing ProductsScreenState::listedPricingOf(const Json& row) {
    // Read loosely: a value of an unexpected form counts as not given.
    ListedPricing out;
    if (!row.is_object())
        return out;
    if (const auto code = row.find("tax_class"); code != row.end() && code->is_string())
        out.taxClass = code->get<std::string>();
    if (const auto variants = row.find("variants"); variants != row.end() && variants->is_array() &&
                                                    !variants->empty() && variants->front().is_object()) {
        const Json& first = variants->front();
        out.wholesalePrice = replyNumberAt(first, "wholesale_price");
    }
    out.reorderLevel = replyNumberAt(row, "reorder_level");
    return out;
}

ProductRowCells ProductsScreenState::productRowCells(const CatalogProduct& product) {
    return productRowCells(product, MoneyFormat::current(), mw::tr("no barcode"));
}

ProductRowCells ProductsScreenState::productRowCells(const CatalogProduct& product, const MoneyFormat& money,
                                                     const QString& noCode) {
    ProductRowCells cells;
    const CatalogVariant* v = product.variants.empty() ? nullptr : &product.variants.front();
    // An empty barcode counts as missing, so the SKU gets its turn before the noCode text.
    if (v && v->barcode && !v->barcode->empty())
        cells.codeLine = QString::fromStdString(*v->barcode);
    else if (v && v->sku && !v->sku->empty())
        cells.codeLine = QString::fromStdString(*v->sku);
    else
        cells.codeLine = noCode;
    cells.price = v ? money.format(v->salePrice) : QStringLiteral("-");
    if (v && v->salePrice > 0) {
        // The margin is the share of the sale price left after cost: sale 8 and cost 6 give 2 / 8,
        // shown as 25%. A cost above the price gives a negative figure. The test for a price above
        // 0 keeps the division valid.
        const double margin = std::round((v->salePrice - v->costPrice) / v->salePrice * 100.0);
        // A tiny loss such as sale 200 and cost 200.5 rounds to negative zero, which equals 0 and
        // is swapped for plain 0.0 so that the cell does not read "-0%".
        cells.margin = QString::fromStdString(fixedText(margin == 0 ? 0.0 : margin, 0)) + QLatin1Char('%');
    } else {
        cells.margin = QStringLiteral("-");
    }
    // Stock sold by weight or length keeps its decimals: 1.5 kg left is not 2.
    cells.stock = formatDecimal(product.stockOnHand.value_or(0.0));
    // Out is tested first, since a product with nothing left may count as low too and should show
    // the stronger state.
    if (product.stockOnHand && *product.stockOnHand <= 0)
        cells.stockState = ProductRowCells::Stock::Out;
    else if (product.isLowStock())
        cells.stockState = ProductRowCells::Stock::Low;
    return cells;
}

}  // namespace mw
