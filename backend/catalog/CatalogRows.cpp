/*
 * Shared steps for simple catalog tables whose rows have a name, a tenant and a deleted mark:
 * list, create, rename and soft delete. Changes to an existing row load it, check its tenant and
 * only then write. Two further helpers read ids out of JSON and build a validation rule that ties
 * an id to one tenant.
 */
#include "backend/catalog/CatalogRows.h"

#include "core/api/CastRow.h"
#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/db/Numbers.h"
#include "core/db/Times.h"

#include <cmath>

namespace mw {

namespace {

const Rules& nameRules() {
    static const Rules rules{{"name", "required|string|max:255"}};
    return rules;
}

}  // namespace

// Filters before casting, so castRow sees just the kept columns. A key the row lacks is left out
// of the result, not added as null.
Json rowOnly(const std::string& table, const Json& row, std::initializer_list<const char*> keys) {
    Json kept = Json::object();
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

// Accepts 7, 7.0 and "7" as 7, while 7.5, null and other types give nothing.
std::optional<std::int64_t> wholeNumberOf(const Json& v) {
    std::int64_t id = 0;
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    if (v.is_number_unsigned())
        return toInt(v);
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The bound stays below the largest 64-bit integer (about 9.22e18), because casting a
        // double outside that range is undefined.
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9e18)
            return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    if (v.is_string() && parseIntText(v.get_ref<const std::string&>(), id))
        return id;
    return std::nullopt;
}

// The rule holds db by reference and must not outlive it. The table name goes into the SQL as
// text, so it has to come from code; only the id is bound.
RuleFunction idOfShop(Db& db, const std::string& table, std::int64_t tenantId, const std::string& field) {
    return [&db, table, tenantId, field](const Json& value) -> std::optional<std::string> {
        const auto id = wholeNumberOf(value);
        if (!id)
            return std::nullopt;
        const Json owner =
            db.scalar("SELECT tenant_id FROM \"" + table + "\" WHERE id = ?", Json::array({*id}));
        // A null owner and another tenant's row give the same message, so the answer doesn't
        // reveal which ids exist elsewhere.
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
    // Reads the row back so the reply carries the values as stored.
    return Json{{"data", rowOnly(table, ctx.db.find(table, id),
                                 {"id", "tenant_id", "name", "created_at", "updated_at"})}};
}

Json updateNamedRow(RequestContext& ctx, const std::string& table, const std::string& model, const Json& id) {
    const Json row = ctx.findOrFail(table, model, id);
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
    // The row stays in the table; listNamedRows hides it by this mark.
    ctx.db.update(table, row["id"], Json{{"is_deleted", 1}, {"updated_at", dbTimestamp(now())}});
    return Json{{"message", message}};
}

}  // namespace mw
