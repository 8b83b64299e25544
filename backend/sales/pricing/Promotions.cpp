/*
 * Finds the promotions that run today and works out the best one for a line. The two steps are
 * separate so that one loaded list can serve several lines; bestPromotionDiscount itself reads no
 * database. Promotions do not add up: the largest single discount wins.
 */
#include "backend/sales/pricing/Promotions.h"

#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/LocalDays.h"
#include "core/values/Numbers.h"

#include <algorithm>
#include <cmath>

namespace mw {

Json activePromotions(RequestContext& ctx) {
    const std::string today = localToday();
    // Both end days count as running, and an empty or null date leaves that side open.
    return ctx.db.select(
        "SELECT * FROM promotions WHERE tenant_id = ? AND is_deleted = 0 AND is_active = 1 "
        "AND (starts_on IS NULL OR starts_on = '' OR starts_on <= ?) "
        "AND (ends_on IS NULL OR ends_on = '' OR ends_on >= ?) ORDER BY id",
        Json::array({ctx.tenantId(), today, today}));
}

double bestPromotionDiscount(const Json& promotions, const Json& categoryId, std::int64_t productId,
                             double unitPrice, double quantity) {
    double best = 0;
    for (const Json& p : promotions) {
        const std::string scope = p["scope"].is_string() ? p["scope"].get<std::string>() : std::string();
        // A scope other than "product" or "category" passes both tests and so applies to any line.
        if (scope == "product" && toInt(p["product_id"]) != productId)
            continue;
        if (scope == "category" && (categoryId.is_null() || toInt(p["category_id"]) != toInt(categoryId)))
            continue;
        const double gross = quantity * unitPrice;
        const std::string kind = p["kind"].is_string() ? p["kind"].get<std::string>() : std::string();
        const double value = toDouble(p["value"]);
        double discount = 0;
        if (kind == "percent") {
            discount = value * gross / 100;
        } else if (kind == "fixed") {
            // A fixed value is taken off each unit: 1.5 on a quantity of 4 gives 6.
            discount = value * quantity;
        } else if (kind == "buy_x_get_y") {
            const std::int64_t buy = toInt(p["buy_qty"]), get = toInt(p["get_qty"]);
            // Only full groups of buy plus get earn free units. Buy 2 get 1 with 7 units at 3
            // makes floor(7 / 3) = 2 groups, so 2 free units and a discount of 6.
            if (buy >= 1 && get >= 1)
                discount = static_cast<double>(get) * std::floor(quantity / static_cast<double>(buy + get)) *
                           unitPrice;
        }
        // No promotion takes off more than the line's gross, and an unknown kind stays at 0 and
        // can't win.
        discount = std::min(discount, gross);
        if (discount > best + 1e-9)
            best = discount;
    }
    return roundMoney(best);
}

}  // namespace mw
