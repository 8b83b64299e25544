#pragma once
// An open bill's lines as the server keeps them, and the cart lines the till holds: the one
// form the till writes into a bill, and how a bill's lines come back into the cart.
#include "app/records/CartLine.h"
#include "app/records/CatalogProduct.h"
#include "core/values/Json.h"

#include <vector>

namespace mw {

// product_variant_id, name, quantity, unit_price (options included), note (only when not
// blank), sent, modifiers (only when chosen), product_id. A line's discount and serial
// numbers are not part of a bill.
Json billLineOf(const CartLine& line);

// A bill line back as a cart line. The server does not keep product ids, so a line without
// one takes the product whose variant it is from the catalogue (0 when none has it); sent is
// true only for the boolean true.
CartLine cartLineOfBill(const Json& billLine, const std::vector<CatalogProduct>& catalog);

// The body of PUT /tabs/{id}: the loaded bill's table_id, label, order_type, covers and note
// with the cart's lines in cart order.
Json billSaveBody(const Json& openTab, const std::vector<CartLine>& cart);

}  // namespace mw
