#pragma once
// Stock batches of a branch: what sales and manual write-offs take out of them.
#include <cstdint>
#include <string>

namespace mw {

class Db;

// Takes `quantity` out of the live batches of the branch and variant that still hold stock,
// soonest expiry first: batches with an expiry date before those without, then by expiry date,
// receipt time and id. Each batch drawn gets `timestamp` as its updated_at. Stops once less
// than 0.0005 is left; answers what no batch covered (the stock level alone carries it).
// Call it inside the transaction that changes the stock level.
double drawFromBatches(Db& db, std::int64_t branchId, std::int64_t variantId, const std::string& timestamp,
                       double quantity);

}  // namespace mw
