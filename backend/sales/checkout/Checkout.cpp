/*
 * Turns a validated request into a priced sale and, unless it is a preview, stores it. Both entry
 * points call startCheckout and then priceCheckout on one CheckoutState, which each step reads and
 * fills for the next, so the order of the calls matters. A preview stops there, inside a read
 * transaction. A real checkout goes on through payments, loyalty, the sale row and its lines
 * within one write transaction, which also holds the audit row.
 */
#include "backend/sales/checkout/Checkout.h"

#include "backend/sales/checkout/DiscountLimit.h"
#include "backend/sales/checkout/ManagerApproval.h"
#include "backend/sales/checkout/SalePayments.h"
#include "backend/sales/effects/CustomerTenders.h"
#include "backend/sales/effects/GiftCardPayments.h"
#include "backend/sales/effects/SaleSerials.h"
#include "backend/sales/effects/SaleStock.h"
#include "backend/sales/pricing/LinePricing.h"
#include "backend/sales/pricing/PlainNumbers.h"
#include "backend/sales/pricing/Promotions.h"
#include "backend/sales/pricing/SalePricing.h"
#include "backend/sales/sales/InvoiceNumbers.h"
#include "backend/sales/sales/SaleJson.h"
#include "backend/sales/tills/OpenShift.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <set>
#include <string>
#include <utility>

