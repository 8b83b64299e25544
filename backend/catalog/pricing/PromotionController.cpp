/*
 * Lists, creates, changes and soft-deletes a shop's promotions. Both store and update send the
 * body through promotionInput, which validates single fields, then checks the combinations that
 * depend on kind and scope, and returns a complete set of columns. Each of them writes that set,
 * reads the row back and answers with promotionJson, which adds the name of the target product or
 * category. findPromotion guards update and destroy against rows of other tenants and deleted
 * ones.
 */
#include "backend/catalog/pricing/PromotionController.h"

#include "backend/catalog/DateInput.h"
#include "backend/catalog/InputText.h"
#include "backend/catalog/products/CatalogRows.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <string>

namespace mw {

namespace {

Rules promotionRules() {
    return Rules{
        {"name", "required|string|max:80|no_control"},
        {"kind", "required|string|in:percent,fixed,buy_x_get_y"},
        {"value", "nullable|numeric|min:0"},
        {"buy_qty", "nullable|integer|min:1|max:99"},
        {"get_qty", "nullable|integer|min:1|max:99"},
        {"scope", "required|string|in:all,product,category"},
        {"product_id", "nullable|integer"},
        {"category_id", "nullable|integer"},
        {"starts_on", RuleList{"nullable", "date", storableDate("starts on")}},
        {"ends_on", RuleList{"nullable", "date", storableDate("ends on")}},
        {"is_active", "nullable|boolean"},
    };
}

// Makes a key that is absent and a key sent as null look the same, so the checks below need to
// handle only null.
Json given(const Json& input, const char* key) {
    return input.value(key, Json());
}

// The row named by the id, when it is one of the shop's (deleted rows count).
bool shopRowExists(RequestContext& ctx, const std::string& table, const Json& value) {
    const auto id = wholeNumberOf(value);
    if (!id)
        return false;
    const Json row = ctx.db.find(table, *id);
    // The row is found by id alone, so the tenant has to be compared here; otherwise another
    // shop's product or category could be chosen.
    return !row.is_null() && toInt(row["tenant_id"]) == ctx.tenantId();
}

Json storedDate(const Json& value) {
    const auto text = dateInputText(value);
    return text ? Json(*text) : Json(nullptr);
}

Json targetName(Db& db, const Json& row) {
    const std::string scope = asText(row["scope"]);
    // Scope "all" leaves table null and returns before id is used, although id then refers to
    // category_id. For the other scopes this costs one lookup per promotion, also when listing. A
    // target row that is not found gives a null name.
    const char* table = scope == "product" ? "products" : scope == "category" ? "categories" : nullptr;
    const Json& id = scope == "product" ? row["product_id"] : row["category_id"];
    if (!table || id.is_null())
        return nullptr;
    const Json target = db.find(table, id);
    return target.is_null() ? Json(nullptr) : target["name"];
}

Json promotionJson(Db& db, const Json& row) {
    return Json{{"id", row["id"]},
                {"name", row["name"]},
                {"kind", row["kind"]},
                {"value", toDouble(row["value"])},
                {"buy_qty", row["buy_qty"]},
                {"get_qty", row["get_qty"]},
                {"scope", row["scope"]},
                {"product_id", row["product_id"]},
                {"category_id", row["category_id"]},
                {"target", targetName(db, row)},
                {"starts_on", row["starts_on"]},
                {"ends_on", row["ends_on"]},
                {"is_active", toInt(row["is_active"]) == 1}};
}

Json findPromotion(RequestContext& ctx) {
    const Json row = ctx.db.find("promotions", ctx.routeInt("promotion"));
    // Another tenant's promotion gets the same 404 as one that does not exist, so the answer does
    // not reveal that the id is in use.
    if (row.is_null() || toInt(row["tenant_id"]) != ctx.tenantId() || toInt(row["is_deleted"]) == 1) {
        abort(404, "No such promotion.");
    }
    return row;
}

}  // namespace

// Field rules run first, so kind and scope hold one of their listed values in the checks that
// follow. Each abort leaves before anything is written, since the callers touch the database only
// after this returns.
Json PromotionController::promotionInput(RequestContext& ctx) {
    const Json input = ctx.validate(promotionRules());
    const std::string kind = asText(given(input, "kind"));
    const std::string scope = asText(given(input, "scope"));
    const double x = toDouble(given(input, "value"));
    const bool buyGet = kind == "buy_x_get_y";

    // The field rules let 0 through because value is not used by every kind. Here 0 is refused for
    // a percentage while exactly 100 passes; a fixed amount has no upper limit.
    if (kind == "percent" && !(x > 0 && x <= 100))
        abort(422, "A percentage discount must be between 0 and 100.");
    if (kind == "fixed" && !(x > 0))
        abort(422, "Enter the amount taken off each item.");
    if (buyGet && (given(input, "buy_qty").is_null() || given(input, "get_qty").is_null())) {
        abort(422, "Enter how many to buy and how many are free.");
    }
    if (scope == "product" && !shopRowExists(ctx, "products", given(input, "product_id"))) {
        abort(422, "Choose the product this promotion is for.");
    }
    if (scope == "category" && !shopRowExists(ctx, "categories", given(input, "category_id"))) {
        abort(422, "Choose the category this promotion is for.");
    }
    // Both dates are "yyyy-MM-dd" here, so comparing the texts compares the days.
    const Json startsOn = storedDate(given(input, "starts_on"));
    const Json endsOn = storedDate(given(input, "ends_on"));
    // Compared only when both dates are given, so a promotion may be open at either end. Equal
    // dates pass.
    if (startsOn.is_string() && endsOn.is_string() &&
        endsOn.get<std::string>() < startsOn.get<std::string>()) {
        abort(422, "The end date is before the start date.");
    }

    const Json active = given(input, "is_active");
    // Columns that do not belong to the chosen kind or scope are reset, whatever the body says: a
    // "percent" promotion sent with buy_qty 2 stores null there, and scope "all" with product_id 7
    // stores no product. After an update, nothing of the former kind or scope is left in the row.
    // A missing is_active means active.
    return Json{
        {"name", trimmedText(given(input, "name"))},
        {"kind", kind},
        {"value", buyGet ? 0.0 : x},
        {"buy_qty", buyGet ? Json(toInt(given(input, "buy_qty"))) : Json(nullptr)},
        {"get_qty", buyGet ? Json(toInt(given(input, "get_qty"))) : Json(nullptr)},
        {"scope", scope},
        {"product_id", scope == "product" ? Json(toInt(given(input, "product_id"))) : Json(nullptr)},
        {"category_id", scope == "category" ? Json(toInt(given(input, "category_id"))) : Json(nullptr)},
        {"starts_on", startsOn},
        {"ends_on", endsOn},
        {"is_active", active.is_null() || booleanInput(active) ? 1 : 0}};
}

Json PromotionController::index(RequestContext& ctx) {
    Json out = Json::array();
    for (const Json& row : ctx.db.select("SELECT * FROM promotions WHERE tenant_id = ? AND is_deleted = 0 "
                                         "ORDER BY is_active DESC, id DESC",
                                         Json::array({ctx.tenantId()}))) {
        out.push_back(promotionJson(ctx.db, row));
    }
    return Json{{"data", out}};
}

Json PromotionController::store(RequestContext& ctx) {
    Json row = promotionInput(ctx);
    row["tenant_id"] = ctx.tenantId();
    row.update(ctx.timestamps());
    // The insert and its audit entry share one transaction, so neither is kept without the other.
    const auto id = ctx.db.transaction([&] {
        const auto newId = ctx.db.insert("promotions", row);
        ctx.audit("promotion.create", Json{{"name", row["name"]}}, nullptr, newId, "promotion");
        return newId;
    });
    return Json{{"data", promotionJson(ctx.db, ctx.db.find("promotions", id))}};
}

Json PromotionController::update(RequestContext& ctx) {
    // Looked up before the body is validated, so an unknown id answers 404 even when the body is
    // faulty too. The write replaces all promotion fields: an end date left out of the body
    // becomes null rather than keeping its stored value.
    const Json existing = findPromotion(ctx);
    Json row = promotionInput(ctx);
    row["updated_at"] = dbTimestamp(now());
    ctx.db.update("promotions", existing["id"], row);
    return Json{{"data", promotionJson(ctx.db, ctx.db.find("promotions", existing["id"]))}};
}

Json PromotionController::destroy(RequestContext& ctx) {
    const Json row = findPromotion(ctx);
    // The row stays in the table; index and findPromotion pass over it, so a second delete answers
    // 404.
    ctx.db.update("promotions", row["id"], Json{{"is_deleted", 1}, {"updated_at", dbTimestamp(now())}});
    return Json{{"message", "Promotion deleted."}};
}

}  // namespace mw
