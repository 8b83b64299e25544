/*
 * Keeps the shop's vendors and reports revenue by vendor. store and update share vendorRules,
 * ensureUniqueVendorName and vendorValues, and run the name check in the same transaction as the
 * write. A product is linked to its vendor through product_extra; index counts those links and
 * destroy clears them. report gathers sale figures for a date range, totals them, and gives each
 * vendor's share, with products lacking a vendor as an entry of their own.
 */
#include "backend/catalog/pricing/VendorController.h"

#include "backend/catalog/InputText.h"
#include "backend/catalog/reports/KeptSums.h"
#include "backend/catalog/reports/ReportDateRange.h"
#include "backend/catalog/reports/SaleLineTotals.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/EchoText.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace mw {

namespace {

Json vendorJson(const Json& row, std::int64_t productCount = 0) {
    return Json{{"id", row["id"]},           {"name", row["name"]},   {"country", row["country"]},
                {"website", row["website"]}, {"notes", row["notes"]}, {"product_count", productCount}};
}

Json findVendor(RequestContext& ctx) {
    const Json row = ctx.db.find("vendors", ctx.routeInt("vendor"));
    // A vendor that is missing, deleted or owned by another tenant gives the same 404, so callers
    // go on only with a live row of their shop.
    if (row.is_null() || toInt(row["tenant_id"]) != ctx.tenantId() || toInt(row["is_deleted"]) == 1) {
        abort(404, "No such vendor.");
    }
    return row;
}

// SQLite's lower() folds only A to Z, so "Ärzte" and "ärzte" are two names.
void ensureUniqueVendorName(RequestContext& ctx, const std::string& name, std::optional<std::int64_t> ownId) {
    std::string sql =
        "SELECT id FROM vendors WHERE tenant_id = ? AND is_deleted = 0 AND lower(name) = lower(?)";
    Json params = Json::array({ctx.tenantId(), name});
    // On an update the vendor's own row is left out of the search; otherwise saving it with its
    // name unchanged would be refused as a duplicate.
    if (ownId) {
        sql += " AND id <> ?";
        params.push_back(*ownId);
    }
    if (!ctx.db.selectOne(sql, params).is_null())
        abort(422, "There is already a vendor called \"" + echoText(name) + "\".");
}

// A key absent from the body comes out as null, so an update without "notes" clears the stored
// notes. The name is passed separately because it has been trimmed and checked already.
Json vendorValues(const Json& input, const std::string& name) {
    return Json{{"name", name},
                {"country", input.value("country", Json())},
                {"website", input.value("website", Json())},
                {"notes", input.value("notes", Json())}};
}

}  // namespace

const Rules& VendorController::vendorRules() {
    static const Rules rules{
        {"name", "required|string|max:120|no_control"},
        {"country", "nullable|string|max:60"},
        {"website", "nullable|string|max:120"},
        {"notes", "nullable|string|max:255"},
    };
    return rules;
}

Json VendorController::index(RequestContext& ctx) {
    const auto tenant = ctx.tenantId();
    // Counted with one grouped query instead of one query per vendor. The groups hold only vendors
    // with at least one live product, so a vendor not found in the map below has 0.
    std::unordered_map<std::int64_t, std::int64_t> counts;
    for (const Json& row : ctx.db.select(
             "SELECT e.vendor_id AS id, COUNT(*) AS n FROM product_extra e JOIN products p ON p.id = "
             "e.product_id "
             "WHERE p.tenant_id = ? AND p.is_deleted = 0 AND e.vendor_id IS NOT NULL GROUP BY e.vendor_id",
             Json::array({tenant}))) {
        counts[toInt(row["id"])] = toInt(row["n"]);
    }
    Json out = Json::array();
    for (const Json& row :
         ctx.db.select("SELECT * FROM vendors WHERE tenant_id = ? AND is_deleted = 0 ORDER BY name",
                       Json::array({tenant}))) {
        const auto it = counts.find(toInt(row["id"]));
        out.push_back(vendorJson(row, it == counts.end() ? 0 : it->second));
    }
    return Json{{"data", out}};
}

