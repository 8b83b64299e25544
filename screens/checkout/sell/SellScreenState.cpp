/*
 * Loads the till's shared state, empties it and answers questions about the sale in it. The
 * catalogue comes through the list page: the read builds it, the accept step loads the till's
 * configuration and extras and then moves the built parts in, and the page's status change
 * announces it. After that, stock figures are written in place, with a full reload when their read
 * fails. Stock and extras replies are read into local collections before members change. A stored
 * price preview counts while its signature equals the one worked out from the present cart.
 */
#include "screens/checkout/sell/SellScreenState.h"

#include "app/jobs/JobRunner.h"
#include "app/kit/ListPage.h"
#include "app/records/RecordJson.h"
#include "app/state/AppState.h"
#include "i18n/Translation.h"
#include "screens/checkout/preview/SaleTotals.h"
#include "screens/checkout/sell/BuiltCatalog.h"
#include "screens/checkout/sell/RefreshShift.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace mw {

namespace {

QString loweredText(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text).toLower() : QString();
}

// A map key that is a product or unit id written as text; none when it is not a whole number.
std::optional<std::int64_t> idOfKey(const std::string& key) {
    // The whole text has to be a number: "12" gives 12, while "12a" and an empty text give none.
    bool ok = false;
    const qlonglong id = QString::fromStdString(key).toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(id) : std::nullopt;
}

// Takes an id as a whole number, a decimal or text, so 7, 7.0 and "7" give 7; a fraction is cut
// off, and text that is no whole number throws.
std::int64_t idOfValue(const Json& value) {
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number())
        return static_cast<std::int64_t>(value.get<double>());
    if (auto id = idOfKey(RecordJson::looseText(Json{{"v", value}}, "v")))
        return *id;
    throw std::invalid_argument("not an id");
}

// The result points into the reply, so callers keep the reply in a named variable for as long as
// they use it. A reply without "data" throws.
const Json& sellDataOf(const Json& reply) {
    auto it = reply.find("data");
    if (it == reply.end())
        throw std::runtime_error("The reply holds no data.");
    return *it;
}

}  // namespace

bool matchesCatalogFilter(const CatalogProduct& product, const std::optional<QString>& category,
                          const QString& searchText) {
    if (category && (!product.categoryName || QString::fromStdString(*product.categoryName) != *category))
        return false;
    const QString q = searchText.trimmed().toLower();
    if (q.isEmpty())
        return true;
    if (QString::fromStdString(product.name).toLower().contains(q))
        return true;
    if (product.variants.empty())
        return false;
    // Later variants are not searched. A missing barcode or SKU counts as empty text, which cannot
    // contain the non-empty q.
    const CatalogVariant& first = product.variants.front();
    return loweredText(first.barcode).contains(q) || loweredText(first.sku).contains(q);
}

SellScreenState::SellScreenState(AppState& appState, QObject* parent)
    : QObject(parent), appState_(appState) {}

SellScreenState::~SellScreenState() {
    dispose();
    // A big catalogue takes a while to free: a worker frees it, so the screen chosen next paints
    // and answers meanwhile.
    auto held = std::make_shared<std::pair<std::vector<CatalogProduct>, BarcodeIndex>>(std::move(catalog),
                                                                                       std::move(barcodes));
    if (QCoreApplication::instance())
        JobRunner::freeLater(QCoreApplication::instance(), std::move(held), 0);
}

void SellScreenState::dispose() {
    for (QTimer* timer : {previewTimer, tabSaveTimer}) {
        if (timer)
            timer->stop();
    }
}

void SellScreenState::update() {
    updateCart();
    updateCustomer();
    updateGrid();
}

