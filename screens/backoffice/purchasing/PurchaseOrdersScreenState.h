#pragma once
// What the purchasing page holds and works out: the orders it loaded, and the bodies its three
// flows post (a new order, a receipt, the orders made from the low stock list), built from what
// the user typed in their dialogs.
#include "app/records/CatalogProduct.h"
#include "core/values/Json.h"
#include "screens/backoffice/purchasing/PurchaseOrderRow.h"
#include "screens/backoffice/purchasing/SupplierRow.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace mw {

// What the user put in for one line of a receipt.
struct ReceiveLineInput {
    QString quantity;
    QString batch;
    std::optional<QDate> expiry;
};

// What the user chose for one row of the low stock list.
struct ReorderChoice {
    bool ticked = true;
    QString quantity;
    QString unitCost;
};

struct PurchaseOrdersScreenState {
    std::vector<PurchaseOrderRow> orders;

    // The "data" list of a reply; throws when the reply has none.
    static const Json& dataList(const Json& reply);
    // Takes the reply of GET "/purchase-orders" in; answers whether there is any order.
    // Throws when the reply does not read.
    bool take(const Json& reply);

    // A typed quantity, rounded to 3 decimals; nothing when the text is not a number.
    static std::optional<double> typedQuantity(const QString& text);
    // The "Unit cost" text a product starts with: its first variant's cost, "0" without one.
    static QString unitCostText(const CatalogProduct& product);
    // The line the add button makes of the product and the two texts (a quantity that does not
    // read is 1, a cost that does not read is 0); nothing for a product without a variant.
    static std::optional<Json> orderLine(const CatalogProduct& product, const QString& quantity,
                                         const QString& unitCost);
    // The text a new order's line shows: "Bread Loaf x2.0" over "@ 1.5".
    static QString orderLineTitle(const Json& line, const QString& label);
    static QString orderLineCost(const Json& line);

    // The lines of a receipt: one entry per line with a quantity above 0, in the order's order.
    // Empty when nothing is to be received.
    static Json receiveLines(const PurchaseOrderRow& order,
                             const std::map<std::int64_t, ReceiveLineInput>& inputs);
    static QString expiryText(const QDate& day);

    // Whether a reorder row can be ordered: a row whose last supplier is no longer one of the
    // shop's suppliers is not, as its order would go to a supplier the lists no longer show.
    static bool reorderRowOffered(const Json& row, const std::vector<SupplierRow>& suppliers);
    // The quantity text a reorder row starts with: what is still to order once the open orders
    // are counted ("to_order"; its plain suggestion where the row has none), a whole number.
    static QString suggestedText(const Json& row);
    // The unit cost text a reorder row starts with: the cost a new order of it takes.
    static QString orderCostText(const Json& row);
    // The product of the first row that would be ordered with a typed cost that does not read
    // as an amount of 0 or more; nothing when every such cost reads.
    static std::optional<QString> unreadableCost(const Json& reorderRows,
                                                 const std::map<std::int64_t, ReorderChoice>& choices,
                                                 std::optional<std::int64_t> defaultSupplier,
                                                 const std::vector<SupplierRow>& suppliers);
    // One POST "/purchase-orders" body per supplier, in the order each supplier is first met.
    // A row whose cost does not read is left out (the dialog refuses to close with one).
    static std::vector<Json> lowStockOrders(const Json& reorderRows,
                                            const std::map<std::int64_t, ReorderChoice>& choices,
                                            std::optional<std::int64_t> defaultSupplier,
                                            const std::vector<SupplierRow>& suppliers);
};

// A quantity as the shop writes numbers: its decimal mark and grouping, up to 3 decimals and
// none on a whole one (1.5 -> "1,5" in a comma shop, 1234 -> "1,234").
QString shownQuantity(double quantity);

}  // namespace mw
