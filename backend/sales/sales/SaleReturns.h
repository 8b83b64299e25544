#pragma once
#include "core/values/Json.h"

#include <cstdint>
#include <map>
#include <string>

namespace mw {

class RequestContext;

// Takes items of a stored sale back as a return row of its own; answers the reply.
Json storeSaleReturn(RequestContext& ctx);
// Writes the return of the checked body lines; answers the return's id. Call inside a transaction.
std::int64_t applyReturn(RequestContext& ctx, const Json& sale, const Json& input, const Json& shift);
// How much of each sold line (rows with id, product_variant_id and quantity, in line order) the
// return lines (rows with sale_line_id, product_variant_id and quantity) have taken back, by the
// sold line's id. A return line stored before return lines named their sold line counts against
// its variant: it fills the sale's lines of that variant in their order, any excess on the last.
std::map<std::int64_t, double> returnedBySoldLine(const Json& soldLines, const Json& returnLines);
// Puts returned goods back into the variant's partly drawn batches, newest first.
void restockBatchesForReturn(RequestContext& ctx, const Json& branchId, const Json& variantId,
                             double quantity, const std::string& time);

}  // namespace mw