namespace mw {

namespace {

// Only the payments rule depends on the mode: a preview may leave payments out, while a sale needs
// at least one. Any payment that is sent must pass the per-payment rules in both modes.
Rules checkoutRules(bool preview) {
    return Rules{
        {"customer_id", "nullable|integer"},
        {"order_type", "nullable|string|in:retail,dine_in,takeaway,delivery"},
        {"lines", "required|array|min:1"},
        {"lines.*.product_variant_id", "required|integer"},
        {"lines.*.quantity", "required|numeric|min:0.001"},
        {"lines.*.unit_price", "nullable|numeric|min:0"},
        {"lines.*.discount_amount", "nullable|numeric|min:0"},
        {"lines.*.modifier_ids", "nullable|array"},
        {"tab_id", "nullable|integer"},
        {"discount_total", "nullable|numeric|min:0"},
        {"payments", preview ? "nullable|array" : "required|array|min:1"},
        {"payments.*.method",
         "required|string|in:cash,card,mobile_wallet,store_credit,loyalty_points,gift_card"},
        {"payments.*.reference", "nullable|string|max:60"},
        {"payments.*.amount", "required|numeric|min:0.01"},
        {"cash", "nullable|boolean"},
    };
}

void applyDiscountLimit(RequestContext& ctx, CheckoutState& state) {
    // Users with this permission skip the limit altogether, so needsApproval stays false for them.
    if (ctx.authUser().can("pos.discount.unlimited"))
        return;
    const double limit = roleDiscountLimit(ctx);
    if (!manualDiscountAboveLimit(state, limit))
        return;
    // Set before the preview returns, so that a preview carries the flag without asking for a
    // manager. A real sale goes on to require the approval, and the approver is kept for the audit
    // row.
    state.figures.needsApproval = true;
    if (state.preview)
        return;
    state.approver = requireManagerApproval(ctx, "pos.discount.unlimited",
                                            "discount is above the " + formatLimitNumber(limit) + "% limit");
}

// Writes the sale's header row and returns its id, which the lines, payments and serial records
// refer to. The figures must be final by now, and the loyalty points worked out, since both are
// stored here.
std::int64_t insertSale(RequestContext& ctx, const CheckoutState& state, const LoyaltyPoints& points,
                        const std::string& timestamp) {
    const SaleFigures& f = state.figures;
    // A missing order type and one sent as null both arrive here as null, and both are stored as
    // "retail".
    const Json orderType = state.input.value("order_type", Json());
    return ctx.db.insert("sales", Json{{"tenant_id", ctx.tenantId()},
                                       {"branch_id", ctx.branchId()},
                                       {"customer_id", state.customerId},
                                       {"cashier_id", ctx.userId()},
                                       {"shift_id", state.shift["id"]},
                                       {"invoice_number", nextInvoiceNumber(ctx)},
                                       {"order_type", orderType.is_null() ? Json("retail") : orderType},
                                       {"sale_type", "sale"},
                                       {"status", "completed"},
                                       {"subtotal", f.subtotal},
                                       {"tax_total", f.tax},
                                       {"discount_total", f.discount},
                                       {"grand_total", f.total},
                                       {"service_charge", f.serviceCharge},
                                       {"rounding", f.rounding},
                                       // Kept so that a return can take back and give back its share.
                                       {"points_earned", points.earned},
                                       {"points_spent", points.redeemed},
                                       {"sale_date", timestamp},
                                       {"created_at", timestamp},
                                       {"updated_at", timestamp}});
}

// The stored discount is the line's whole one, including its share of the sale discount, so it is
// right only after spreadSaleDiscount has run.
void insertLine(RequestContext& ctx, std::int64_t saleId, const PricedLine& line) {
    Json row{{"sale_id", saleId},
             {"product_variant_id", line.variantId},
             {"quantity", line.quantity},
             {"unit_price", line.unitPrice},
             {"discount_amount", line.discount},
             {"tax_amount", line.tax},
             {"line_total", line.total}};
    // The column is named only when options were chosen; otherwise the insert leaves it to the
    // table's default.
    if (!line.modifiersJson.is_null())
        row["modifiers"] = line.modifiersJson;
    ctx.db.insert("sale_lines", row);
}

void insertPayment(RequestContext& ctx, std::int64_t saleId, const PaymentEntry& p,
                   const std::string& timestamp) {
    // Only a gift card's code is kept as the reference.
    Json reference = nullptr;
    if (p.method == "gift_card" && p.reference.is_string()) {
        const std::string& code = p.reference.get_ref<const std::string&>();
        const auto b = code.find_first_not_of(" \t\r\n\f\v");
        // Trims white space at both ends. For "  AB12 " the first kept place is 2 and the last 5,
        // so 5 - 2 + 1 = 4 characters are taken. A blank code has no first place, and substr would
        // throw on npos, hence the separate case.
        reference =
            b == std::string::npos ? "" : code.substr(b, code.find_last_not_of(" \t\r\n\f\v") - b + 1);
    }
    ctx.db.insert("payments", Json{{"sale_id", saleId},
                                   {"method", p.method},
                                   {"amount", p.amount},
                                   {"reference", reference},
                                   {"tendered", p.tendered ? Json(*p.tendered) : Json(nullptr)},
                                   {"paid_at", timestamp},
                                   {"created_at", timestamp},
                                   {"updated_at", timestamp}});
}

// Prices the lines and the sale: promotions, tax, the discount limit, the service charge and cash
// rounding. A preview skips the checks of serial numbers and stock, which only a sale needs.
void priceCheckout(RequestContext& ctx, CheckoutState& state) {
    const Json& lines = state.input["lines"];
    std::set<std::string> serialsSeen;  // one serial number is sold once per sale, across its lines
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are numbered from 1 for the helpers, while the JSON array counts from 0.
        PricedLine line = priceLine(ctx, state, lines[i], static_cast<int>(i + 1));
        if (!state.preview)
            checkLineSerials(ctx, line, lines[i], static_cast<int>(i + 1), serialsSeen);
        // The line is moved into the state, so its serials must be checked before this.
        state.lines.push_back(std::move(line));
    }
    // Stock is checked once, after the loop, because several lines can draw on the same variant:
    // two lines of 3 need 6 together, though each might fit alone.
    if (!state.preview)
        checkStockNeeds(ctx, state);

    // The order of these steps matters. The discount limit is judged before the sale discount is
    // spread over the lines, so a sale that lacks approval goes no further. Cash rounding comes
    // last because the amount due is the total, service charge included, plus the rounding.
    workOutNet(state);
    applyDiscountLimit(ctx, state);
    spreadSaleDiscount(state);
    addServiceCharge(ctx, state);
    applyCashRounding(ctx, state);
}

// Validation, the customer, the open till and the active promotions, read before any pricing.
CheckoutState startCheckout(RequestContext& ctx, bool preview) {
    CheckoutState state;
    state.preview = preview;
    state.input = ctx.validate(checkoutRules(preview));
    const Json tenant = ctx.currentTenant();
    state.defaultTaxRate = toDouble(tenant.value("default_tax_rate", Json()));
    state.canOverridePrice = ctx.authUser().can("pos.price_override");
    // An absent or null customer leaves customerId null, which is a sale without a customer. A
    // given id must belong to this tenant, so another shop's customer is answered as unknown.
    if (const Json customer = state.input.value("customer_id", Json()); !customer.is_null()) {
        state.customerId = toInt(customer);
        abortIf(ctx.db
                    .scalar("SELECT 1 FROM customers WHERE id = ? AND tenant_id = ?",
                            Json::array({state.customerId, ctx.tenantId()}))
                    .is_null(),
                422, "Unknown customer.");
    }
    state.shift = findOpenShift(ctx);
    // This holds for previews too. The sale row later takes its shift_id from this record, so it
    // must not be null.
    abortIf(state.shift.is_null(), 409, "Open the till before selling.");
    // Needs the customer checked above, and must be set before the lines are priced, since
    // priceLine is handed the whole state.
    state.wholesale = isWholesaleCustomer(ctx, state.customerId);
    state.promotions = activePromotions(ctx);
    return state;
}

}  // namespace

