#pragma once
// Sign-in over an ApiClient, keeping the bearer token under "auth_token" in the preference
// store so the next start can resume it.
#include "core/values/Json.h"

#include <optional>
#include <string>

namespace mw {

class ApiClient;
class PreferenceStore;

class AuthSession {
  public:
    static constexpr const char* tokenKey = "auth_token";

    AuthSession(ApiClient& api, PreferenceStore& preferences);

    // POST /auth/login; answers the user map. A refusal is an ApiError; a reply without a
    // text "token" and a map "user" is a std::runtime_error.
    Json login(const std::string& username, const std::string& password);
    // Puts the token on the client, then stores it.
    void setToken(const std::string& token);
    // The user of the stored token, or nothing. Any failure drops the stored token.
    std::optional<Json> restore();
    // POST /auth/logout (its failure ignored), then forgets the token everywhere.
    void logout();

    ApiClient& api() { return api_; }

  private:
    void forgetToken();

    ApiClient& api_;
    PreferenceStore& preferences_;
};

}  // namespace mw
