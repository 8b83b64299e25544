// mirrowen-api DATA_FOLDER: opens a data folder as the program does and answers API requests
// read as JSON lines on standard input, one JSON line out per request. A developer's tool for
// end-to-end tests and benchmarks.
#include "core/api/ApiDispatcher.h"
#include "core/api/ApiError.h"
#include "core/api/input/Input.h"
#include "core/memory/HeapReuse.h"
#include "tools/BoundedJsonReader.h"
#include "tools/ToolShop.h"

#include <iostream>
#include <memory>
#include <string>

namespace {

mw::Json errorBody(const mw::ApiError& e) {
    mw::Json body{{"message", e.message}};
    if (!e.errors.is_null())
        body["errors"] = e.errors;
    if (e.code)
        body["code"] = *e.code;
    return body;
}

mw::Json answer(mw::ApiDispatcher& api, const std::string& line) {
    const mw::BoundedJsonReader::Result read = mw::BoundedJsonReader::read(line);
    if (read.tooDeep)
        return {{"status", 400}, {"body", {{"message", "The request body is nested too deeply."}}}};
    const mw::Json& request = read.value;
    if (!read.valid || !request.is_object()) {
        return {{"status", 400}, {"body", {{"message", "Each line must be one JSON object."}}}};
    }
    const mw::Json method = request.value("method", mw::Json());
    const mw::Json path = request.value("path", mw::Json());
    if (!method.is_string() || !path.is_string()) {
        return {{"status", 400},
                {"body", {{"message", "A request needs a text \"method\" and a text \"path\"."}}}};
    }
    const mw::Json token = request.value("token", mw::Json());
    if (!token.is_null() && !token.is_string()) {
        return {{"status", 400}, {"body", {{"message", "The \"token\" must be a text."}}}};
    }
    if (read.cut) {
        // What was kept breaks a bound the dispatcher names; a line cut only by its values in all
        // is refused here, as it would be whole.
        if (const auto refusal = mw::refusedBody(request.value("body", mw::Json::object()))) {
            return {{"status", refusal->status},
                    {"body", errorBody(mw::ApiError(refusal->status, refusal->message, refusal->errors))}};
        }
        return {{"status", 422}, {"body", {{"message", "The request body is too large."}}}};
    }
    api.token = token.is_string() ? std::optional<std::string>(token.get<std::string>()) : std::nullopt;
    try {
        mw::Json reply = api.call(method.get<std::string>(), path.get<std::string>(),
                                  request.value("body", mw::Json::object()));
        return {{"status", 200}, {"body", std::move(reply)}};
    } catch (const mw::ApiError& e) {
        return {{"status", e.status}, {"body", errorBody(e)}};
    } catch (const std::exception& e) {
        return {{"status", 500}, {"body", {{"message", e.what()}}}};
    }
}

}  // namespace

int main(int argc, char** argv) {
    // As the program does, so a route timed through the tool costs what it costs in the program.
    mw::keepFreedHeapForReuse();
    if (argc != 2) {
        std::cerr << "usage: mirrowen-api DATA_FOLDER\n";
        return 2;
    }
    const std::unique_ptr<mw::ToolShop> shop = mw::ToolShop::open(argv[1]);
    if (!shop)
        return 1;
    mw::ApiDispatcher& api = shop->api();
    std::string line;
    std::ios::sync_with_stdio(false);
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::cout << answer(api, line).dump(-1, ' ', false, mw::Json::error_handler_t::replace) << "\n";
        std::cout.flush();
    }
    return 0;
}
