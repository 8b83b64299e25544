#pragma once
// An ApiClient whose every answer comes from the test: a function of the method, the path and
// the body; it records each call in turn.
#include "app/client/ApiClient.h"

#include <functional>
#include <string>
#include <vector>

namespace mwtest {

class ScriptedApiClient : public mw::ApiClient {
  public:
    struct Call {
        std::string method;
        std::string path;
        mw::Json body;
    };
    using Answer = std::function<mw::Json(const Call& call)>;

    explicit ScriptedApiClient(Answer answer) : answer_(std::move(answer)) {}

    mw::Json get(const std::string& path) override { return call({"GET", path, nullptr}); }
    mw::Json post(const std::string& path, const mw::Json& body) override {
        return call({"POST", path, body});
    }
    mw::Json put(const std::string& path, const mw::Json& body) override { return call({"PUT", path, body}); }
    mw::Json del(const std::string& path) override { return call({"DELETE", path, nullptr}); }
    void setToken(std::optional<std::string> token) override { token_ = std::move(token); }
    std::optional<std::string> token() const override { return token_; }
    std::string baseUrl() const override { return "scripted:"; }

    std::vector<Call> calls;

  private:
    mw::Json call(Call c) {
        calls.push_back(c);
        return answer_(c);
    }

    Answer answer_;
    std::optional<std::string> token_;
};

}  // namespace mwtest
