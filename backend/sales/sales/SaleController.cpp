/*
 * Answers the till's sale routes, reading filters from the request and wrapping what it builds
 * itself in "data". Queries here are bound to the caller's shop, and single sales are looked up by
 * id first and checked against the shop afterwards. Without the reports.view right, the list and
 * the receipt are narrowed to the caller's own sales. Storing, previewing and returning are handed
 * on whole to the checkout and returns code.
 */
#include "backend/sales/sales/SaleController.h"

#include "backend/sales/checkout/Checkout.h"
#include "backend/sales/checkout/DiscountLimit.h"
#include "backend/sales/sales/SaleJson.h"
#include "backend/sales/sales/SaleReceipt.h"
#include "backend/sales/sales/SaleReturns.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/db/LikePattern.h"
#include "core/values/LocalDays.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <cmath>

namespace mw {

namespace {

// The URL's query wins over a body field of the same name; a body that is not an object reads as
// empty text.
std::string queryText(const RequestContext& ctx, const std::string& key) {
    const auto it = ctx.request.query.find(key);
    if (it != ctx.request.query.end())
        return it->second;
    return ctx.request.body.is_object() ? asText(ctx.request.body.value(key, Json(""))) : std::string();
}

// The shop's local day a filter names: a bare date as written, a date and time by the local
// day of that moment; nothing when it does not read as a date.
std::optional<std::string> queryDay(const RequestContext& ctx, const std::string& key) {
    // An empty or unreadable date gives nothing, and index then leaves that bound out instead of
    // failing the request.
    if (!ctx.filled(key))
        return std::nullopt;
    const auto t = parseDateOrNull(queryText(ctx, key));
    if (!t)
        return std::nullopt;
    const std::string day = localDayOf(*t);
    return isDayText(day) ? std::optional<std::string>(day) : std::nullopt;
}

}  // namespace

Json SaleController::posConfig(RequestContext& ctx) {
    const Json tenant = ctx.currentTenant();
    const Json rate = tenant.value("default_tax_rate", Json());
    const double limit = roleDiscountLimit(ctx);
    // A whole limit goes out as an integer (10, not 10.0) and 12.5 as it is. The size bound keeps
    // the cast within 64 bits and leaves infinity as a double.
    const bool whole = std::trunc(limit) == limit && std::fabs(limit) < 9e15;
    return Json{
        {"data",
         {{"shop_name", tenant["name"]},
          {"currency_symbol", tenant.value("currency_symbol", Json())},
          {"currency_code", tenant.value("currency_code", Json())},
          {"default_tax_rate", rate.is_null() || (rate.is_string() && rate.get<std::string>().empty())
                                   ? Json(nullptr)
                                   : decimalText(rate, 2)},
          {"max_cashier_discount_percent", whole ? Json(static_cast<std::int64_t>(limit)) : Json(limit)},
          {"can_discount_unlimited", ctx.authUser().can("pos.discount.unlimited")}}}};
}

Json SaleController::customerSearch(RequestContext& ctx) {
    std::string sql = "SELECT id, name, phone FROM customers WHERE tenant_id = ? AND is_deleted = 0";
    Json params = Json::array({ctx.tenantId()});
    if (ctx.filled("search")) {
        // One pattern is bound twice, once for each placeholder. Without a search text the reply
        // is the first 25 customers by name.
        const Json like = likeAnywhere(ctx.db, queryText(ctx, "search"));
        sql += " AND (name LIKE ? OR phone LIKE ?)";
        params.push_back(like);
        params.push_back(like);
    }
    sql += " ORDER BY name LIMIT 25";
    return Json{{"data", ctx.db.select(sql, params)}};
}

Json SaleController::receipt(RequestContext& ctx) {
    const Json sale = findSaleOrFail(ctx, ctx.routeInt("sale"));
    // The look-up ignores the shop, so this check has to come before anything of the sale is
    // answered.
    ensureSaleTenant(ctx, sale);
    if (!ctx.authUser().can("reports.view") && toInt(sale["cashier_id"]) != ctx.userId())
        throw HttpAbort(403, "You can only open your own receipts.");
    return Json{{"data", saleReceiptJson(ctx, sale)}};
}

// Each condition is appended together with its parameter, because the placeholders are bound by
// position; keep the two in step when adding a filter.
Json SaleController::index(RequestContext& ctx) {
    std::string sql = "SELECT * FROM sales WHERE tenant_id = ? AND is_deleted = 0 AND sale_type = 'sale'";
    Json params = Json::array({ctx.tenantId()});
    if (!ctx.authUser().can("reports.view")) {
        sql += " AND cashier_id = ?";
        params.push_back(ctx.userId());
    }
    if (ctx.filled("invoice_number")) {
        sql += " AND invoice_number LIKE ?";
        params.push_back(likeAnywhere(ctx.db, queryText(ctx, "invoice_number")));
    }
    // Whole local days, as a range of the stored UTC times.
    if (const auto from = queryDay(ctx, "from")) {
        sql += " AND sale_date >= ?";
        params.push_back(localDayStart(*from));
    }
    if (const auto to = queryDay(ctx, "to")) {
        // The end is exclusive, so the same day in "from" and "to" covers that whole day.
        sql += " AND sale_date < ?";
        params.push_back(localDayEnd(*to));
    }
    // The id settles the order of sales with the same time, so the cut at 200 is stable.
    sql += " ORDER BY sale_date DESC, id DESC LIMIT 200";
    SaleJsonOptions options;
    options.withLineProducts = true;
    options.withCustomer = true;
    options.withCashier = true;
    options.withReturnedQuantities = true;
    return Json{{"data", saleJsonList(ctx, ctx.db.select(sql, params), options)}};
}

Json SaleController::show(RequestContext& ctx) {
    const Json sale = findSaleOrFail(ctx, ctx.routeInt("sale"));
    ensureSaleTenant(ctx, sale);
    // Payments come along as well, since withPayments is on by default.
    SaleJsonOptions options;
    options.withLineProducts = true;
    options.withCustomer = true;
    options.withReturns = true;
    options.withReturnedQuantities = true;
    return Json{{"data", saleJson(ctx, sale, options)}};
}

Json SaleController::storeReturn(RequestContext& ctx) {
    return storeSaleReturn(ctx);
}

Json SaleController::store(RequestContext& ctx) {
    return checkout(ctx);
}

Json SaleController::preview(RequestContext& ctx) {
    return checkoutPreview(ctx);
}

}  // namespace mw
