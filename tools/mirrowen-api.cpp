// mirrowen-api DATA_FOLDER: opens a data folder as the program does and answers API requests
// read as JSON lines on standard input, one JSON line out per request. A developer's tool for
// end-to-end tests and benchmarks.
#include "core/api/ApiDispatcher.h"
#include "core/api/ApiError.h"
#include "core/api/input/Input.h"
#include "tools/ToolShop.h"

#include <iostream>
#include <memory>
#include <string>

namespace {

mw::Json errorBody(const mw::ApiError& e) {
    mw::Json body{{"message", e.message}};
    if (!e.errors.is_null()) body["errors"] = e.errors;
    if (e.code) body["code"] = *e.code;
    return body;
}

mw::Json answer(mw::ApiDispatcher& api, const std::string& line) {
    // Lists and maps below the deepest a body may go are dropped while parsing, before anything
    // copies them: the library copies by recursion, and a hostile line would exhaust the stack.
    bool tooDeep = false;
    mw::Json request = mw::Json::parse(
        line,
        [&tooDeep](int depth, mw::Json::parse_event_t event, mw::Json&) {
            const bool opens =
                event == mw::Json::parse_event_t::object_start || event == mw::Json::parse_event_t::array_start;
            if (opens && static_cast<std::size_t>(depth) > mw::kMaxBodyDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    if (tooDeep) return {{"status", 400}, {"body", {{"message", "The request body is nested too deeply."}}}};
    if (request.is_discarded() || !request.is_object()) {
        return {{"status", 400}, {"body", {{"message", "Each line must be one JSON object."}}}};
    }
    const mw::Json method = request.value("method", mw::Json());
    const mw::Json path = request.value("path", mw::Json());
    if (!method.is_string() || !path.is_string()) {
        return {{"status", 400}, {"body", {{"message", "A request needs a text \"method\" and a text \"path\"."}}}};
    }
    const mw::Json token = request.value("token", mw::Json());
    if (!token.is_null() && !token.is_string()) {
        return {{"status", 400}, {"body", {{"message", "The \"token\" must be a text."}}}};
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
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << answer(api, line).dump(-1, ' ', false, mw::Json::error_handler_t::replace) << "\n";
        std::cout.flush();
    }
    return 0;
}
