#pragma once
// The in-process client: every call goes straight to the dispatcher on the calling thread.
// Reads on a worker go through dispatchers of their own over connections of their own
// (readerForWorker), as a connection serves one thread at a time.
#include "app/client/ApiClient.h"

#include <memory>

namespace mw {

class ApiDispatcher;

class DispatcherApiClient : public ApiClient {
  public:
    explicit DispatcherApiClient(ApiDispatcher& dispatcher);

    Json get(const std::string& path) override;
    Json post(const std::string& path, const Json& body = Json::object()) override;
    Json put(const std::string& path, const Json& body = Json::object()) override;
    Json del(const std::string& path) override;

    // The token lives on the dispatcher itself (ApiDispatcher::token).
    void setToken(std::optional<std::string> token) override;
    std::optional<std::string> token() const override;
    std::string baseUrl() const override;  // "local://app", never used to reach anything

    ApiDispatcher& dispatcher() { return dispatcher_; }
    ApiDispatcher* localDispatcher() override { return &dispatcher_; }
    // Its connections are opened on the worker that first needs one and kept for later reads.
    std::shared_ptr<ApiClient> readerForWorker() override;

    struct ReadConnections;

  private:
    ApiDispatcher& dispatcher_;
    std::shared_ptr<ReadConnections> readers_;
};

}  // namespace mw
