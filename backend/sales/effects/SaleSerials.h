#pragma once
// Serial numbers of products that track them: checked before the sale is written, recorded
// with their warranty end once its line is stored.
#include "backend/sales/CheckoutState.h"
#include "core/values/Json.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mw {

class RequestContext;

struct SerialSettings {
    bool tracksSerials = false;
    int warrantyMonths = 0;
};

// The product's serial settings; a product without its extra row tracks none.
SerialSettings productSerialSettings(RequestContext& ctx, std::int64_t productId);

// The line `n`'s serials as trimmed texts without empty ones, or a refusal: a fractional
// quantity, a count other than the quantity, a serial given twice in the line or in one of the
// sale's earlier lines (`earlier`), or one the shop has already sold.
std::vector<std::string> validateSerials(RequestContext& ctx, int n, const Json& serials, double quantity,
                                         const std::set<std::string>& earlier = {});

// Checks line `n`'s serials when its product tracks them and keeps them with the warranty on the
// priced line; `seen` collects the serials of the sale's lines so far.
void checkLineSerials(RequestContext& ctx, PricedLine& line, const Json& requestLine, int n,
                      std::set<std::string>& seen);

// The warranty end of a sale made at the stored timestamp: null under one month, else the local
// day of the sale with the months added to its month (a day past the month's end runs on into
// the next month), as "yyyy-MM-dd 00:00:00".
Json warrantyUntil(const std::string& saleTimestamp, int months);

// Writes each serial as sold, replacing any earlier row of the shop for it (one returned, say).
void recordSoldSerials(RequestContext& ctx, const Json& customerId, const std::string& timestamp,
                       std::int64_t productId, std::int64_t saleId, const std::vector<std::string>& serials,
                       std::int64_t variantId, int warrantyMonths);

// After a return of the sale: its serials of each product variant whose every sold unit has now
// come back, over all the sale's returns, read as returned. Where only some units of a variant
// are back, which of them came back is not known, and its serials stay as they are.
void markReturnedSerials(RequestContext& ctx, const Json& saleId);

}  // namespace mw
