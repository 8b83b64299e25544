/*
 * Manages the tax rates that products refer to by code. store derives the code from the name and
 * numbers it when a live rate already has it; update changes only name and rate, so products keep
 * pointing to the same row. destroy counts the products using the code before it marks the row
 * deleted. findTaxClass gives update and destroy a live row of the tenant or ends with 404.
 */
#include "backend/catalog/pricing/TaxClassController.h"

#include "backend/catalog/InputText.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/Validation.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

namespace mw {

namespace {

const Rules& taxClassRules() {
    // Built on the first call and shared by later ones; C++ makes this initialisation happen once
    // even with several threads.
    static const Rules rules{
        {"name", "required|string|max:60|no_control"},
        {"rate", "required|numeric|min:0|max:100"},
    };
    return rules;
}

Json taxClassJson(const Json& row) {
    return Json{
        {"id", row["id"]}, {"code", row["code"]}, {"name", row["name"]}, {"rate", toDouble(row["rate"])}};
}

Json findTaxClass(RequestContext& ctx) {
    const Json row = ctx.db.find("tax_classes", ctx.routeInt("taxClass"));
    if (row.is_null() || toInt(row["tenant_id"]) != ctx.tenantId() || toInt(row["is_deleted"]) == 1) {
        abort(404, "No such tax rate.");
    }
    return row;
}

// Deleted rates do not hold on to their code, so a new rate may take it over.
bool liveCodeTaken(Db& db, std::int64_t tenant, const std::string& code) {
    return !db.selectOne("SELECT id FROM tax_classes WHERE tenant_id = ? AND code = ? AND is_deleted = 0",
                         Json::array({tenant, code}))
                .is_null();
}

}  // namespace

std::string taxCodeFromName(const std::string& name) {
    std::string code;
    bool inRun = false;
    // Works byte by byte, and every byte of a non-ASCII UTF-8 letter falls outside both ranges.
    // "Größe" becomes "gr_e": the four bytes of the two middle letters form one run.
    for (const char raw : name) {
        char c = raw;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            code += c;
            inRun = false;
        } else if (!inRun) {
            code += '_';
            inRun = true;
        }
    }
    // Runs at the ends have left at most one "_" each: " GST & PST 5%" has become "_gst_pst_5_"
    // and is cut to "gst_pst_5". If only "_" or nothing is left, there is no first position and
    // the fixed code is used.
    const auto first = code.find_first_not_of('_');
    if (first == std::string::npos)
        return "tax";
    code = code.substr(first, code.find_last_not_of('_') - first + 1);
    if (code.size() > 30)
        code.resize(30);
    return code;
}

Json TaxClassController::index(RequestContext& ctx) {
    Json out = Json::array();
    for (const Json& row : ctx.db.select(
             "SELECT * FROM tax_classes WHERE tenant_id = ? AND is_deleted = 0 ORDER BY rate DESC, name",
             Json::array({ctx.tenantId()}))) {
        out.push_back(taxClassJson(row));
    }
    return Json{{"data", out}};
}

Json TaxClassController::store(RequestContext& ctx) {
    const Json input = ctx.validate(taxClassRules());
    const std::string name = trimmedText(input["name"]);
    const auto tenant = ctx.tenantId();
    const auto id = ctx.db.transaction([&] {
        // Suffixes go on the base code, so a long code may pass 30 characters here.
        const std::string base = taxCodeFromName(name);
        std::string code = base;
        // With "vat_15" and "vat_15_2" both live, the new rate gets "vat_15_3". The search and the
        // insert share one transaction so that the code found free is the one stored.
        for (int n = 2; liveCodeTaken(ctx.db, tenant, code); ++n)
            code = base + "_" + std::to_string(n);
        Json row{{"tenant_id", tenant}, {"code", code}, {"name", name}, {"rate", toDouble(input["rate"])}};
        row.update(ctx.timestamps());
        return ctx.db.insert("tax_classes", row);
    });
    return Json{{"data", taxClassJson(ctx.db.find("tax_classes", id))}};
}

Json TaxClassController::update(RequestContext& ctx) {
    const Json row = findTaxClass(ctx);
    const Json input = ctx.validate(taxClassRules());
    const double rate = toDouble(input["rate"]);
    ctx.db.transaction([&] {
        // The code is left out on purpose: products hold it as text, and a changed code would cut
        // them off from their rate.
        ctx.db.update(
            "tax_classes", row["id"],
            Json{{"name", trimmedText(input["name"])}, {"rate", rate}, {"updated_at", dbTimestamp(now())}});
        ctx.audit("tax_class.update", Json{{"rate", rate}}, nullptr, row["id"], "tax_class");
    });
    return Json{{"data", taxClassJson(ctx.db.find("tax_classes", row["id"]))}};
}

Json TaxClassController::destroy(RequestContext& ctx) {
    const Json row = findTaxClass(ctx);
    const auto used = toInt(ctx.db.scalar(
        "SELECT COUNT(*) FROM products WHERE tenant_id = ? AND tax_class = ? AND is_deleted = 0",
        Json::array({ctx.tenantId(), row["code"]})));
    // Deleted products are not counted, so they do not keep a rate from being removed.
    if (used > 0) {
        abort(422, "This tax rate is used by " + std::to_string(used) + " product(s). Change those first.");
    }
    ctx.db.update("tax_classes", row["id"], Json{{"is_deleted", 1}, {"updated_at", dbTimestamp(now())}});
    return Json{{"message", "Tax rate deleted."}};
}

}  // namespace mw