void SellScreenState::clearSale() {
    cart.clear();
    saleDiscount = 0;
    customer.reset();
    splitPayments.clear();
    openTab = nullptr;
    if (tabSaveTimer)
        tabSaveTimer->stop();
    // previewSignature may keep its old value, since currentPreview() tests for null before it
    // compares signatures.
    preview = nullptr;
    // Announced after the last field is emptied, so a listener to either signal finds the whole
    // sale gone.
    updateCart();
    updateCustomer();
}

void SellScreenState::setCatalogPage(ListPage* page) {
    catalogPage_ = page;
    // The products' request, reading the products in, their categories, the grid's search
    // texts and the scan's index are done on a worker with a read connection of its own, so
    // the window never waits for the catalogue. Freeing the reply takes as long again, and
    // freed on a worker while the window lays the till out it slows that down (both wait on
    // the same heap): it is freed once the till is up.
    page->setReadSource<BuiltCatalog>(
        appState_.api(), [] { return [](ApiClient& api) { return api.get("/products"); }; },
        [](Json& reply) {
            BuiltCatalog built = BuiltCatalog::fromList(sellDataOf(reply));
            built.reply = std::make_shared<Json>(std::move(reply));
            return built;
        },
        [this](BuiltCatalog& built) {
            // Runs before anything is moved in: when the configuration request throws, the
            // catalogue, index, categories and grid keys in use remain a matching set.
            loadTillParts();
            catalog = std::move(built.products);
            barcodes = std::move(built.barcodes);
            categories_ = std::move(built.categories);
            gridKeys_ = std::move(built.gridKeys);
            JobRunner::freeLater(this, std::move(built.reply));
            return true;
        });
    // Connected before the first reload below, so that load's status changes are heard. Status and
    // error are both set before the signal, because listeners read them from this object.
    connect(page, &ListPage::statusChanged, this, [this](ListPage::Status status) {
        catalogStatus = status == ListPage::Status::Loading  ? CatalogStatus::Loading
                        : status == ListPage::Status::Failed ? CatalogStatus::Failed
                                                             : CatalogStatus::Loaded;
        catalogError = catalogPage_->error();
        emit catalogChanged();
    });
    reloadCatalog();
}

void SellScreenState::reloadCatalog() {
    if (catalogPage_)
        catalogPage_->reload();
}

void SellScreenState::loadTillParts() {
    const Json config = appState_.api().get("/pos/config");
    refreshShift(appState_);

    const Json& data = sellDataOf(config);
    const std::string symbol = RecordJson::looseText(data, "currency_symbol");
    // A configuration without a symbol keeps the present one, "$" at first.
    if (!symbol.empty())
        currencySymbol = QString::fromStdString(symbol);

    loadCatalogExtras();
}

std::vector<ProductGridModel::Keys> SellScreenState::takeGridKeys() {
    return std::exchange(gridKeys_, {});
}

void SellScreenState::refreshStock(const std::vector<std::int64_t>& variantIds) {
    // A load under way brings fresh figures anyway.
    if (variantIds.empty() || catalogStatus != CatalogStatus::Loaded)
        return;
    std::string ids;
    // The comma goes before each id but the first: 4 and 9 become "4,9".
    for (const std::int64_t id : variantIds)
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    try {
        const Json reply = appState_.api().get("/stock/variants?ids=" + ids);
        // Filled from the whole reply first: a bad row throws here, before a product has been
        // touched.
        std::unordered_map<std::int64_t, std::pair<std::optional<double>, std::optional<double>>> figures;
        for (const Json& row : sellDataOf(reply)) {
            figures[RecordJson::requireInt(row, "product_id")] = {
                RecordJson::optionalDecimal(row, "stock_on_hand"),
                RecordJson::optionalDecimal(row, "reorder_level")};
        }
        for (CatalogProduct& product : catalog) {
            // Products the reply does not name keep their figures; for a named one, both figures
            // are overwritten, even with none.
            if (auto it = figures.find(product.id); it != figures.end()) {
                product.stockOnHand = it->second.first;
                product.reorderLevel = it->second.second;
            }
        }
    } catch (...) {
        reloadCatalog();
        return;
    }
    emit stockChanged();
}

