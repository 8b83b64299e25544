/*
 * Takes goods of a stored sale back as a new sales row of type return that points to the sale.
 * storeSaleReturn checks the sale, the input, the open shift and the manager's approval, then runs
 * applyReturn and the audit entry in one transaction. applyReturn settles the refunds through
 * returnRows and keepWithinAmountDue before its first insert, then writes the lines, restocks, has
 * the customer's account take its part and fills in the totals last. What earlier returns took is
 * not kept on the sale: it is summed again from their rows each time.
 */
#include "backend/sales/sales/SaleReturns.h"

#include "backend/sales/checkout/ManagerApproval.h"
#include "backend/sales/effects/CustomerTenders.h"
#include "backend/sales/effects/SaleSerials.h"
#include "backend/sales/pricing/LinePricing.h"
#include "backend/sales/pricing/PlainNumbers.h"
#include "backend/sales/sales/InvoiceNumbers.h"
#include "backend/sales/sales/SaleJson.h"
#include "backend/sales/tills/OpenShift.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/values/Clock.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <algorithm>
#include <map>
#include <vector>

namespace mw {

namespace {

// Accepts 7, 7.0 and "7" alike. Anything unusable becomes 0, which returnRows then looks up like
// any other id and refuses if the sale has no such line.
std::int64_t lineIdOf(const Json& v) {
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    if (v.is_number())
        return static_cast<std::int64_t>(v.get<double>());
    std::int64_t id = 0;
    if (v.is_string() && parseIntText(v.get<std::string>(), id))
        return id;
    return 0;
}

// The text form that both variant maps in returnedBySoldLine use as their key.
std::string variantKey(const Json& v) {
    return asText(v);
}

// What a sold line refunds once `quantity` of it has come back, over all its returns together.
// Each return refunds the difference between these figures after and before it, so the shares
// of a line's discount and tax are rounded once for the whole and never pass the line's own.
struct LineRefund {
    // gross is before discount and tax, so total is normally gross - discount + tax.
    // keepWithinAmountDue preserves that by moving the same sum from total to discount.
    double gross = 0, discount = 0, tax = 0, total = 0;
};

// Take 3 sold at 10 with a discount of 1, no tax and a total of 29, at two money places. The
// totals for 1, 2 and 3 returned are 9.67, 19.33 and 29, so returning them one at a time refunds
// 9.67, 9.66 and 9.67, which is exactly 29. Rounding each return by itself would give 9.67 three
// times, or 29.01.
LineRefund refundOfReturned(const Json& line, double quantity) {
    const double sold = toDouble(line["quantity"]);
    const double lineDiscount = toDouble(line["discount_amount"]);
    const double lineTax = toDouble(line["tax_amount"]);
    const double lineTotal = toDouble(line["line_total"]);
    // The first return of a line starts from here, with zero figures. Written as a negation, the
    // test also catches NaN.
    if (!(quantity > 0))
        return {};
    // A fully returned line uses its stored figures, not shares, so no rounding is left over.
    // Quantities have three decimals, so 0.0005 is half their smallest step. gross is worked back
    // from the total to keep the sum consistent.
    if (sold > 0 && quantity >= sold - 0.0005)
        return {roundMoney(lineTotal + lineDiscount - lineTax), roundMoney(lineDiscount), roundMoney(lineTax),
                roundMoney(lineTotal)};
    // A sold quantity of zero gives no share instead of a division by zero.
    const double share = sold > 0 ? quantity / sold : 0;
    LineRefund r;
    r.gross = roundMoney(toDouble(line["unit_price"]) * quantity);
    r.discount = roundMoney(lineDiscount * share);
    r.tax = roundMoney(lineTax * share);
    // Without the cap a rounded part could exceed the whole line, and the return that completes
    // the line would then get a negative difference.
    r.total = std::min(roundMoney(lineTotal), roundMoney(r.gross - r.discount + r.tax));
    return r;
}

// One body line of the request. The pointer leads into the soldLines that applyReturn holds, which
// must outlive the rows and stay unchanged.
struct ReturnRow {
    const Json* line = nullptr;
    double quantity = 0;
    LineRefund refund;
};

}  // namespace

// Named returns are counted first, so the unnamed ones fill only the room that is left. With lines
// of 2 and 3 of one variant and an unnamed 4, the lines get 2 and 2. An unnamed 6 gives 2 and 3,
// and the last 1 goes on the second line, making 4; a result can therefore exceed the quantity
// sold.
std::map<std::int64_t, double> returnedBySoldLine(const Json& soldLines, const Json& returnLines) {
    std::map<std::int64_t, double> out;
    // Every sold line gets an entry, also when nothing of it came back, and the lookup below
    // recognises the sale's own lines by these keys.
    for (const Json& l : soldLines)
        out[toInt(l["id"])] = 0;
    std::map<std::string, double> unnamed;
    for (const Json& r : returnLines) {
        const Json from = r.value("sale_line_id", Json());
        // A return line naming a line that is not in soldLines is treated like one naming none and
        // counts by variant.
        const auto it = from.is_null() ? out.end() : out.find(toInt(from));
        if (it != out.end())
            it->second += toDouble(r["quantity"]);
        else
            unnamed[variantKey(r["product_variant_id"])] += toDouble(r["quantity"]);
    }
    if (!unnamed.empty()) {
        std::map<std::string, std::int64_t> lastOfVariant;
        for (const Json& l : soldLines) {
            const std::string key = variantKey(l["product_variant_id"]);
            const std::int64_t id = toInt(l["id"]);
            lastOfVariant[key] = id;
            // Creates a zero entry for a variant without unnamed returns, and take is then 0. The
            // reference stays valid because inserting into a std::map does not move its elements.
            double& left = unnamed[key];
            const double take = std::min(left, std::max(0.0, toDouble(l["quantity"]) - out[id]));
            if (take > 0) {
                out[id] += take;
                left -= take;
            }
        }
        // Whatever found no room goes on the variant's last line. A variant the sale never had has
        // no line to carry it and is passed over.
        for (const auto& [key, left] : unnamed) {
            const auto last = lastOfVariant.find(key);
            if (left > 0 && last != lastOfVariant.end())
                out[last->second] += left;
        }
    }
    // Sums of doubles drift in the last digits; three places is the precision the comparisons in
    // returnRows work with.
    for (auto& [id, q] : out)
        q = roundPlaces(3, q);
    return out;
}

// With 5 coming back, a newest batch at 8 of 10 takes 2 and an older one at 5 of 20 takes the
// other 3. No batch rises above what it received, so anything beyond the free room is not booked
// on a batch.
void restockBatchesForReturn(RequestContext& ctx, const Json& branchId, const Json& variantId,
                             double quantity, const std::string& time) {
    const Json batches = ctx.db.select(
        "SELECT id, quantity_received, quantity_remaining FROM stock_batches WHERE branch_id = ? AND "
        "product_variant_id = ? AND is_deleted = 0 AND quantity_remaining < quantity_received "
        "ORDER BY received_at DESC, id DESC",
        Json::array({branchId, variantId}));
    double left = quantity;
    for (const Json& b : batches) {
        // Less than half a thousandth left is rounding noise and does not touch another batch.
        if (!(left > 0.0005))
            break;
        const double room = toDouble(b["quantity_received"]) - toDouble(b["quantity_remaining"]);
        const double put = std::min(room, left);
        ctx.db.execute("UPDATE stock_batches SET quantity_remaining = ?, updated_at = ? WHERE id = ?",
                       Json::array({roundPlaces(3, toDouble(b["quantity_remaining"]) + put), time, b["id"]}));
        left -= put;
    }
}

namespace {

// The rows of a return, each with its refund: every body line is checked before anything is
// written. Each sold line gives back at most its own quantity over all the returns of the sale:
// it carries its own price and discount. The rows point into soldLines.
std::vector<ReturnRow> returnRows(RequestContext& ctx, const Json& saleId, const Json& soldLines,
                                  const Json& input) {
    // Holds pointers, not copies, so the rows built from them depend on soldLines as well.
    std::map<std::int64_t, const Json*> lines;
    for (const Json& l : soldLines)
        lines.emplace(toInt(l["id"]), &l);
    std::map<std::int64_t, double> returned = returnedBySoldLine(
        soldLines, ctx.db.select("SELECT l.sale_line_id, l.product_variant_id, l.quantity FROM sale_lines l "
                                 "JOIN sales s ON s.id = l.sale_id "
                                 "WHERE s.parent_sale_id = ? AND s.sale_type = 'return' ORDER BY l.id",
                                 Json::array({saleId})));

    std::vector<ReturnRow> rows;
    // Adds up the body lines that name the same sold line. With 3 left, two body lines of 2 pass
    // one by one but reach 4 together, so the second is refused.
    std::map<std::int64_t, double> requested;
    for (const Json& body : input["lines"]) {
        const auto it = lines.find(lineIdOf(body.value("sale_line_id", Json())));
        abortIf(it == lines.end(), 422, "That line does not belong to this sale.");
        const Json& line = *it->second;
        const double quantity = roundPlaces(3, toDouble(body["quantity"]));
        const double total = roundPlaces(3, requested[it->first] + quantity);
        requested[it->first] = total;
        const double before = returned[it->first];
        // The count of returned goods can exceed the line through unnamed returns; max turns that
        // into nothing left instead of a negative quantity.
        const double remaining = std::max(0.0, roundPlaces(3, toDouble(line["quantity"]) - before));
        abortIf(total > remaining + 0.0005, 422,
                "Cannot return " + formatPlainNumber(total) + ": only " + formatPlainNumber(remaining) +
                    " of this item can still be returned.");
        // The step starts where earlier returns and earlier body lines left this sold line. With 1
        // of 3 back already and two body lines of 1, the first refunds the step from 1 to 2 and
        // the second the step from 2 to 3.
        const LineRefund from = refundOfReturned(line, roundPlaces(3, before + total - quantity));
        const LineRefund to = refundOfReturned(line, roundPlaces(3, before + total));
        rows.push_back({&line,
                        quantity,
                        {roundMoney(to.gross - from.gross), roundMoney(to.discount - from.discount),
                         roundMoney(to.tax - from.tax), roundMoney(to.total - from.total)}});
    }
    return rows;
}

// The sale's returns together never give back more than was asked of the customer: a sale
// whose cash due was rounded down refunds the rounded amount. What is over comes off the last
// lines as discount.
void keepWithinAmountDue(const Json& sale, double refundedBefore, std::vector<ReturnRow>& rows) {
    // For a grand_total of 10.02 with a rounding of -0.02, 10 is due. A first return of everything
    // adds up to 10.02, so 0.02 is over and moves from the last line's total to its discount.
    const double due = roundMoney(toDouble(sale["grand_total"]) + toDouble(sale.value("rounding", Json(0))));
    // Starts as minus the sum that may still be refunded, so after the rows are added a positive
    // figure is the excess. If earlier returns already reached the amount due, it starts at 0 and
    // this return's totals are cut away entirely.
    double over = -roundMoney(std::max(0.0, roundMoney(due - refundedBefore)));
    for (const ReturnRow& r : rows)
        over = roundMoney(over + r.refund.total);
    // A line gives up at most its own total; the rest of the excess moves on to the line before
    // it.
    for (auto r = rows.rbegin(); r != rows.rend() && over > 0; ++r) {
        const double cut = std::min(over, std::max(0.0, r->refund.total));
        r->refund.total = roundMoney(r->refund.total - cut);
        r->refund.discount = roundMoney(r->refund.discount + cut);
        over = roundMoney(over - cut);
    }
}

}  // namespace

// Expects checked input and an open shift. The aborts in returnRows come before the first insert,
// so a refused line leaves no half-written return.
std::int64_t applyReturn(RequestContext& ctx, const Json& sale, const Json& input, const Json& shift) {
    const Json saleId = sale["id"];
    const Json soldLines =
        ctx.db.select("SELECT * FROM sale_lines WHERE sale_id = ? ORDER BY id", Json::array({saleId}));
    std::vector<ReturnRow> rows = returnRows(ctx, saleId, soldLines, input);
    // Read before the new row exists, so it covers the earlier returns only.
    const double refundedBefore = toDouble(ctx.db.scalar(
        "SELECT COALESCE(SUM(grand_total), 0) FROM sales WHERE parent_sale_id = ? AND sale_type = 'return'",
        Json::array({saleId})));
    keepWithinAmountDue(sale, refundedBefore, rows);

    const std::string stamp = dbTimestamp(now());
    // The row goes in with zero totals because its lines need its id; the update at the end fills
    // them in. Branch and customer come from the sale, while the cashier and shift are those
    // handling the return.
    const std::int64_t id = ctx.db.insert("sales", Json{{"tenant_id", ctx.tenantId()},
                                                        {"branch_id", sale["branch_id"]},
                                                        {"customer_id", sale["customer_id"]},
                                                        {"cashier_id", ctx.userId()},
                                                        {"shift_id", shift["id"]},
                                                        {"invoice_number", nextInvoiceNumber(ctx)},
                                                        {"order_type", sale["order_type"]},
                                                        {"status", "completed"},
                                                        {"subtotal", 0},
                                                        {"tax_total", 0},
                                                        {"discount_total", 0},
                                                        {"grand_total", 0},
                                                        {"sale_date", stamp},
                                                        {"created_at", stamp},
                                                        {"updated_at", stamp},
                                                        {"sale_type", "return"},
                                                        {"parent_sale_id", saleId},
                                                        {"return_reason", input["reason"]}});
    double grossSum = 0, taxSum = 0, totalSum = 0;
    for (const ReturnRow& r : rows) {
        const Json& line = *r.line;
        const double quantity = r.quantity;
        // sale_line_id is what returnedBySoldLine matches on at the next return; without it the
        // quantity would count by variant.
        ctx.db.insert("sale_lines", Json{{"sale_id", id},
                                         {"product_variant_id", line["product_variant_id"]},
                                         {"quantity", quantity},
                                         {"unit_price", line["unit_price"]},
                                         {"discount_amount", r.refund.discount},
                                         {"tax_amount", r.refund.tax},
                                         {"line_total", r.refund.total},
                                         {"sale_line_id", line["id"]}});
        grossSum = roundMoney(grossSum + r.refund.gross);
        taxSum = roundMoney(taxSum + r.refund.tax);
        totalSum = roundMoney(totalSum + r.refund.total);
        const Json productId = ctx.db.scalar("SELECT product_id FROM product_variants WHERE id = ?",
                                             Json::array({line["product_variant_id"]}));
        // A product with a recipe is refunded like the others, as its line and sums are already
        // done, but neither its stock level nor its batches rise here.
        if (!productId.is_null() && !recipeIngredients(ctx, toInt(productId)).empty())
            continue;
        // The goods go back to the branch that sold them, even if the return is taken at another.
        // The level and the batches are raised by the same quantity.
        ctx.db.execute(
            "UPDATE stock_levels SET quantity_on_hand = quantity_on_hand + ? "
            "WHERE branch_id = ? AND product_variant_id = ?",
            Json::array({quantity, sale["branch_id"], line["product_variant_id"]}));
        restockBatchesForReturn(ctx, sale["branch_id"], line["product_variant_id"], quantity, stamp);
    }

    // The customer's account takes back its share of the sale's store credit and points; the
    // rest of the refund is what the drawer pays out.
    const double saleTotal = toDouble(sale["grand_total"]);
    AccountRefund account;
    // The account gets the refunded share of the sale before and after this return: for a sale of
    // 100 with 25 refunded earlier and 50 now, 0.25 and 0.75. Both are capped at 1, and a sale
    // with a total of zero skips the division.
    if (saleTotal > 0)
        account =
            refundThroughAccount(ctx, sale, std::min(1.0, refundedBefore / saleTotal),
                                 std::min(1.0, roundMoney(refundedBefore + totalSum) / saleTotal), stamp);
    // A refund of 50 with 20 back as credit and points worth 5 leaves 25 for the drawer.
    const double cashRefund = std::max(0.0, roundMoney(totalSum - account.creditBack - account.pointsValue));
    markReturnedSerials(ctx, saleId);
    // The discount is derived from the other sums, so the stored row adds up even after
    // keepWithinAmountDue has cut a line. On a return row, points_earned holds the points taken
    // back and points_spent those given back.
    ctx.db.update("sales", id,
                  Json{{"subtotal", grossSum},
                       {"tax_total", taxSum},
                       {"discount_total", roundMoney(grossSum + taxSum - totalSum)},
                       {"grand_total", totalSum},
                       {"points_earned", account.pointsTakenBack},
                       {"points_spent", account.pointsGivenBack},
                       {"credit_back", account.creditBack},
                       {"cash_refund", cashRefund},
                       {"updated_at", stamp}});
    return id;
}

// The checks run before the transaction opens. The return and its audit entry are written inside
// it, so one is not stored without the other.
Json storeSaleReturn(RequestContext& ctx) {
    const Json sale = findSaleOrFail(ctx, ctx.routeInt("sale"));
    ensureSaleTenant(ctx, sale);
    // A return is itself a row in sales, and this keeps it from being returned in turn.
    abortIf(asText(sale["sale_type"]) != "sale", 422, "Only a sale can be returned.");
    // The smallest quantity, 0.001, matches the three places returnRows rounds to, so a valid
    // quantity does not round to zero.
    const Json input =
        ctx.validate(Rules{{"lines", "required|array|min:1"},
                           {"lines.*.sale_line_id", "required|integer"},
                           {"lines.*.quantity", "required|numeric|min:0.001|max:1000000000000"},
                           {"reason", "required|string|min:3|max:255|no_control"}});
    const Json shift = findOpenShift(ctx);
    abortIf(shift.is_null(), 409, "Open the till before processing a return.");
    const AuthUser approver =
        requireManagerApproval(ctx, "pos.return.unrestricted", "returns need a manager");
    const std::int64_t id = ctx.db.transaction([&] {
        const std::int64_t returnId = applyReturn(ctx, sale, input, shift);
        const Json row = ctx.db.find("sales", returnId);
        ctx.audit("sale.return",
                  Json{{"invoice", row["invoice_number"]},
                       {"original", sale["invoice_number"]},
                       {"refund", toDouble(row["grand_total"])},
                       {"reason", input["reason"]}},
                  &approver, returnId, "sale");
        return returnId;
    });
    std::vector<std::string> columns = storedSaleColumns();
    columns.push_back("parent_sale_id");
    columns.push_back("return_reason");
    Json data = saleSubset(ctx, id, columns, false);
    // How the refund is given, so that no screen works it out: out of the drawer, off the
    // customer's account, and the points that went with the goods.
    const Json row = ctx.db.selectOne(
        "SELECT cash_refund, credit_back, points_earned, points_spent FROM sales WHERE id = ?",
        Json::array({id}));
    // Money goes out through decimalText with the shop's places, points as whole numbers. The
    // figures come from the stored row, so the reply shows what was written.
    data["cash_refund"] = decimalText(row["cash_refund"], moneyPlaces());
    data["credit_back"] = decimalText(row["credit_back"], moneyPlaces());
    data["points_taken_back"] = toInt(row["points_earned"]);
    data["points_given_back"] = toInt(row["points_spent"]);
    return Json{{"data", std::move(data)}};
}

}  // namespace mw
