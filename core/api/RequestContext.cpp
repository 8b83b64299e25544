/*
 * Gives a route handler the signed-in user's ids, input checks, row lookup and audit writing for
 * one request. The user and tenant getters, the tenant check and the audit entry go through
 * authUser(), so they need the dispatcher's sign-in, which runs only for routes with requiresAuth.
 * Lookup and ownership are separate steps: findOrFail ignores the tenant, and only
 * ensureSameTenant compares it.
 */
#include "core/api/RequestContext.h"

#include "core/api/HttpAbort.h"
#include "core/api/input/EchoText.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <stdexcept>

namespace mw {

const AuthUser& RequestContext::authUser() const {
    if (!user)
        throw std::logic_error("no signed-in user for this request");
    return *user;
}

std::int64_t RequestContext::tenantId() const {
    return authUser().tenantId();
}
// Null stays null, so a user without a branch is not mistaken for one with a numbered branch.
Json RequestContext::branchId() const {
    const Json& b = authUser().user["branch_id"];
    return b.is_null() ? Json(nullptr) : Json(toInt(b));
}
std::int64_t RequestContext::userId() const {
    return authUser().id();
}
std::string RequestContext::userName() const {
    return authUser().name();
}

bool RequestContext::filled(const std::string& key) const {
    Json v;
    // The query wins even when blank: "?q=" with a body q of "x" gives false.
    if (auto it = request.query.find(key); it != request.query.end()) {
        v = it->second;
    } else if (request.body.is_object() && request.body.contains(key)) {
        v = request.body[key];
    }
    if (v.is_null())
        return false;
    const std::string text = asText(v);
    return text.find_first_not_of(" \t\r\n\f\v") != std::string::npos;
}

std::int64_t RequestContext::routeInt(const std::string& name) const {
    auto it = params.find(name);
    std::int64_t v = 0;
    // A missing parameter and one that is not an integer both give -1 rather than an error.
    if (it == params.end() || !parseIntText(it->second, v))
        return -1;
    return v;
}

Json RequestContext::findOrFail(const std::string& table, const std::string& model, const Json& id) {
    Json row = db.find(table, id);
    if (row.is_null()) {
        throw HttpAbort(404,
                        "No query results for model [App\\Models\\" + model + "] " + echoText(asText(id)));
    }
    return row;
}

void RequestContext::ensureSameTenant(const Json& row) const {
    // The object test comes first, so a null row gets the 403 before a field is read.
    if (!row.is_object() || toInt(row.value("tenant_id", Json())) != tenantId() ||
        row["tenant_id"].is_null()) {
        throw HttpAbort(403, "");
    }
}

Json RequestContext::currentTenant() {
    return db.find("tenants", tenantId());
}

Json RequestContext::timestamps() const {
    // One clock reading serves both fields, so they start out equal.
    const std::string t = dbTimestamp(now());
    return Json{{"created_at", t}, {"updated_at", t}};
}

void RequestContext::audit(const std::string& action, const Json& meta, const AuthUser* approver,
                           const Json& entityId, const Json& entityType) {
    const AuthUser& u = authUser();
    const std::string t = dbTimestamp(now());
    db.insert("audit_logs",
              Json{{"tenant_id", u.tenantId()},
                   {"user_id", u.id()},
                   {"approver_id", approver ? Json(approver->id()) : Json(nullptr)},
                   {"action", action},
                   {"entity_type", entityType},
                   {"entity_id", entityId},
                   {"meta", (meta.is_null() || meta.empty()) ? Json(nullptr) : Json(encodeJson(meta))},
                   {"created_at", t},
                   {"updated_at", t}});
}

// Checks the body only; query and route parameters are not passed to the rules.
Json RequestContext::validate(const Rules& rules) const {
    return runValidation(request.body, rules);
}

}  // namespace mw
