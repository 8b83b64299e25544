/*
 * Sends each API call as a JSON request and waits for the reply in a nested event loop. The four
 * verbs go through send, which adds the token and passes the status and body on to checkResponse.
 * That function separates a decoded value from a refusal of the backend (ApiError), while a call
 * without any HTTP status becomes a runtime_error.
 */
#include "app/client/HttpApiClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <stdexcept>

namespace mw {

HttpApiClient::HttpApiClient(std::string baseUrl)
    : baseUrl_(std::move(baseUrl)), network_(std::make_unique<QNetworkAccessManager>()) {}

HttpApiClient::~HttpApiClient() = default;

Json HttpApiClient::get(const std::string& path) {
    return send("GET", path, nullptr);
}

Json HttpApiClient::post(const std::string& path, const Json& body) {
    return send("POST", path, &body);
}

Json HttpApiClient::put(const std::string& path, const Json& body) {
    return send("PUT", path, &body);
}

Json HttpApiClient::del(const std::string& path) {
    return send("DELETE", path, nullptr);
}

void HttpApiClient::setToken(std::optional<std::string> token) {
    token_ = std::move(token);
}

std::optional<std::string> HttpApiClient::token() const {
    return token_;
}

std::string HttpApiClient::baseUrl() const {
    return baseUrl_;
}

Json HttpApiClient::checkResponse(int status, const QByteArray& body) {
    const bool success = status >= 200 && status <= 299;
    // An empty body counts as an empty object, so a 204 answers {} and an empty 500 becomes
    // "Request failed".
    Json decoded = Json::object();
    if (!body.isEmpty()) {
        try {
            decoded = Json::parse(body.constData(), body.constData() + body.size());
        } catch (const Json::exception&) {
            // A success that is not JSON is a broken reply; a refusal keeps its status and
            // reads as "Request failed" (an HTML error page from a proxy, say).
            if (success)
                throw;
            // Null is not an object, so the refusal takes the plain "Request failed" path below.
            decoded = nullptr;
        }
    }
    if (success)
        return decoded;
    if (!decoded.is_object())
        throw ApiError(status, "Request failed");
    // Each part is optional. A 422 with {"message": "Bad name", "code": 7} gives ApiError(422,
    // "Bad name") with null errors and no code, as 7 is not a string.
    auto message = decoded.find("message");
    auto code = decoded.find("code");
    Json errors = decoded.contains("errors") ? decoded["errors"] : Json(nullptr);
    std::optional<std::string> codeText;
    if (code != decoded.end() && code->is_string())
        codeText = code->get<std::string>();
    throw ApiError(status,
                   message != decoded.end() && message->is_string() ? message->get<std::string>()
                                                                    : std::string("Request failed"),
                   std::move(errors), std::move(codeText));
}

Json HttpApiClient::send(const QByteArray& verb, const std::string& path, const Json* body) {
    const std::optional<std::string> token = token_;  // read when the call starts
    QNetworkRequest request(QUrl(QString::fromStdString(baseUrl_ + path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    if (token)
        request.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(*token));
    // A stalled transfer is aborted, which also emits finished, so the loop below ends.
    request.setTransferTimeout(timeoutMs_);

    QByteArray payload;
    if (body)
        payload = QByteArray::fromStdString(body->dump());
    // A null body sends no payload at all, as for GET and DELETE; an empty object still sends
    // "{}".
    QNetworkReply* reply = body ? network_->sendCustomRequest(request, verb, payload)
                                : network_->sendCustomRequest(request, verb);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, and the loop would wait
    // for good. User input is held back meanwhile, but timers and other events still run, so code
    // elsewhere can be entered during a call.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray bytes = reply->readAll();
    const QString failure = reply->errorString();
    reply->deleteLater();
    // The test is on the status, not on the reply's error, because Qt reports a 404 or 500 as an
    // error too; those have a status and go on to checkResponse.
    if (!status.isValid()) {
        // No HTTP reply at all: refused connection, time-out, unknown host.
        throw std::runtime_error("Could not reach " + baseUrl_ + ": " + failure.toStdString());
    }
    return checkResponse(status.toInt(), bytes);
}

}  // namespace mw
