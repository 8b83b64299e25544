/*
 * Lists, creates, edits and soft-deletes suppliers. Listing and deletion pass the table name to
 * shared row helpers, while store and update validate against one set of rules, write, then read
 * the row back so the reply shows what the database holds.
 */
#include "backend/catalog/purchasing/SupplierController.h"

#include "backend/catalog/products/CatalogRows.h"
#include "core/api/RequestContext.h"
#include "core/api/casts/CastRow.h"
#include "core/db/Db.h"
#include "core/values/Times.h"

namespace mw {

const Rules& SupplierController::supplierRules() {
    static const Rules rules{
        {"name", "required|string|max:255|no_control"},
        {"email", "nullable|email|max:255"},
        {"phone", "nullable|string|max:50"},
        {"address", "nullable|string|max:255"},
    };
    return rules;
}

Json SupplierController::index(RequestContext& ctx) {
    return listNamedRows(ctx, "suppliers");
}

Json SupplierController::store(RequestContext& ctx) {
    Json values = ctx.validate(supplierRules());
    // Set after validation, so the shop comes from the request context and replaces anything the
    // body held.
    values["tenant_id"] = ctx.tenantId();
    values.update(ctx.timestamps());
    const auto id = ctx.db.insert("suppliers", values);
    const Json row = ctx.db.find("suppliers", id);
    // The validated keys plus the ones every new row has.
    Json kept = Json::object();
    for (auto it = row.begin(); it != row.end(); ++it) {
        const std::string& key = it.key();
        // A key validation did not return, say phone, stays out of the reply even if the row has
        // it.
        if (values.contains(key) || key == "id")
            kept[key] = it.value();
    }
    return Json{{"data", castRow("suppliers", kept)}};
}

// Keys left out of the body keep their values; a key sent empty arrives as null and clears.
Json SupplierController::update(RequestContext& ctx) {
    const Json row = ctx.findOrFail("suppliers", "Supplier", ctx.routeInt("supplier"));
    ctx.ensureSameTenant(row);
    // The shared rules require name, so an edit must send it even when it changes something else.
    Json values = ctx.validate(supplierRules());
    values["updated_at"] = dbTimestamp(now());
    ctx.db.update("suppliers", row["id"], values);
    return Json{{"data", castRow("suppliers", ctx.db.find("suppliers", row["id"]))}};
}

Json SupplierController::destroy(RequestContext& ctx) {
    return softDeleteRow(ctx, "suppliers", "Supplier", ctx.routeInt("supplier"), "Supplier deleted.");
}

}  // namespace mw
