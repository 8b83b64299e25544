#pragma once
#include "core/values/Json.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mw {

class RequestContext;

// A handler answers the whole reply map or raises (HttpAbort or any other error).
using Handler = std::function<Json(RequestContext&)>;

// A route that answers the holders of any one of these permissions.
struct AnyPermission {
    std::vector<std::string> names;
};

struct Route {
    std::string method;
    std::string path;  // "/users/{user}"
    Handler handler;
    // The caller needs one of these, each read by permits(); none: any signed-in user.
    std::vector<std::string> permissions;
    bool requiresAuth = true;
    std::vector<std::string> paramNames;

    Route(std::string method, std::string path, Handler handler, std::vector<std::string> permissions = {},
          bool requiresAuth = true);

    // The decoded path parameters, or nothing when the method or the whole path does not match.
    std::optional<std::map<std::string, std::string>> matchPath(const std::string& method,
                                                                const std::string& path) const;

  private:
    // The path split at "/": literal segments and parameter segments ({name}).
    struct Segment {
        std::string text;
        bool param;
    };
    std::vector<Segment> segments_;
};

class RouteTable {
  public:
    void add(const std::string& method, const std::string& path, Handler handler,
             std::optional<std::string> permission = std::nullopt, bool requiresAuth = true);
    void add(const std::string& method, const std::string& path, Handler handler, AnyPermission anyOf);
    struct Match {
        const Route* route;
        std::map<std::string, std::string> params;
    };
    std::optional<Match> match(const std::string& method, const std::string& path) const;
    const std::vector<Route>& routes() const { return routes_; }

  private:
    std::vector<Route> routes_;
};

}  // namespace mw
