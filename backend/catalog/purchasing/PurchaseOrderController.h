#pragma once
#include "core/values/Json.h"

#include <cstdint>
#include <string>

namespace mw {

class Db;
class RequestContext;

// Purchase orders to suppliers and the receiving of their goods into stock batches, stock
// levels and supplier bills.
class PurchaseOrderController {
  public:
    static Json index(RequestContext& ctx);
    static Json store(RequestContext& ctx);
    static Json show(RequestContext& ctx);
    static Json receive(RequestContext& ctx);

    // "PO-yyyyMMdd-NNNNN" from the clock, the first candidate not yet used by the shop
    // (deleted orders included). Call it inside the transaction that inserts the order.
    static std::string nextPoNumber(Db& db, std::int64_t tenantId);
    // The stored form of a received expiry date: a bare date gets " 00:00:00", a date-time is
    // read as UTC unless it names its zone and is stored as a UTC timestamp; null stays null and
    // a text that no reader takes is kept as it came.
    static Json normaliseExpiryDate(const Json& value);
};

}  // namespace mw