void SellScreenState::loadCatalogExtras() {
    ApiClient& api = appState_.api();
    try {
        const Json groups = api.get("/modifier-groups");
        const Json links = api.get("/product-modifiers");
        const Json units = api.get("/uom-meta");

        // Read everything before the first collection changes, so a bad reply changes none.
        std::map<std::int64_t, Json> newGroups;
        for (const Json& g : sellDataOf(groups))
            newGroups[RecordJson::requireInt(g, "id")] = g;
        std::map<std::int64_t, std::vector<std::int64_t>> newLinks;
        for (const auto& [key, ids] : sellDataOf(links).items()) {
            // A key that is no id gives up the whole load of extras, where the serial and recipe
            // loops below merely skip it.
            const auto productId = idOfKey(key);
            if (!productId)
                throw std::invalid_argument("product id");
            std::vector<std::int64_t>& list = newLinks[*productId];
            for (const Json& id : ids)
                list.push_back(idOfValue(id));
        }
        std::map<std::int64_t, UnitMeta> newUnits;
        for (const Json& u : sellDataOf(units)) {
            newUnits[RecordJson::requireInt(u, "uom_id")] =
                UnitMeta{QString::fromStdString(RecordJson::looseText(u, "abbreviation")),
                         QString::fromStdString(RecordJson::looseText(u, "group"))};
        }
        optionGroups = std::move(newGroups);

        // Serials and recipes have a try each: a failed read keeps the former set and lets the
        // other parts go on.
        try {
            std::set<std::int64_t> serials;
            const Json extras = api.get("/product-extras");
            for (const auto& [key, extra] : sellDataOf(extras).items()) {
                // The flag has to be a JSON true; 1 or "true" does not mark the product.
                if (auto id = idOfKey(key);
                    id && extra.is_object() && extra.value("track_serial", Json(false)) == Json(true))
                    serials.insert(*id);
            }
            serialProducts = std::move(serials);
        } catch (...) {
        }
        try {
            std::set<std::int64_t> recipes;
            const Json recipeReply = api.get("/recipes");
            for (const auto& [key, ingredients] : sellDataOf(recipeReply).items()) {
                if (auto id = idOfKey(key))
                    recipes.insert(*id);
            }
            recipeProducts = std::move(recipes);
        } catch (...) {
        }
        productOptionGroups = std::move(newLinks);
        unitMeta = std::move(newUnits);
    } catch (...) {
        // Without extras the till sells on: no options, weighed units, serials or recipes.
    }
    // Reached after a failed load too, and passed once per state, so a later reload leaves the
    // tile mode as it has been set since.
    if (!bigButtonsSet) {
        bigButtonsSet = true;
        bigButtons = appState_.shop().hasModule(QStringLiteral("quick_tiles"));
    }
}

std::optional<std::int64_t> SellScreenState::customerId() const {
    return customer ? std::optional<std::int64_t>(customer->id) : std::nullopt;
}

std::optional<std::string> SellScreenState::orderType() const {
    if (!hasOpenTab())
        return std::nullopt;
    const Json type = openTab.value("order_type", Json());
    return type.is_string() ? std::optional<std::string>(type.get<std::string>()) : std::nullopt;
}

std::string SellScreenState::cartSignature() const {
    // The mw:: is needed: inside this class the bare name would find the member itself, which
    // takes no arguments.
    return mw::cartSignature(cart, saleDiscount, customerId(), orderType());
}

Json SellScreenState::currentPreview() const {
    // A preview belongs to the cart it was signed for. Once the cart's signature differs, null is
    // returned though the old preview stays stored, and it counts again if the cart comes back to
    // that signature.
    if (preview.is_null() || cart.empty() || previewSignature != cartSignature())
        return nullptr;
    return preview;
}

}  // namespace mw
