#pragma once
#include "core/db/Json.h"

#include <cstdint>
#include <string>

namespace mw {

class RequestContext;

// Takes items of a stored sale back as a return row of its own; answers the reply.
Json storeSaleReturn(RequestContext& ctx);
// Writes the return of the checked body lines; answers the return's id. Call inside a transaction.
std::int64_t applyReturn(RequestContext& ctx, const Json& sale, const Json& input, const Json& shift);
// Puts returned goods back into the variant's partly drawn batches, newest first.
void restockBatchesForReturn(RequestContext& ctx, const Json& branchId, const Json& variantId, double quantity,
                             const std::string& time);

}  // namespace mw
