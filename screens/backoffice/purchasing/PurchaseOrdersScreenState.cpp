/*
 * Turns replies and the texts typed in the purchasing dialogs into rows, display texts and the
 * JSON bodies to post. Typed texts stay text until a body is built, and then go through the same
 * few parsers, so a check and the body behind it agree on what counts. For the low stock list one
 * shared walk picks the rows to order. The cost check and the body builder both use it, and the
 * builder silently drops a row the check would name, so the check has to come first. The loaded
 * orders are the only state kept here.
 */
#include "screens/backoffice/purchasing/PurchaseOrdersScreenState.h"

#include "app/records/RecordJson.h"
#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"

#include <cmath>
#include <stdexcept>

namespace mw {

namespace {

// A missing, null or non-integer id reads as "no supplier", which lets the caller fall back to its
// default supplier. The row must be an object, as value() throws on anything else.
std::optional<std::int64_t> supplierOf(const Json& row) {
    const Json id = row.value("supplier_id", Json());
    return id.is_number_integer() ? std::optional<std::int64_t>(id.get<std::int64_t>()) : std::nullopt;
}

bool isSupplier(std::int64_t id, const std::vector<SupplierRow>& suppliers) {
    for (const SupplierRow& s : suppliers)
        if (s.id == id)
            return true;
    return false;
}

// Stricter than the cost of a hand-made order line: a text that does not read, or a negative
// amount, gives nothing instead of 0, so it cannot slip into a low stock order as a free item. A
// typed 0 is accepted.
std::optional<double> typedCost(const QString& text) {
    const std::optional<double> cost = parseMoney(text);
    if (!cost || !std::isfinite(*cost) || *cost < 0)
        return std::nullopt;
    return *cost;
}

// Calls ordered(row, variant, quantity, supplier, choice) for every row the choices order:
// ticked, offered, with a quantity above 0 and a supplier, in the route's order.
template <typename Ordered>
void forEachOrdered(const Json& reorderRows, const std::map<std::int64_t, ReorderChoice>& choices,
                    std::optional<std::int64_t> defaultSupplier, const std::vector<SupplierRow>& suppliers,
                    Ordered ordered) {
    if (!reorderRows.is_array())
        return;
    for (const Json& row : reorderRows) {
        // The object test has to come first because value() throws on a non-object. Without an
        // integer variant id the row cannot be matched, since the choices are keyed by it.
        if (!row.is_object() || !row.value("variant_id", Json()).is_number_integer())
            continue;
        const std::int64_t variant = row["variant_id"].get<std::int64_t>();
        const auto choice = choices.find(variant);
        // A row with no recorded choice is skipped, even though a new ReorderChoice starts out
        // ticked.
        if (choice == choices.end() || !choice->second.ticked ||
            !PurchaseOrdersScreenState::reorderRowOffered(row, suppliers))
            continue;
        const double quantity =
            PurchaseOrdersScreenState::typedQuantity(choice->second.quantity).value_or(0.0);
        // The row's own supplier wins and the default only fills a gap: with default 3, a row of
        // supplier 7 goes to 7 and a row without one goes to 3.
        const std::optional<std::int64_t> supplier = supplierOf(row) ? supplierOf(row) : defaultSupplier;
        // The quantity is already rounded here, so a typed 0.0004 has become 0 and orders nothing.
        // Without a default, a row that has no supplier is left out too.
        if (!(quantity > 0) || !supplier)
            continue;
        // The callback answers whether to go on; false ends the walk at once.
        if (!ordered(row, variant, quantity, *supplier, choice->second))
            return;
    }
}

}  // namespace

// The result refers into the reply, so the reply has to outlive it. contains() is asked before the
// const operator[], which must not be used with a missing key.
const Json& PurchaseOrdersScreenState::dataList(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
        throw std::invalid_argument("The list has an unexpected form.");
    return reply["data"];
}

bool PurchaseOrdersScreenState::take(const Json& reply) {
    // The assignment happens only after the whole list was read, so a reply that throws leaves the
    // earlier orders in place.
    orders = PurchaseOrderRow::listFromJson(dataList(reply));
    return !orders.empty();
}

// The sign is not judged here: receiveLines() and the low stock walk each test for a quantity
// above 0 themselves.
std::optional<double> PurchaseOrdersScreenState::typedQuantity(const QString& text) {
    const std::optional<double> typed = parseMoney(text);
    if (!typed || !std::isfinite(*typed))
        return std::nullopt;
    const double q = roundPlaces(3, *typed);
    // Negative zero equals 0, so a tiny negative number that rounds to -0 comes back as plain 0
    // and shows no minus sign.
    return q == 0 ? 0.0 : q;
}

QString PurchaseOrdersScreenState::unitCostText(const CatalogProduct& product) {
    if (product.variants.empty())
        return QStringLiteral("0");
    return moneyInputText(product.variants.front().costPrice);
}

std::optional<Json> PurchaseOrdersScreenState::orderLine(const CatalogProduct& product,
                                                         const QString& quantity, const QString& unitCost) {
    if (product.variants.empty())
        return std::nullopt;
    Json line = Json::object();
    // The first variant stands for the product, the same one whose cost unitCostText() puts in the
    // field, so the id and the starting cost belong together.
    line["product_variant_id"] = product.variants.front().id;
    line["quantity_ordered"] = typedQuantity(quantity).value_or(1.0);
    const std::optional<double> cost = parseMoney(unitCost);
    line["unit_cost"] = cost && std::isfinite(*cost) ? *cost : 0.0;
    return line;
}

namespace {

// The decimals `value` has, from `least` up to `most`: a cost of 0.125 keeps its third decimal
// in a shop of two, and a whole quantity shows none.
int placesOf(double value, int least, int most) {
    int places = least;
    // With least 2, 0.125 is about 0.005 off at two places and fits at three, so the answer is 3;
    // 1.5 stays at 2. The tolerance keeps binary rounding noise from adding places. When least is
    // already at or above most, least is returned.
    while (places < most && std::abs(roundPlaces(places, value) - value) > 1e-9)
        ++places;
    return places;
}

}  // namespace

QString shownQuantity(double quantity) {
    return formatDecimal(quantity);
}

QString PurchaseOrdersScreenState::orderLineTitle(const Json& line, const QString& label) {
    const double quantity = replyNumberAt(line, "quantity_ordered");
    return label + QStringLiteral(" x") + shownQuantity(quantity);
}

QString PurchaseOrdersScreenState::orderLineCost(const Json& line) {
    const double cost = replyNumberAt(line, "unit_cost");
    return QStringLiteral("@ ") + formatMoney(cost, placesOf(cost, MoneyFormat::current().decimals, 4));
}

QString PurchaseOrdersScreenState::expiryText(const QDate& day) {
    return day.toString(Qt::ISODate);  // "2026-03-05", the same in every locale
}

Json PurchaseOrdersScreenState::receiveLines(const PurchaseOrderRow& order,
                                             const std::map<std::int64_t, ReceiveLineInput>& inputs) {
    Json entries = Json::array();
    // The walk follows the order's lines and not the map, so an input with an unknown line id is
    // ignored.
    for (const PurchaseOrderLineRow& line : order.lines) {
        const auto input = inputs.find(line.id);
        if (input == inputs.end())
            continue;
        // A quantity that does not read counts as 0 and drops the line, even when a batch or date
        // was put in for it.
        const double quantity = typedQuantity(input->second.quantity).value_or(0.0);
        if (!(quantity > 0))
            continue;
        Json entry = Json::object();
        entry["line_id"] = line.id;
        entry["quantity"] = quantity;
        const QString batch = input->second.batch.trimmed();
        // A blank batch or unset date leaves its key out instead of sending an empty text.
        if (!batch.isEmpty())
            entry["batch_number"] = batch.toStdString();
        if (input->second.expiry && input->second.expiry->isValid())
            entry["expiry_date"] = expiryText(*input->second.expiry).toStdString();
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool PurchaseOrdersScreenState::reorderRowOffered(const Json& row,
                                                  const std::vector<SupplierRow>& suppliers) {
    const std::optional<std::int64_t> own = supplierOf(row);
    // A row without a supplier is still offered, because the default supplier can take it.
    return !own || isSupplier(*own, suppliers);
}

QString PurchaseOrdersScreenState::suggestedText(const Json& row) {
    // A fraction is cut, not rounded: 7.9 becomes 7. Cutting -0.4 gives -0, which the next line
    // turns into 0.
    const double suggested = std::trunc(replyNumberAt(row, "to_order", replyNumberAt(row, "suggested")));
    return QString::fromStdString(fixedText(suggested == 0 ? 0.0 : suggested, 0));
}

QString PurchaseOrdersScreenState::orderCostText(const Json& row) {
    return moneyInputText(replyNumberAt(row, "order_cost", replyNumberAt(row, "unit_cost")));
}

std::optional<QString> PurchaseOrdersScreenState::unreadableCost(
    const Json& reorderRows, const std::map<std::int64_t, ReorderChoice>& choices,
    std::optional<std::int64_t> defaultSupplier, const std::vector<SupplierRow>& suppliers) {
    std::optional<QString> product;
    forEachOrdered(reorderRows, choices, defaultSupplier, suppliers,
                   [&](const Json& row, std::int64_t, double, std::int64_t, const ReorderChoice& choice) {
                       if (typedCost(choice.unitCost))
                           return true;
                       product = QString::fromStdString(RecordJson::looseText(row, "product"));
                       return false;
                   });
    return product;
}

std::vector<Json> PurchaseOrdersScreenState::lowStockOrders(
    const Json& reorderRows, const std::map<std::int64_t, ReorderChoice>& choices,
    std::optional<std::int64_t> defaultSupplier, const std::vector<SupplierRow>& suppliers) {
    std::vector<Json> orders;
    forEachOrdered(
        reorderRows, choices, defaultSupplier, suppliers,
        [&](const Json&, std::int64_t variant, double quantity, std::int64_t supplier,
            const ReorderChoice& choice) {
            const std::optional<double> cost = typedCost(choice.unitCost);
            if (!cost)
                return true;
            // The group is looked up anew for each row because push_back may move the vector's
            // items, which would leave a kept pointer dangling. Rows of suppliers 7, 3, 7 give two
            // bodies: 7 with two lines, then 3 with one.
            Json* group = nullptr;
            for (Json& order : orders)
                if (order["supplier_id"].get<std::int64_t>() == supplier)
                    group = &order;
            if (!group) {
                orders.push_back(Json{{"supplier_id", supplier}, {"lines", Json::array()}});
                group = &orders.back();
            }
            (*group)["lines"].push_back(
                Json{{"product_variant_id", variant}, {"quantity_ordered", quantity}, {"unit_cost", *cost}});
            return true;
        });
    return orders;
}

}  // namespace mw
