#include "backend/sales/sales/SaleReturns.h"

#include "backend/sales/checkout/ManagerApproval.h"
#include "backend/sales/pricing/LinePricing.h"
#include "backend/sales/pricing/PlainNumbers.h"
#include "backend/sales/sales/InvoiceNumbers.h"
#include "backend/sales/sales/SaleJson.h"
#include "backend/sales/tills/OpenShift.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Clock.h"
#include "core/db/Db.h"
#include "core/db/Numbers.h"
#include "core/db/Times.h"

#include <algorithm>
#include <map>
#include <vector>

namespace mw {

namespace {

std::int64_t lineIdOf(const Json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number()) return static_cast<std::int64_t>(v.get<double>());
    std::int64_t id = 0;
    if (v.is_string() && parseIntText(v.get<std::string>(), id)) return id;
    return 0;
}

std::string variantKey(const Json& v) { return asText(v); }

}  // namespace

void restockBatchesForReturn(RequestContext& ctx, const Json& branchId, const Json& variantId, double quantity,
                             const std::string& time) {
    const Json batches = ctx.db.select(
        "SELECT id, quantity_received, quantity_remaining FROM stock_batches WHERE branch_id = ? AND "
        "product_variant_id = ? AND is_deleted = 0 AND quantity_remaining < quantity_received "
        "ORDER BY received_at DESC, id DESC",
        Json::array({branchId, variantId}));
    double left = quantity;
    for (const Json& b : batches) {
        if (!(left > 0.0005)) break;
        const double room = toDouble(b["quantity_received"]) - toDouble(b["quantity_remaining"]);
        const double put = std::min(room, left);
        ctx.db.execute("UPDATE stock_batches SET quantity_remaining = ?, updated_at = ? WHERE id = ?",
                       Json::array({roundPlaces(3, toDouble(b["quantity_remaining"]) + put), time, b["id"]}));
        left -= put;
    }
}

