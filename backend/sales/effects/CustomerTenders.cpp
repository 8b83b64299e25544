/*
 * Moves a customer's store-credit debt and loyalty points, forward for a sale and back for a
 * return. For a sale, bookStoreCredit checks and raises the debt, workOutLoyalty only checks and
 * calculates, and applyLoyalty writes that result; the payments and the due amount in
 * CheckoutState must be settled before they run. Refusals are 422 aborts that rely on the
 * surrounding transaction to undo earlier writes. For a return, refundThroughAccount works from
 * cumulative shares and books the difference between them, so that partial returns do not drift
 * through rounding.
 */
#include "backend/sales/effects/CustomerTenders.h"

#include "backend/sales/pricing/SaleSettings.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

// Sums the tenders of one method. The flag is kept apart from the sum because a tender of 0 still
// counts as offered: a store-credit entry of 0 without a customer is refused as well.
double paidBy(const CheckoutState& state, const std::string& method, bool& any) {
    double sum = 0;
    any = false;
    for (const PaymentEntry& p : state.payments) {
        if (p.method != method)
            continue;
        any = true;
        sum += p.amount;
    }
    return roundMoney(sum);
}

// The whole points that a share of a sale carries, rounded down (the guard keeps a share that is
// exact in money, such as 33.33 of 99.99, from losing a point to the division).
std::int64_t pointsOfShare(std::int64_t whole, double share) {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(whole) * share + 1e-9));
}

// Rounds both cumulative amounts before subtracting, so successive returns add up exactly. At two
// decimals, 10.00 returned in thirds moves 3.33, then 3.34 (6.67 less 3.33), then 3.33.
double moneyBetween(double whole, double before, double after) {
    return roundMoney(roundMoney(whole * after) - roundMoney(whole * before));
}

}  // namespace

bool isLoyaltyEnabled(RequestContext& ctx) {
    return readAppSetting(ctx, "loyalty.enabled").value_or("") == "1";
}

void bookStoreCredit(RequestContext& ctx, const CheckoutState& state) {
    bool any = false;
    const double credit = paidBy(state, "store_credit", any);
    if (!any)
        return;
    abortIf(state.customerId.is_null(), 422, "Store credit needs a customer attached to the sale.");
    if (!(credit > 0))
        return;
    const Json customer = ctx.db.selectOne(
        "SELECT id, credit_limit, credit_balance FROM customers WHERE id = ? AND tenant_id = ?",
        Json::array({state.customerId, ctx.tenantId()}));
    abortIf(customer.is_null(), 422, "Unknown customer.");
    const double limit = toDouble(customer["credit_limit"]);
    const double balance = toDouble(customer["credit_balance"]);
    // The balance is what the customer owes: a limit of 100 with 80 owed leaves 20. A balance
    // already above the limit makes this negative, which the message shows as 0.
    const double available = roundMoney(limit - balance);
    abortIf(credit > available + 0.004, 422,
            "This is above the customer's credit limit (" + groupedNumberText(available < 0 ? 0 : available) +
                " left of " + groupedNumberText(limit) + ").");
    // The new balance is computed from the row read above, so the read and this write must share a
    // transaction or a booking in between would be lost.
    ctx.db.execute("UPDATE customers SET credit_balance = ?, updated_at = ? WHERE id = ?",
                   Json::array({roundMoney(balance + credit), dbTimestamp(now()), customer["id"]}));
}

LoyaltyPoints workOutLoyalty(RequestContext& ctx, const CheckoutState& state) {
    bool paysWithPoints = false;
    const double pointsAmount = paidBy(state, "loyalty_points", paysWithPoints);
    const bool enabled = isLoyaltyEnabled(ctx);
    // Points are a tender only while the shop gives them a value: without it they would pay for
    // goods with nothing.
    static const std::string unbacked =
        "Paying with points needs loyalty switched on and a point value above zero.";
    // A sale that offers no points goes on without moving any. One that does is refused, and the
    // customer is named as the reason only when loyalty itself is switched on.
    if (!enabled || state.customerId.is_null()) {
        abortIf(paysWithPoints && enabled, 422, "Paying with points needs a customer attached to the sale.");
        abortIf(paysWithPoints, 422, unbacked);
        return {};
    }

    LoyaltyPoints out;
    const auto held = [&] {
        return toInt(ctx.db.scalar("SELECT loyalty_points FROM customers WHERE id = ? AND tenant_id = ?",
                                   Json::array({state.customerId, ctx.tenantId()})));
    };
    std::int64_t balance = 0;
    const double pointValue = appSettingNumber(ctx, "loyalty.point_value", 0.01);
    if (paysWithPoints) {
        abortIf(!(pointValue > 0), 422, unbacked);
        // Part of a point costs a whole one: 1.25 at 0.02 a point is 62.5, so 63 points. The small
        // subtraction keeps a quotient a hair above a whole number from costing an extra point.
        const double needed = std::ceil(pointsAmount / pointValue - 0.000000001);
        balance = held();
        // Compared as a double before the cast below, so a count too large for an integer is
        // refused rather than converted; the negated form refuses NaN too.
        abortIf(!(needed <= static_cast<double>(balance)), 422,
                "The customer has only " + std::to_string(balance) + " points.");
        out.redeemed = needed > 0 ? static_cast<std::int64_t>(needed) : 0;
    }
    const double earnPer = appSettingNumber(ctx, "loyalty.earn_per", 10);
    // Points are earned on the due amount less the part paid with points, while store credit still
    // earns. With 50 due, 10 of it in points and one point per 10, the sale earns 4.
    const double spent = roundMoney(state.figures.due - pointsAmount);
    if (earnPer > 0 && spent > 0) {
        const double earned = std::floor(spent / earnPer);
        requireWithinBound(earned, "payments", "points earned");
        out.earned = static_cast<std::int64_t>(earned);
        if (!paysWithPoints)
            balance = held();
        // A small points-per-amount setting must not grow one customer's balance without end.
        requireWithinBound(static_cast<double>(balance - out.redeemed) + earned, "customer_id",
                           "points balance");
    }
    return out;
}

