/*
 * Walks a variant's batches in expiry order and lowers each by the smaller of what it holds and
 * what is still wanted, until the wanted amount is gone or the batches run out.
 */
#include "backend/catalog/products/StockBatches.h"

#include "core/db/Db.h"
#include "core/values/Numbers.h"

#include <algorithm>

namespace mw {

double drawFromBatches(Db& db, std::int64_t branchId, std::int64_t variantId, const std::string& timestamp,
                       double quantity) {
    double left = quantity;
    if (!(left > 0.0005))
        return std::max(left, 0.0);
    const Json batches = db.select(
        "SELECT id, quantity_remaining FROM stock_batches "
        "WHERE branch_id = ? AND product_variant_id = ? AND is_deleted = 0 AND quantity_remaining > 0 "
        "ORDER BY expiry_date IS NULL, expiry_date, received_at, id",
        Json::array({branchId, variantId}));
    for (const Json& batch : batches) {
        if (!(left > 0.0005))
            break;
        // Drawing 5 from batches of 3 and 4 takes 3, then 2, and leaves 2 in the second.
        const double take = std::min(toDouble(batch["quantity_remaining"]), left);
        db.execute(
            "UPDATE stock_batches SET quantity_remaining = quantity_remaining - ?, updated_at = ? WHERE id = "
            "?",
            Json::array({take, timestamp, batch["id"]}));
        left -= take;
    }
    // A remainder of 0.0005 or less counts as float noise and is answered as 0.
    return left > 0.0005 ? left : 0.0;
}

}  // namespace mw
