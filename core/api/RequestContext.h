#pragma once
#include "core/api/ApiRequest.h"
#include "core/api/auth/AuthUser.h"
#include "core/api/input/Validation.h"
#include "core/values/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace mw {

class Db;

// What a route handler gets: the request, the database, the signed-in user and helpers.
class RequestContext {
  public:
    RequestContext(Db& db, ApiRequest request, std::map<std::string, std::string> params,
                   std::string dataFolder)
        : db(db), request(std::move(request)), params(std::move(params)), dataFolder(std::move(dataFolder)) {}

    Db& db;
    ApiRequest request;
    std::map<std::string, std::string> params;
    std::string dataFolder;
    std::optional<AuthUser> user;

    // The signed-in user (raises when there is none: only signed-in routes call these).
    const AuthUser& authUser() const;
    std::int64_t tenantId() const;
    Json branchId() const;  // integer or null
    std::int64_t userId() const;
    std::string userName() const;

    // The query's value for the key, else the body's: not null and not blank.
    bool filled(const std::string& key) const;
    // The path parameter as a whole number; -1 when missing or not a whole number.
    std::int64_t routeInt(const std::string& name) const;
    Json findOrFail(const std::string& table, const std::string& model, const Json& id);
    void ensureSameTenant(const Json& row) const;
    Json currentTenant();
    Json timestamps() const;
    void audit(const std::string& action, const Json& meta = Json::object(),
               const AuthUser* approver = nullptr, const Json& entityId = nullptr,
               const Json& entityType = nullptr);
    Json validate(const Rules& rules) const;
};

}  // namespace mw
