/*
 * Finds the shift the caller has open and records cash put into it as a movement.
 */
#include "backend/sales/tills/OpenShift.h"

#include "core/api/RequestContext.h"
#include "core/db/Db.h"

namespace mw {

// Should a user have several open shifts, the one with the highest id is used.
Json findOpenShift(RequestContext& ctx) {
    return ctx.db.selectOne(
        "SELECT * FROM shifts WHERE user_id = ? AND closed_at IS NULL ORDER BY id DESC LIMIT 1",
        Json::array({ctx.userId()}));
}

void addCashToOpenTill(RequestContext& ctx, double amount, const std::string& reason,
                       const std::string& stamp) {
    const Json shift = findOpenShift(ctx);
    // Without an open shift nothing is recorded, and the caller gets no sign of it.
    if (shift.is_null())
        return;
    ctx.db.insert("cash_movements", Json{{"shift_id", shift["id"]},
                                         {"type", "in"},
                                         {"amount", amount},
                                         {"reason", reason},
                                         {"user_id", ctx.userId()},
                                         {"created_at", stamp},
                                         {"updated_at", stamp}});
}

}  // namespace mw
