#pragma once
// Who may call each route of the program: one row per registered route. The permission walk
// (tests/core/api/RoutePermissionTableTest.cpp) goes over the whole route table and fails for
// a route without a row, so a new route gets its line in RoutePermissionTable.cpp.
#include <string>
#include <vector>

namespace mwtest {

struct RoutePermission {
    const char* method;
    const char* path;        // as registered: "/users/{user}"
    const char* permission;  // what the route needs ("a or b": either), or one of the two markers below
};

// No sign-in needed at all.
inline constexpr const char* kPublic = "(public)";
// Any signed-in user, whatever their role.
inline constexpr const char* kSignedIn = "(signed in)";

const std::vector<RoutePermission>& routePermissionTable();

}  // namespace mwtest
