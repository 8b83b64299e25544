#pragma once
// An ApiClient in front of another that counts the calls by method and path and can make
// chosen calls fail, as a lost connection or a refusing backend would.
#include "app/client/ApiClient.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace mwtest {

class CountingApiClient : public mw::ApiClient {
  public:
    explicit CountingApiClient(mw::ApiClient& inner) : inner_(inner) {}

    mw::Json get(const std::string& path) override {
        return call("GET", path, [&] { return inner_.get(path); });
    }
    mw::Json post(const std::string& path, const mw::Json& body = mw::Json::object()) override {
        return call("POST", path, [&] { return inner_.post(path, body); });
    }
    mw::Json put(const std::string& path, const mw::Json& body = mw::Json::object()) override {
        bodies[path] = body;
        return call("PUT", path, [&] { return inner_.put(path, body); });
    }
    mw::Json del(const std::string& path) override {
        return call("DELETE", path, [&] { return inner_.del(path); });
    }
    void setToken(std::optional<std::string> token) override { inner_.setToken(std::move(token)); }
    std::optional<std::string> token() const override { return inner_.token(); }
    std::string baseUrl() const override { return inner_.baseUrl(); }
    mw::ApiDispatcher* localDispatcher() override { return overHttp ? nullptr : inner_.localDispatcher(); }
    // The inner client's reader, its calls counted, failed, refused and rewritten as the
    // window's are (the hooks then run on the worker).
    std::shared_ptr<mw::ApiClient> readerForWorker() override {
        std::shared_ptr<mw::ApiClient> reader = overHttp ? nullptr : inner_.readerForWorker();
        if (!reader)
            return nullptr;
        return std::make_shared<Reader>(*this, std::move(reader));
    }

    int count(const std::string& method, const std::string& path) const {
        auto it = counts.find(method + " " + path);
        return it == counts.end() ? 0 : it->second;
    }
    int countMethod(const std::string& method) const {
        int n = 0;
        for (const auto& [key, c] : counts)
            n += key.rfind(method + " ", 0) == 0 ? c : 0;
        return n;
    }

    // Calls whose "METHOD path" starts with this fail with a connection error.
    std::vector<std::string> failing;
    // Calls whose "METHOD path" starts with a key are refused as the backend refuses a user
    // without the right: 403 "Missing permission: " and the value.
    std::map<std::string, std::string> refusing;
    // Hides the in-process backend, as a client over HTTP has none: work that would read the
    // database on a worker goes through the routes instead.
    bool overHttp = false;
    std::map<std::string, int> counts;
    std::map<std::string, mw::Json> bodies;  // the last PUT body of each path
    // When set, sees every reply (with its "METHOD path") and may change it, as a backend
    // that answered between two other calls would.
    std::function<void(const std::string& key, mw::Json& reply)> rewrite;
    // When set, hears every call (its "METHOD path") before it is sent.
    std::function<void(const std::string& key)> before;

  private:
    class Reader : public mw::ApiClient {
      public:
        Reader(CountingApiClient& counting, std::shared_ptr<mw::ApiClient> inner)
            : counting_(counting), inner_(std::move(inner)) {}
        mw::Json get(const std::string& path) override {
            return counting_.call("GET", path, [&] { return inner_->get(path); });
        }
        mw::Json post(const std::string& path, const mw::Json& body) override {
            return inner_->post(path, body);
        }
        mw::Json put(const std::string& path, const mw::Json& body) override {
            return inner_->put(path, body);
        }
        mw::Json del(const std::string& path) override { return inner_->del(path); }
        void setToken(std::optional<std::string> token) override { inner_->setToken(std::move(token)); }
        std::optional<std::string> token() const override { return inner_->token(); }
        std::string baseUrl() const override { return inner_->baseUrl(); }

      private:
        CountingApiClient& counting_;
        std::shared_ptr<mw::ApiClient> inner_;
    };

    mw::Json call(const std::string& method, const std::string& path, const std::function<mw::Json()>& go) {
        const std::string key = method + " " + path;
        {
            std::lock_guard lock(countsMutex_);
            ++counts[key];
        }
        if (before)
            before(key);
        for (const auto& prefix : failing) {
            if (key.rfind(prefix, 0) == 0)
                throw std::runtime_error("connection lost");
        }
        for (const auto& [prefix, permission] : refusing) {
            if (key.rfind(prefix, 0) == 0)
                throw mw::ApiError(403, "Missing permission: " + permission);
        }
        mw::Json reply = go();
        if (rewrite)
            rewrite(key, reply);
        return reply;
    }

    mw::ApiClient& inner_;
    std::mutex countsMutex_;  // a worker's reads count too
};

}  // namespace mwtest
