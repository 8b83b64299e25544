/*
 * Keeps the table of routes and finds the one that answers a request. A pattern is cut at "/"
 * once, when its Route is built, and each request path is cut the same way and compared segment by
 * segment. Path parameters are picked up during that comparison, so a match brings its values
 * along. A bad pattern raises at registration, before any request reaches it.
 */
#include "core/api/Route.h"

#include "core/api/input/UrlText.h"

#include <stdexcept>

namespace mw {

namespace {
// Empty parts are kept: "/users/5" gives "", "users", "5", and "/users/" gives "", "users", "". So
// a trailing slash makes a different path.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

bool isParamName(const std::string& s) {
    if (s.empty())
        return false;
    // The unsigned char keeps isalnum defined for bytes above 127.
    for (unsigned char c : s) {
        if (!(std::isalnum(c) || c == '_'))
            return false;
    }
    return true;
}
}  // namespace

Route::Route(std::string m, std::string p, Handler h, std::vector<std::string> perms, bool auth)
    : method(std::move(m)),
      path(std::move(p)),
      handler(std::move(h)),
      permissions(std::move(perms)),
      requiresAuth(auth) {
    // Parameters always fill a whole segment in our routes, so matching by segment is the
    // same as matching "([^/]+)" in place of each parameter.
    for (const auto& part : splitPath(path)) {
        // More than two characters means at least one between the braces; "{}" falls through to
        // the throw below, as does "{a-b}".
        if (part.size() > 2 && part.front() == '{' && part.back() == '}' &&
            isParamName(part.substr(1, part.size() - 2))) {
            segments_.push_back({part.substr(1, part.size() - 2), true});
            paramNames.push_back(segments_.back().text);
        } else {
            if (part.find('{') != std::string::npos || part.find('}') != std::string::npos) {
                throw std::logic_error("route parameter must fill a whole segment: " + path);
            }
            segments_.push_back({part, false});
        }
    }
}

std::optional<std::map<std::string, std::string>> Route::matchPath(const std::string& m,
                                                                   const std::string& p) const {
    if (m != method)
        return std::nullopt;
    const auto parts = splitPath(p);
    if (parts.size() != segments_.size())
        return std::nullopt;
    std::map<std::string, std::string> params;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& seg = segments_[i];
        if (seg.param) {
            if (parts[i].empty())
                return std::nullopt;
            // Decoded only after the split, so an encoded slash in a value does not add a segment.
            // If a pattern repeats a name, the last value stays.
            params[seg.text] = percentDecode(parts[i], false);
        } else if (parts[i] != seg.text) {
            return std::nullopt;
        }
    }
    return params;
}

void RouteTable::add(const std::string& method, const std::string& path, Handler handler,
                     std::optional<std::string> permission, bool requiresAuth) {
    std::vector<std::string> permissions;
    if (permission)
        permissions.push_back(std::move(*permission));
    routes_.emplace_back(method, path, std::move(handler), std::move(permissions), requiresAuth);
}

// requiresAuth is left at its default, true: a permission needs a signed-in user.
void RouteTable::add(const std::string& method, const std::string& path, Handler handler,
                     AnyPermission anyOf) {
    routes_.emplace_back(method, path, std::move(handler), std::move(anyOf.names));
}

// The first route added wins, so "/users/new" must be added before "/users/{user}". The result
// points into routes_, and a later add() may move the routes, so add them all before matching.
std::optional<RouteTable::Match> RouteTable::match(const std::string& method, const std::string& path) const {
    for (const auto& r : routes_) {
        if (auto params = r.matchPath(method, path))
            return Match{&r, std::move(*params)};
    }
    return std::nullopt;
}

}  // namespace mw
