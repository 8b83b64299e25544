/*
 * Makes invoice, receipt and quotation PDFs from data read through the dispatcher. A quotation
 * starts from a cart: it is priced by a preview call, its ids are turned into names from the
 * product, modifier and customer lists, and cartQuotation joins these into the map that is drawn.
 * Only the preview must succeed; the other reads go through readOrNull, so a refused one leaves a
 * gap or a default in the document. The three PDFs share the logo lookup.
 */
#include "tools/DocsInvoices.h"

#include "core/api/ApiError.h"
#include "output/invoice/InvoiceDocuments.h"
#include "output/receipt/DocumentValues.h"
#include "output/receipt/ReceiptBuilder.h"
#include "output/receipt/ReceiptPdf.h"

#include <QDateTime>

#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mw {

namespace {

using docvalues::fieldOf;

// The reply's "data", or the reply itself when it has none (GET "/auth/me").
Json dataOf(const Json& reply) {
    if (reply.is_object() && reply.contains("data"))
        return reply["data"];
    return reply;
}

// A read the document can do without: a refusal gives null.
Json readOrNull(ApiDispatcher& api, const std::string& path) {
    // Only ApiError is absorbed; any other exception still reaches the caller.
    try {
        return dataOf(api.call("GET", path));
    } catch (const ApiError&) {
        return nullptr;
    }
}

std::optional<std::int64_t> idOf(const Json& value) {
    // Unsigned integers pass too, but 12.0 and "12" give no id.
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return std::nullopt;
}

const char* const cartShape =
    "The cart must be {\"lines\": [{\"product_variant_id\": id, \"quantity\": number}, ...]}.";

}  // namespace

// Takes two reads, first the tenant id and then that shop's picture. A failure at either step, or
// in decoding, gives no logo and no error.
std::optional<QByteArray> signedInShopLogo(ApiDispatcher& api) {
    const auto tenant = idOf(fieldOf(readOrNull(api, "/auth/me"), "tenant_id"));
    if (!tenant)
        return std::nullopt;
    const Json picture = readOrNull(api, "/media/shop/" + std::to_string(*tenant));
    // readOrNull has already removed the reply's outer "data"; this is the field inside it. A
    // reply of {"data": {"data": "aGk="}} gives the two bytes "hi".
    const Json& data = fieldOf(picture, "data");
    if (!data.is_string())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(data.get<std::string>()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

QByteArray invoicePdfDocument(ApiDispatcher& api, const Json& receipt) {
    return invoiceDocument(receipt, signedInShopLogo(api));
}

QByteArray receiptPdfDocument(ApiDispatcher& api, const Json& receipt) {
    return buildReceiptPdf(buildReceipt(receipt, receiptLabels()), signedInShopLogo(api));
}

// Does no reads of its own, so the result depends only on the arguments. The cart must already
// hold a "lines" list; products and modifierGroups may be null, which leaves their name maps
// empty.
Json cartQuotation(const Json& cart, const Json& preview, const Json& products, const Json& modifierGroups,
                   const Json& shopName, const Json& cashier, const Json& customer, const QDateTime& now) {
    // Keyed by variant id, since cart lines name variants, but holding the product's name: a
    // product "Tea" with variants 4 and 5 gives two entries, both "Tea".
    std::map<std::int64_t, Json> productNames;
    if (products.is_array())
        for (const Json& product : products)
            for (const Json& variant : docvalues::listOf(product, "variants"))
                if (const auto id = idOf(fieldOf(variant, "id")))
                    productNames[*id] = fieldOf(product, "name");
    std::map<std::int64_t, Json> optionNames;
    if (modifierGroups.is_array())
        for (const Json& group : modifierGroups)
            for (const Json& option : docvalues::listOf(group, "options"))
                if (const auto id = idOf(fieldOf(option, "id")))
                    optionNames[*id] = fieldOf(option, "name");

    Json lines = Json::array();
    // Priced lines are matched to cart lines by position, not by id, so the preview must keep the
    // cart's order.
    const Json& priced = docvalues::listOf(preview, "lines");
    const Json& wanted = cart["lines"];
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const Json& line = wanted[i];
        // A cart line past the end of the preview's list gets a null price, which becomes a unit
        // price of 0 below.
        const Json& price = i < priced.size() ? priced[i] : Json();
        const auto variant = idOf(fieldOf(line, "product_variant_id"));
        const auto name = variant ? productNames.find(*variant) : productNames.end();
        std::vector<Json> modifiers;
        const Json& chosen = fieldOf(line, "modifier_ids");
        if (chosen.is_array())
            for (const Json& id : chosen) {
                const auto option = idOf(id);
                const auto found = option ? optionNames.find(*option) : optionNames.end();
                // An unknown option still adds an empty text, so the modifiers keep the number and
                // order of the chosen ids.
                modifiers.push_back(found != optionNames.end() ? found->second : Json(""));
            }
        lines.push_back(quotationLine(
            name != productNames.end() && name->second.is_string() ? name->second : Json("Item"),
            docvalues::optionalNumberOf(line, "quantity").value_or(0),
            docvalues::optionalNumberOf(price, "unit_price").value_or(0),
            docvalues::optionalNumberOf(line, "discount_amount").value_or(0), modifiers));
    }
    auto amount = [&](const char* key) { return docvalues::optionalNumberOf(preview, key).value_or(0); };
    // The till's figures for a priced cart: the preview's, with the sale's discount as asked for.
    const QuotationFigures figures{
        amount("subtotal"),   docvalues::optionalNumberOf(cart, "discount_total").value_or(0),
        amount("promotions"), amount("service_charge"),
        amount("tax"),        amount("total")};
    return quotationMap(
        shopName.is_string() ? QString::fromStdString(shopName.get<std::string>()) : QString(), cashier,
        customer, std::move(lines), figures, now);
}

QByteArray quotationPdfDocument(ApiDispatcher& api, std::istream& in) {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json cart = Json::parse(text, nullptr, false);
    if (!cart.is_object() || !cart.contains("lines") || !cart["lines"].is_array())
        throw std::runtime_error(cartShape);
    // A copy, so the added flag goes to the preview alone and the cart is kept as it was read.
    Json body = cart;
    body["cash"] = true;  // a quotation is priced as the till prices a cash sale
    // Called directly, not through readOrNull: an ApiError here ends the quotation, as there would
    // be no prices to show.
    const Json preview = dataOf(api.call("POST", "/sales/preview", body));

    // Stays null when the cart names no customer, the list is refused or no id matches.
    Json customer;
    if (const auto customerId = idOf(fieldOf(cart, "customer_id"))) {
        const Json found = readOrNull(api, "/pos/customers");
        if (found.is_array())
            for (const Json& c : found)
                if (idOf(fieldOf(c, "id")) == customerId)
                    customer = fieldOf(c, "name");
    }
    // Taken once, so the quotation's map and the drawn document carry the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const Json quotation =
        cartQuotation(cart, preview, readOrNull(api, "/products"), readOrNull(api, "/modifier-groups"),
                      fieldOf(readOrNull(api, "/pos/config"), "shop_name"),
                      fieldOf(readOrNull(api, "/auth/me"), "name"), customer, now);
    return quotationDocument(quotation, signedInShopLogo(api), now);
}

}  // namespace mw
