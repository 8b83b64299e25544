#pragma once
// The one way screens talk to the backend. Calls are synchronous: they return the decoded
// reply or throw. A refusal of the backend is an mw::ApiError (status, message, per-field
// errors, code); any other failure (no connection, a reply that is not JSON, a fault in a
// handler) is thrown as it is, so screens can tell "the backend said no" from "it broke".
#include "core/api/ApiError.h"
#include "core/values/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mw {

class ApiDispatcher;

class ApiClient {
  public:
    virtual ~ApiClient() = default;

    // path starts with "/" and may carry a query after "?".
    virtual Json get(const std::string& path) = 0;
    virtual Json post(const std::string& path, const Json& body = Json::object()) = 0;
    virtual Json put(const std::string& path, const Json& body = Json::object()) = 0;
    virtual Json del(const std::string& path) = 0;

    // The bearer token carried by every call while set; read when a call starts.
    virtual void setToken(std::optional<std::string> token) = 0;
    virtual std::optional<std::string> token() const = 0;
    virtual std::string baseUrl() const = 0;

    // The in-process backend behind this client, or none over HTTP. Work that reads the
    // database through a connection of its own (a backup on a worker) starts from it.
    virtual ApiDispatcher* localDispatcher() { return nullptr; }

    // A client for reads on a worker thread (ScreenCall::ReadLine): it reaches the same
    // backend through a database connection of its own, carries this client's token as it is
    // now, and refuses writes, which stay on the window's thread. None where reads cannot leave
    // the window's thread. Made on the window's thread; used by one worker at a time.
    virtual std::shared_ptr<ApiClient> readerForWorker() { return nullptr; }
};

// The shop's settings as GET /app-settings answers them, asked for each time it is called (the
// printers' settings read them so).
inline std::function<Json()> appSettingsReply(ApiClient& api) {
    return [&api] { return api.get("/app-settings"); };
}

}  // namespace mw
