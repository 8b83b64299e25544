#pragma once
// The state of the till's sell screen, which every dialog of the till reads and changes: the
// catalogue and its extras, the cart and what goes with the sale (discount, customer, split
// payments, open bill, price preview), and the grid's filter and tile mode.
//
// The catalogue loads through the screen's list page (setCatalogPage), from the event loop so
// the progress shows first, and again on Retry: its requests on the window's thread, reading
// the products in on a worker. Every change that the screen shows ends in the announcement of
// what changed (updateCart(), updateCustomer(), updateGrid(), or update() for all three), and
// each of the screen's views listens to its own.
#include "app/records/CartLine.h"
#include "app/records/CatalogProduct.h"
#include "core/values/Json.h"
#include "screens/checkout/customers/Customer.h"
#include "screens/checkout/scan/BarcodeIndex.h"
#include "screens/checkout/sell/ProductGridModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QTimer;

namespace mw {

class AppState;
class ListPage;

// A unit's short name and its group ("weight", "volume", ...), from "/uom-meta".
struct UnitMeta {
    QString abbreviation;
    QString group;
};

class SellScreenState : public QObject {
    Q_OBJECT

  public:
    enum class CatalogStatus { Loading, Failed, Loaded };

    explicit SellScreenState(AppState& appState, QObject* parent = nullptr);
    ~SellScreenState() override;

    AppState& appState() const { return appState_; }

    // The catalogue load: its progress, its error's text and, once loaded, the products in
    // the order of "/products".
    CatalogStatus catalogStatus = CatalogStatus::Loading;
    QString catalogError;
    std::vector<CatalogProduct> catalog;
    // The scan's index of catalog, built with it.
    BarcodeIndex barcodes;

    std::vector<CartLine> cart;
    double saleDiscount = 0;
    std::optional<Customer> customer;
    std::vector<Json> splitPayments;  // each {method, amount, optional reference}
    QString currencySymbol = QStringLiteral("$");
    QString searchText;                       // the search and scan field's text
    std::optional<QString> selectedCategory;  // none: "All"
    std::map<std::int64_t, std::vector<std::int64_t>> productOptionGroups;
    std::map<std::int64_t, Json> optionGroups;
    std::map<std::int64_t, UnitMeta> unitMeta;
    bool bigButtons = false;
    bool bigButtonsSet = false;
    Json openTab = nullptr;  // the open bill in the cart, or null
    QTimer* tabSaveTimer = nullptr;
    bool sendingToKitchen = false;  // a send, or a print of its tickets, is under way
    // The kitchen tickets of sent rounds that did not print, by the bill's id, oldest first:
    // kept until they print or the bill closes, so the kitchen still gets the order.
    std::map<std::string, std::vector<Json>> unprintedKitchenTickets;
    bool completingSale = false;  // Pay has been pressed and the sale is not through yet
    Json preview = nullptr;       // the last accepted price preview, or null
    std::string previewSignature;
    QTimer* previewTimer = nullptr;
    std::set<std::int64_t> recipeProducts;
    std::set<std::int64_t> serialProducts;

    // The page that loads the catalogue and shows its progress and failure; the load starts
    // (from the event loop) as it is set.
    void setCatalogPage(ListPage* page);
    // Replaces the catalogue load: Loading now (and changed()), the requests from the event
    // loop. A load under way when it is called is superseded.
    void reloadCatalog();
    // Option groups, units, serial and recipe products and the first tile mode; never fails.
    void loadCatalogExtras();
    // After a sale or a return: reads the stock of the products owning these variants (and of
    // the ingredients of their recipes) in one request and writes it into the loaded catalogue,
    // then stockChanged(). A failed read reloads the whole catalogue, so no figure stays stale.
    // Never throws.
    void refreshStock(const std::vector<std::int64_t>& variantIds);

    // The categories of the catalogue's products, sorted by character codes (worked out once
    // per loaded catalogue).
    const QStringList& categories() const { return categories_; }
    // The grid's search texts of the catalogue just loaded, made with it; handed over once
    // (empty afterwards, and the grid then makes its own).
    std::vector<ProductGridModel::Keys> takeGridKeys();
    bool hasOpenTab() const { return openTab.is_object(); }
    // The open bill's key in unprintedKitchenTickets (its id as JSON text).
    std::string openTabKey() const { return openTab.value("id", Json()).dump(); }
    // The customer and the open bill's order type, as the price check and the sale send them.
    std::optional<std::int64_t> customerId() const;
    std::optional<std::string> orderType() const;
    // The cart as the price check signs it, and the last preview while it still belongs to the
    // cart as it is now (null otherwise).
    std::string cartSignature() const;
    Json currentPreview() const;

    // Empties the sale in one state update: the cart, the discount, the customer, the split
    // payments, the open bill (detached, not closed) and the price preview.
    void clearSale();

    // The sale in the cart changed: its lines, discount, split payments, open bill, price
    // check or kitchen rounds.
    void updateCart() { emit cartChanged(); }
    // The sale's customer changed.
    void updateCustomer() { emit customerChanged(); }
    // The grid's category or tile mode changed.
    void updateGrid() { emit gridChanged(); }
    // Any of the three: the screen shows the whole state as it now is.
    void update();
    // Stops both timers without running them. Called by the destructor too.
    void dispose();

  signals:
    void cartChanged();
    void customerChanged();
    void gridChanged();
    // The catalogue (or its status) changed: the grid re-reads it.
    void catalogChanged();
    // Stock figures of the loaded catalogue changed in place (the products and their order
    // did not).
    void stockChanged();

  private:
    // The load's small requests, on the window's thread once the products are read: till
    // configuration and the till, then the extras.
    void loadTillParts();

    AppState& appState_;
    QPointer<ListPage> catalogPage_;
    QStringList categories_;
    std::vector<ProductGridModel::Keys> gridKeys_;
};

// Whether the product stays in the grid for the chosen category and the search text: the
// category's name must match; the trimmed, lower-cased text must be empty or found in the
// lower-cased name, or in the first variant's barcode or SKU.
bool matchesCatalogFilter(const CatalogProduct& product, const std::optional<QString>& category,
                          const QString& searchText);

}  // namespace mw
