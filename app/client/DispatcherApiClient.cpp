#include "app/client/DispatcherApiClient.h"

#include "core/api/ApiDispatcher.h"

namespace mw {

DispatcherApiClient::DispatcherApiClient(ApiDispatcher& dispatcher) : dispatcher_(dispatcher) {}

Json DispatcherApiClient::get(const std::string& path) {
    return dispatcher_.call("GET", path, Json::object());
}

Json DispatcherApiClient::post(const std::string& path, const Json& body) {
    return dispatcher_.call("POST", path, body);
}

Json DispatcherApiClient::put(const std::string& path, const Json& body) {
    return dispatcher_.call("PUT", path, body);
}

Json DispatcherApiClient::del(const std::string& path) {
    return dispatcher_.call("DELETE", path, Json::object());
}

void DispatcherApiClient::setToken(std::optional<std::string> token) {
    dispatcher_.token = std::move(token);
}

std::optional<std::string> DispatcherApiClient::token() const {
    return dispatcher_.token;
}

std::string DispatcherApiClient::baseUrl() const {
    return ApiDispatcher::baseUrl;
}

}  // namespace mw
