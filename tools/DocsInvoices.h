#pragma once
// mirrowen-docs' PDF documents of sales: the A4 invoice and the receipt roll of a stored sale,
// and the quotation of a cart priced by the backend; each made by the program's own document
// function, with the shop's logo as the program finds it.
#include "core/api/ApiDispatcher.h"
#include "core/values/Json.h"

#include <QByteArray>
#include <QDateTime>

#include <istream>
#include <optional>

namespace mw {

// The signed-in user's shop picture as stored, or none.
std::optional<QByteArray> signedInShopLogo(ApiDispatcher& api);

// receipt: the receipt data of the sale (GET "/sales/{sale}/receipt").
QByteArray invoicePdfDocument(ApiDispatcher& api, const Json& receipt);
QByteArray receiptPdfDocument(ApiDispatcher& api, const Json& receipt);
// in: the cart as the sale routes take it ({"lines": [{"product_variant_id": 3, "quantity": 2,
// "modifier_ids": [...]}, ...], "discount_total", "customer_id", "order_type"}), priced
// through POST "/sales/preview". Throws std::runtime_error for a cart that is no JSON map
// with lines, ApiError when the backend refuses it.
QByteArray quotationPdfDocument(ApiDispatcher& api, std::istream& in);

// The quotation map of a cart as the till makes it, from the cart, the preview's data and what
// the shop knows of its products, options, customer and user. now: the present moment.
Json cartQuotation(const Json& cart, const Json& preview, const Json& products, const Json& modifierGroups,
                   const Json& shopName, const Json& cashier, const Json& customer, const QDateTime& now);

}  // namespace mw
