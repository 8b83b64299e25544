/*
 * Keeps one bearer token in step between the API client, which sends it, and the preference store,
 * which keeps it for the next start. A login puts it in both places, restore tries the stored one
 * against /auth/me, and a logout or a failed restore removes it from both.
 */
#include "app/client/AuthSession.h"

#include "app/client/ApiClient.h"
#include "app/state/PreferenceStore.h"

#include <stdexcept>

namespace mw {

AuthSession::AuthSession(ApiClient& api, PreferenceStore& preferences)
    : api_(api), preferences_(preferences) {}

Json AuthSession::login(const std::string& username, const std::string& password) {
    const Json reply = api_.post("/auth/login", Json{{"username", username}, {"password", password}});
    if (!reply.is_object() || !reply.contains("token") || !reply["token"].is_string() ||
        !reply.contains("user") || !reply["user"].is_object()) {
        throw std::runtime_error("The sign-in reply holds no token or no user.");
    }
    // Reached once the whole reply has passed the check, so a malformed reply leaves an earlier
    // token in place.
    setToken(reply["token"].get<std::string>());
    return reply["user"];
}

void AuthSession::setToken(const std::string& token) {
    api_.setToken(token);
    preferences_.setValue(tokenKey, QString::fromStdString(token));
}

std::optional<Json> AuthSession::restore() {
    const std::optional<QString> stored = preferences_.value(tokenKey);
    if (!stored)
        return std::nullopt;
    try {
        // The token must be on the client before the request, as it is what identifies the user.
        api_.setToken(stored->toStdString());
        Json user = api_.get("/auth/me");
        if (!user.is_object())
            throw std::runtime_error("The reply of /auth/me is not a user.");
        return user;
    } catch (...) {
        // Whatever went wrong, the token is not trusted again: the next start signs in anew.
        forgetToken();
        return std::nullopt;
    }
}

void AuthSession::logout() {
    try {
        // Sent before forgetToken, while the client still carries the token that is to be ended.
        api_.post("/auth/logout", Json::object());
    } catch (...) {
        // Signing out works without the backend: the token is dropped here in any case.
    }
    forgetToken();
}

void AuthSession::forgetToken() {
    api_.setToken(std::nullopt);
    preferences_.remove(tokenKey);
}

}  // namespace mw
