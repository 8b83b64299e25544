/*
 * Gives the catalogue's controllers tenant-bound reads and writes on tables passed by name.
 * Listing filters by the caller's tenant in SQL, while update and soft delete fetch the row, check
 * its tenant and only then write. Rows pass through castRow or castRows on their way into a reply.
 * The other helpers turn request input into checked ids and amounts.
 */
#include "backend/catalog/products/CatalogRows.h"

#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/casts/CastRow.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <string_view>

namespace mw {

namespace {

const Rules& nameRules() {
    static const Rules rules{{"name", "required|string|max:255|no_control"}};
    return rules;
}

}  // namespace

std::optional<Json> idsOfQuery(const std::string& text) {
    Json ids = Json::array();
    std::string_view rest(text);
    // In "3,17" the first pass takes 3 and leaves 17; the second finds no comma, so substr takes
    // the whole remainder and an empty view ends the loop.
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string part(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const auto id = wholeNumberOf(Json(part));
        if (!id || *id <= 0)
            return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

Json rowOnly(const std::string& table, const Json& row, std::initializer_list<const char*> keys) {
    Json kept = Json::object();
    // Walking the row, not the keys, keeps the column order, and a key the row lacks is left out
    // instead of added as null.
    for (auto it = row.begin(); it != row.end(); ++it) {
        for (const char* key : keys) {
            if (it.key() == key) {
                kept[it.key()] = it.value();
                break;
            }
        }
    }
    return castRow(table, kept);
}

Json productOfRoute(RequestContext& ctx) {
    Json product = ctx.db.find("products", ctx.routeInt("product"));
    // Another shop's product gets the same 404 as a missing one, so the reply does not reveal that
    // it exists.
    if (product.is_null() || toInt(product["tenant_id"]) != ctx.tenantId())
        abort(404, "No such product.");
    return product;
}

double storedMoneyAmount(const Json& value) {
    const double amount = roundMoney(toDouble(value));
    // Rounding comes first, so the figure to be stored is the one judged. The refusal names the
    // smallest unit: two places divide 1 twice to 0.01, none leave it at 1.
    if (amount <= 0) {
        double unit = 1;
        for (int i = 0; i < moneyPlaces(); ++i)
            unit /= 10;
        throw HttpAbort(422, "The amount must be at least " + groupedNumberText(unit) + ".");
    }
    return amount;
}

RuleFunction idOfShop(Db& db, const std::string& table, std::int64_t tenantId, const std::string& field) {
    // The rule keeps a reference to db and copies of the rest, so it must not outlive the Db.
    return [&db, table, tenantId, field](const Json& value) -> std::optional<std::string> {
        const auto id = wholeNumberOf(value);
        if (!id)
            return std::nullopt;
        const Json owner =
            db.scalar("SELECT tenant_id FROM \"" + table + "\" WHERE id = ?", Json::array({*id}));
        if (owner.is_null() || toInt(owner) != tenantId)
            return "The selected " + field + " is invalid.";
        return std::nullopt;
    };
}

Json listNamedRows(RequestContext& ctx, const std::string& table) {
    return Json{
        {"data", castRows(table, ctx.db.select("SELECT * FROM \"" + table +
                                                   "\" WHERE tenant_id = ? AND is_deleted = 0 ORDER BY name",
                                               Json::array({ctx.tenantId()})))}};
}

Json createNamedRow(RequestContext& ctx, const std::string& table) {
    const Json input = ctx.validate(nameRules());
    Json values{{"tenant_id", ctx.tenantId()}, {"name", input.value("name", Json())}};
    values.update(ctx.timestamps());
    const auto id = ctx.db.insert(table, values);
    return Json{{"data", rowOnly(table, ctx.db.find(table, id),
                                 {"id", "tenant_id", "name", "created_at", "updated_at"})}};
}

Json updateNamedRow(RequestContext& ctx, const std::string& table, const std::string& model, const Json& id) {
    const Json row = ctx.findOrFail(table, model, id);
    // The tenant check precedes validation, so another shop's row is refused before the input is
    // looked at.
    ctx.ensureSameTenant(row);
    const Json input = ctx.validate(nameRules());
    ctx.db.update(table, row["id"],
                  Json{{"name", input.value("name", Json())}, {"updated_at", dbTimestamp(now())}});
    return Json{{"data", castRow(table, ctx.db.find(table, row["id"]))}};
}

Json softDeleteRow(RequestContext& ctx, const std::string& table, const std::string& model, const Json& id,
                   const std::string& message) {
    const Json row = ctx.findOrFail(table, model, id);
    ctx.ensureSameTenant(row);
    // The row stays in the table; listNamedRows leaves it out through its is_deleted condition.
    ctx.db.update(table, row["id"], Json{{"is_deleted", 1}, {"updated_at", dbTimestamp(now())}});
    return Json{{"message", message}};
}

}  // namespace mw