Json VendorController::store(RequestContext& ctx) {
    const Json input = ctx.validate(vendorRules());
    const std::string name = trimmedText(input.value("name", Json()));
    const auto id = ctx.db.transaction([&] {
        // Takes the trimmed name, the same text that is stored, so spaces at the ends cannot make
        // a second vendor of the same name. No own id is passed, since the row does not exist yet.
        ensureUniqueVendorName(ctx, name, std::nullopt);
        Json row = vendorValues(input, name);
        row["tenant_id"] = ctx.tenantId();
        row.update(ctx.timestamps());
        const auto newId = ctx.db.insert("vendors", row);
        ctx.audit("vendor.create", Json{{"name", name}}, nullptr, newId, "vendor");
        return newId;
    });
    return Json{{"data", vendorJson(ctx.db.find("vendors", id))}};
}

Json VendorController::update(RequestContext& ctx) {
    const Json vendor = findVendor(ctx);
    const Json input = ctx.validate(vendorRules());
    const std::string name = trimmedText(input.value("name", Json()));
    ctx.db.transaction([&] {
        ensureUniqueVendorName(ctx, name, toInt(vendor["id"]));
        Json row = vendorValues(input, name);
        row["updated_at"] = dbTimestamp(now());
        ctx.db.update("vendors", vendor["id"], row);
    });
    return Json{{"data", vendorJson(ctx.db.find("vendors", vendor["id"]))}};
}

Json VendorController::destroy(RequestContext& ctx) {
    const Json vendor = findVendor(ctx);
    // Marking the vendor, clearing its links and writing the audit entry succeed or fail together,
    // so no product is left pointing to a deleted vendor by a half-finished delete. The vendor's
    // name becomes free for a new one.
    ctx.db.transaction([&] {
        ctx.db.update("vendors", vendor["id"], Json{{"is_deleted", 1}, {"updated_at", dbTimestamp(now())}});
        ctx.db.execute("UPDATE product_extra SET vendor_id = NULL WHERE vendor_id = ?",
                       Json::array({vendor["id"]}));
        ctx.audit("vendor.delete", Json{{"name", vendor["name"]}}, nullptr, vendor["id"], "vendor");
    });
    return Json{{"message", "Vendor deleted."}};
}

Json VendorController::report(RequestContext& ctx) {
    const ReportDateRange range = reportDateRange(ctx);
    // A vendor's figures are those of its products' variants, summed from the kept sums.
    SaleLineTotals::Lines lines;
    keptsums::addRangeLines(ctx.db, ctx.tenantId(), range.fromStart(), range.toBefore(), false, lines);
    const std::vector<SaleLineTotals::Vendor> vendors = lines.byVendor(ctx.db);
    SaleLineTotals::Sum totalSum;
    std::vector<double> revenues;
    // revenues must stay in step with vendors, because each position from largestFirst is used as
    // an index into both. The total is added up from unrounded figures, so it can differ slightly
    // from the sum of the rounded revenues.
    for (const auto& v : vendors) {
        totalSum.add(v.figures.lineTotal);
        revenues.push_back(v.figures.lineTotal.real());
    }
    const double total = totalSum.real();
    Json out = Json::array();
    // Most revenue first; equal revenue in vendor order, products without a vendor first.
    for (const std::uint32_t at : SaleLineTotals::largestFirst(revenues)) {
        const auto& v = vendors[at];
        // Id 0 stands for products without a vendor and goes out as a null id and name.
        const bool noVendor = v.id == 0;
        const double revenue = revenues[at];
        // Shares come from the unrounded figures: revenues of 300 and 100 give a total of 400 and
        // shares of 75.0 and 25.0. A total of zero or less gives each entry a share of 0, which
        // also avoids dividing by zero.
        out.push_back(Json{{"vendor_id", noVendor ? Json(nullptr) : Json(v.id)},
                           {"vendor", noVendor ? Json(nullptr) : Json(v.name)},
                           {"products", v.products},
                           {"units", v.figures.quantity.real()},
                           {"revenue", roundMoney(revenue)},
                           {"share", total > 0 ? roundPlaces(1, revenue * 100 / total) : 0.0}});
    }
    return Json{{"data", out}, {"total", roundMoney(total)}};
}

}  // namespace mw