// Does the work of one sale and returns its id. It opens no transaction itself, so the caller
// must: a failure halfway, say while taking stock for the second line, has to undo the rows
// already written. Payments are checked only after pricing, because the amount due is not known
// before.
std::int64_t checkoutTransaction(RequestContext& ctx, CheckoutState& state) {
    priceCheckout(ctx, state);
    checkPaymentsCoverDue(state);
    checkGiftCardPayments(ctx, state);
    bookStoreCredit(ctx, state);
    // Worked out before the sale row is written, which stores the points earned and spent;
    // applyLoyalty then uses the same result.
    const LoyaltyPoints points = workOutLoyalty(ctx, state);

    // One timestamp is taken for the whole sale, so its row, payments, serials and stock changes
    // agree on the time.
    const std::string timestamp = dbTimestamp(now());
    const std::int64_t saleId = insertSale(ctx, state, points, timestamp);
    applyLoyalty(ctx, state, points, timestamp);
    for (const PricedLine& line : state.lines) {
        insertLine(ctx, saleId, line);
        // Lines without serial numbers have nothing to record here, but their stock is still taken
        // below.
        if (!line.serials.empty())
            recordSoldSerials(ctx, state.customerId, timestamp, line.productId, saleId, line.serials,
                              line.variantId, line.warrantyMonths);
        takeLineStock(ctx, line, timestamp);
    }
    // The bill being paid is closed along with the sale. An id that is gone or belongs to another
    // tenant matches no row, and the sale still goes through.
    if (const Json tab = state.input.value("tab_id", Json()); !tab.is_null())
        ctx.db.execute("DELETE FROM open_tabs WHERE id = ? AND tenant_id = ?",
                       Json::array({toInt(tab), ctx.tenantId()}));
    // Every tender gets a payment row; a gift card is also charged for its amount, with the sale's
    // id passed along.
    for (const PaymentEntry& payment : state.payments) {
        insertPayment(ctx, saleId, payment, timestamp);
        if (payment.method == "gift_card")
            redeemGiftCard(ctx, payment.reference, saleId, timestamp, payment.amount);
    }
    return saleId;
}

Json checkoutPreview(RequestContext& ctx) {
    // One read transaction: the preview sees one state of the shop and never waits for the write
    // lock that another window's sale may hold.
    Json priced;
    ctx.db.reading([&] {
        // The state is local to the read transaction; only the finished JSON leaves it, so nothing
        // priced here is reused by a later sale.
        CheckoutState state = startCheckout(ctx, true);
        priceCheckout(ctx, state);
        priced = previewJson(state);
    });
    return Json{{"data", std::move(priced)}};
}

Json checkout(RequestContext& ctx) {
    CheckoutState state = startCheckout(ctx, false);

    // The audit row goes in with the sale: a sale is never stored without it, nor reported
    // failed once stored.
    const std::int64_t saleId = ctx.db.transaction([&] {
        const std::int64_t id = checkoutTransaction(ctx, state);
        // The row is read back so that the audit holds the invoice number and amounts as stored.
        const Json sale = ctx.db.find("sales", id);
        ctx.audit("sale.create",
                  Json{{"invoice", sale["invoice_number"]},
                       {"total", toDouble(sale["grand_total"])},
                       {"discount", toDouble(sale["discount_total"])}},
                  state.approver ? &*state.approver : nullptr, id, "sale");
        return id;
    });
    // Reached only when the transaction has succeeded; an exception inside it skips the reply.
    return Json{{"data", saleSubset(ctx, saleId, storedSaleColumns(), true)}};
}

}  // namespace mw