void applyLoyalty(RequestContext& ctx, const CheckoutState& state, const LoyaltyPoints& points,
                  const std::string& timestamp) {
    if (points.redeemed == 0 && points.earned == 0)
        return;
    // Changes the stored value in place. The balance check in workOutLoyalty holds only while both
    // run in the same transaction.
    ctx.db.execute(
        "UPDATE customers SET loyalty_points = loyalty_points - ? + ?, updated_at = ? WHERE id = ? AND "
        "tenant_id = ?",
        Json::array({points.redeemed, points.earned, timestamp, state.customerId, ctx.tenantId()}));
}

AccountRefund refundThroughAccount(RequestContext& ctx, const Json& sale, double before, double after,
                                   const std::string& timestamp) {
    AccountRefund out;
    if (sale["customer_id"].is_null() || !(after > before))
        return out;
    // The shop is taken from the sale, not from the caller.
    const Json customer = ctx.db.selectOne(
        "SELECT id, credit_balance, loyalty_points FROM customers WHERE id = ? AND tenant_id = ?",
        Json::array({sale["customer_id"], sale["tenant_id"]}));
    if (customer.is_null())
        return out;
    double onCredit = 0, inPoints = 0;
    // Grouping gives at most one row per method, and the filter admits two, so the else branch
    // below can only be loyalty points.
    for (const Json& row :
         ctx.db.select("SELECT method, TOTAL(amount) AS total FROM payments WHERE sale_id = ? "
                       "AND method IN ('store_credit', 'loyalty_points') GROUP BY method",
                       Json::array({sale["id"]}))) {
        const double total = roundMoney(toDouble(row["total"]));
        if (row["method"] == "store_credit")
            onCredit = total;
        else
            inPoints = total;
    }

    Json changes = Json::object();
    if (onCredit > 0) {
        const double balance = roundMoney(toDouble(customer["credit_balance"]));
        // With 100 of store credit on the sale, 30 still owed and everything returned, the debt
        // stops at 0 and creditBack is 30, not 100.
        const double left = std::max(0.0, roundMoney(balance - moneyBetween(onCredit, before, after)));
        // Only what really came off the debt is not paid out again: a debt already paid down in
        // cash is refunded in cash.
        out.creditBack = std::max(0.0, roundMoney(balance - left));
        changes["credit_balance"] = left;
    }

    const std::int64_t earned = toInt(sale.value("points_earned", Json(0)));
    const std::int64_t spent = toInt(sale.value("points_spent", Json(0)));
    const std::int64_t spentBefore = pointsOfShare(spent, before), spentAfter = pointsOfShare(spent, after);
    // Both ends are rounded down before subtracting: 7 earned points returned in two halves take
    // back 3, then 4, and so 7 together.
    const std::int64_t take = pointsOfShare(earned, after) - pointsOfShare(earned, before);
    // Above 0 only if the sale spent points, which keeps the divisions by spent below from
    // dividing by zero.
    out.pointsGivenBack = std::max<std::int64_t>(0, spentAfter - spentBefore);
    if (take > 0 || out.pointsGivenBack > 0) {
        const std::int64_t held = toInt(customer["loyalty_points"]);
        const std::int64_t left =
            std::max<std::int64_t>(0, held + out.pointsGivenBack - std::max<std::int64_t>(0, take));
        // Counts what really left the balance: with 3 points held, none given back and 5 to take,
        // the balance stops at 0 and this is 3.
        out.pointsTakenBack = std::max<std::int64_t>(0, held + out.pointsGivenBack - left);
        changes["loyalty_points"] = left;
        // The points given back stand for their part of the sale's points payment, which the
        // drawer therefore does not pay out.
        if (out.pointsGivenBack > 0 && inPoints > 0)
            out.pointsValue =
                moneyBetween(inPoints, static_cast<double>(spentBefore) / static_cast<double>(spent),
                             static_cast<double>(spentAfter) / static_cast<double>(spent));
    }
    if (!changes.empty()) {
        changes["updated_at"] = timestamp;
        ctx.db.update("customers", customer["id"], changes);
    }
    return out;
}

}  // namespace mw
