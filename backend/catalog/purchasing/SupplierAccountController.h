#pragma once
#include "core/values/Json.h"

#include <cstdint>

namespace mw {

class Db;
class RequestContext;

// What the shop owes each supplier: the ledger of bills, opening balance, payments and credit
// notes, the account's extra details, and the payables report aged by the clock's day.
class SupplierAccountController {
  public:
    static Json index(RequestContext& ctx);
    static Json show(RequestContext& ctx);
    static Json updateMeta(RequestContext& ctx);
    static Json storePayment(RequestContext& ctx);
    static Json storeCredit(RequestContext& ctx);
    static Json payables(RequestContext& ctx);

    // The sum of the supplier's ledger rows in the shop, unrounded.
    static double balanceOwed(Db& db, std::int64_t tenantId, const Json& supplierId);
};

}  // namespace mw
