#pragma once
// The JSON form of stored sales and returns, and the look-ups the sale routes share.
#include "core/values/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mw {

class RequestContext;

struct SaleJsonOptions {
    bool withLines = false;
    bool withLineProducts = false;  // lines (also without withLines), each with its variant and product
    bool withPayments = true;
    bool withCustomer = false;
    bool withCashier = false;
    bool withReturns = false;
    // On each line of a sale (with the lines): "returned_quantity", what its returns took back.
    bool withReturnedQuantities = false;
};

// A sales row cast for output (service charge and rounding never shown) with what the options
// add. The lists of many sales are read together: a page of sales costs a few statements,
// not a few per sale.
Json saleJson(RequestContext& ctx, const Json& sale, const SaleJsonOptions& options = {});
Json saleJsonList(RequestContext& ctx, const Json& sales, const SaleJsonOptions& options);

// The sale reduced to the named columns (in the row's own order), with its lines and, when
// asked, its payments.
Json saleSubset(RequestContext& ctx, std::int64_t saleId, const std::vector<std::string>& columns,
                bool withPayments = false);

// The columns of the reply to a new sale.
const std::vector<std::string>& storedSaleColumns();

// The options stored on a sale line: the list its modifiers text holds, null where none were
// chosen. A text that is not a JSON list (damaged, or written by another program) reads as an
// empty list, so one bad row never fails a list of sales or a receipt.
Json storedModifierList(const Json& stored);

// The sales row of the id whatever its shop, else 404.
Json findSaleOrFail(RequestContext& ctx, const Json& id);
// 403 "This action is unauthorized." unless the row belongs to the caller's shop.
void ensureSaleTenant(RequestContext& ctx, const Json& sale);

}  // namespace mw
