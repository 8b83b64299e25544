#pragma once
#include "core/values/Json.h"

#include <map>
#include <optional>
#include <string>

namespace mw {

// One in-process request, as the client hands it to the dispatcher.
struct ApiRequest {
    std::string method;                        // upper case
    std::string path;                          // leading "/", no query, escapes kept
    std::map<std::string, std::string> query;  // decoded
    Json body = Json::object();                // after normalizeInput
    std::optional<std::string> token;
};

// What the dispatcher answers: the whole reply map. There is no status: anything that is
// not an abort is a success.
struct ApiResponse {
    Json data;
};

}  // namespace mw
