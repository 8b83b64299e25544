#pragma once
// The client for a backend server reached over HTTP. Each call blocks on a local event loop
// until the reply is in (or the transfer times out).
#include "app/client/ApiClient.h"

#include <QByteArray>

#include <memory>

class QNetworkAccessManager;

namespace mw {

class HttpApiClient : public ApiClient {
  public:
    static constexpr const char* defaultBaseUrl = "http://127.0.0.1:8000/api";

    explicit HttpApiClient(std::string baseUrl = defaultBaseUrl);
    ~HttpApiClient() override;

    Json get(const std::string& path) override;
    Json post(const std::string& path, const Json& body = Json::object()) override;
    Json put(const std::string& path, const Json& body = Json::object()) override;
    Json del(const std::string& path) override;

    void setToken(std::optional<std::string> token) override;
    std::optional<std::string> token() const override;
    std::string baseUrl() const override;

    // A reply's status and body to the decoded value; throws ApiError outside 200..299.
    static Json checkResponse(int status, const QByteArray& body);

  private:
    Json send(const QByteArray& verb, const std::string& path, const Json* body);

    std::string baseUrl_;
    std::optional<std::string> token_;
    static constexpr int timeoutMs_ = 30000;  // what a call may take before it fails
    std::unique_ptr<QNetworkAccessManager> network_;
};

}  // namespace mw