std::int64_t applyReturn(RequestContext& ctx, const Json& sale, const Json& input, const Json& shift) {
    const Json saleId = sale["id"];
    std::map<std::int64_t, Json> lines;
    std::map<std::string, double> sold, returned, requested;
    for (Json& l : ctx.db.select("SELECT * FROM sale_lines WHERE sale_id = ? ORDER BY id", Json::array({saleId}))) {
        sold[variantKey(l["product_variant_id"])] += toDouble(l["quantity"]);
        lines.emplace(toInt(l["id"]), std::move(l));
    }
    for (const Json& r : ctx.db.select(
             "SELECT l.product_variant_id AS v, SUM(l.quantity) AS q FROM sale_lines l JOIN sales s ON s.id = l.sale_id "
             "WHERE s.parent_sale_id = ? AND s.sale_type = 'return' GROUP BY l.product_variant_id",
             Json::array({saleId})))
        returned[variantKey(r["v"])] = toDouble(r["q"]);

    // Every body line is checked before anything is written.
    std::vector<std::pair<const Json*, double>> kept;
    std::map<std::int64_t, double> perLine;
    for (const Json& body : input["lines"]) {
        const auto it = lines.find(lineIdOf(body.value("sale_line_id", Json())));
        abortIf(it == lines.end(), 422, "That line does not belong to this sale.");
        const Json& line = it->second;
        const double quantity = roundPlaces(3, toDouble(body["quantity"]));
        const std::string key = variantKey(line["product_variant_id"]);
        const double total = roundPlaces(3, requested[key] + quantity);
        requested[key] = total;
        const double remaining = roundPlaces(3, sold[key] - returned[key]);
        abortIf(total > remaining + 0.0005, 422,
                "Cannot return " + formatPlainNumber(total) + ": only " + formatPlainNumber(remaining) +
                    " of this item can still be returned.");
        // One body line never refunds more than its own sold line, whose price it carries.
        const double onLine = roundPlaces(3, perLine[it->first] + quantity);
        perLine[it->first] = onLine;
        const double lineQuantity = roundPlaces(3, toDouble(line["quantity"]));
        abortIf(onLine > lineQuantity + 0.0005, 422,
                "Cannot return " + formatPlainNumber(onLine) + ": only " + formatPlainNumber(lineQuantity) +
                    " of this item can still be returned.");
        kept.emplace_back(&line, quantity);
    }

    const std::string stamp = dbTimestamp(now());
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
    for (const auto& [linePtr, quantity] : kept) {
        const Json& line = *linePtr;
        const double soldQuantity = toDouble(line["quantity"]);
        const double share = soldQuantity > 0 ? quantity / soldQuantity : 0;
        const double gross = roundMoney(toDouble(line["unit_price"]) * quantity);
        const double tax = roundMoney(toDouble(line["tax_amount"]) * share);
        const double discount = roundMoney(toDouble(line["discount_amount"]) * share);
        const double lineTotal = roundMoney(gross - discount + tax);
        ctx.db.insert("sale_lines", Json{{"sale_id", id},
                                         {"product_variant_id", line["product_variant_id"]},
                                         {"quantity", quantity},
                                         {"unit_price", line["unit_price"]},
                                         {"discount_amount", discount},
                                         {"tax_amount", tax},
                                         {"line_total", lineTotal}});
        grossSum = roundMoney(grossSum + gross);
        taxSum = roundMoney(taxSum + tax);
        totalSum = roundMoney(totalSum + lineTotal);

        const Json productId = ctx.db.scalar("SELECT product_id FROM product_variants WHERE id = ?",
                                             Json::array({line["product_variant_id"]}));
        if (!productId.is_null() && !recipeIngredients(ctx, toInt(productId)).empty()) continue;
        ctx.db.execute("UPDATE stock_levels SET quantity_on_hand = quantity_on_hand + ? "
                       "WHERE branch_id = ? AND product_variant_id = ?",
                       Json::array({quantity, sale["branch_id"], line["product_variant_id"]}));
        restockBatchesForReturn(ctx, sale["branch_id"], line["product_variant_id"], quantity, stamp);
    }

    const double saleTotal = toDouble(sale["grand_total"]);
    if (!sale["customer_id"].is_null() && saleTotal > 0) {
        const double onCredit = toDouble(ctx.db.scalar(
            "SELECT COALESCE(SUM(amount), 0) FROM payments WHERE sale_id = ? AND method = 'store_credit'",
            Json::array({saleId})));
        if (onCredit > 0) {
            const double back = roundMoney(onCredit * std::min(1.0, totalSum / saleTotal));
            const Json customer = ctx.db.find("customers", sale["customer_id"]);
            if (customer.is_object()) {
                const double balance = roundMoney(toDouble(customer["credit_balance"]) - back);
                ctx.db.update("customers", customer["id"],
                              Json{{"credit_balance", balance < 0 ? 0.0 : balance}, {"updated_at", stamp}});
            }
        }
    }
    ctx.db.update("sales", id,
                  Json{{"subtotal", grossSum},
                       {"tax_total", taxSum},
                       {"discount_total", roundMoney(grossSum + taxSum - totalSum)},
                       {"grand_total", totalSum},
                       {"updated_at", stamp}});
    return id;
}

Json storeSaleReturn(RequestContext& ctx) {
    const Json sale = findSaleOrFail(ctx, ctx.routeInt("sale"));
    ensureSaleTenant(ctx, sale);
    abortIf(asText(sale["sale_type"]) != "sale", 422, "Only a sale can be returned.");
    const Json input = ctx.validate(Rules{{"lines", "required|array|min:1"},
                                          {"lines.*.sale_line_id", "required|integer"},
                                          {"lines.*.quantity", "required|numeric|min:0.001|max:1000000000000"},
                                          {"reason", "required|string|min:3|max:255"}});
    const Json shift = findOpenShift(ctx);
    abortIf(shift.is_null(), 409, "Open the till before processing a return.");
    const AuthUser approver = requireManagerApproval(ctx, "pos.return.unrestricted", "returns need a manager");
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
    return Json{{"data", saleSubset(ctx, id, columns, false)}};
}

}  // namespace mw
