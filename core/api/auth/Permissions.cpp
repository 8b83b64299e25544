/*
 * Decides whether the permission names a caller holds satisfy the name an action requires.
 * Wildcards and exact names are tried first; a required ".manage" name can then also be met by the
 * single grid action that fits the HTTP method. All comparisons are case-sensitive text matches on
 * the held list.
 */
#include "core/api/auth/Permissions.h"

#include <algorithm>
#include <cctype>

namespace mw {

namespace {
bool has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

bool permissionMatches(const std::vector<std::string>& permissions, const std::string& name) {
    if (has(permissions, "*") || has(permissions, name))
        return true;
    // The area ends at the first dot: "catalog.edit" is also met by "catalog.*", and a name
    // without a dot, such as "pos", by "pos.*".
    const auto dot = name.find('.');
    const std::string area = dot == std::string::npos ? name : name.substr(0, dot);
    return has(permissions, area + ".*");
}

bool permits(const std::vector<std::string>& permissions, const std::string& required,
             const std::string& method) {
    if (permissionMatches(permissions, required))
        return true;
    const std::string suffix = ".manage";
    // The length test also keeps the subtraction below from wrapping round, and refuses a bare
    // ".manage" with no area.
    if (required.size() <= suffix.size() ||
        required.compare(required.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string base = required.substr(0, required.size() - suffix.size());
    std::string m = method;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return std::toupper(c); });
    if (m == "POST")
        return has(permissions, base + ".create");
    if (m == "PUT" || m == "PATCH")
        return has(permissions, base + ".edit");
    if (m == "DELETE")
        return has(permissions, base + ".delete");
    // For GET and the rest, holding one action is enough: "catalog.delete" alone satisfies
    // "catalog.manage" on a GET.
    for (const char* action : {".view", ".create", ".edit", ".delete"}) {
        if (has(permissions, base + action))
            return true;
    }
    return false;
}

bool permitsAny(const std::vector<std::string>& permissions, const std::vector<std::string>& anyOf,
                const std::string& method) {
    // An empty anyOf gives false, even for a holder of "*".
    return std::any_of(anyOf.begin(), anyOf.end(),
                       [&](const std::string& required) { return permits(permissions, required, method); });
}

std::string permissionsText(const std::vector<std::string>& anyOf) {
    std::string text;
    for (const std::string& name : anyOf)
        text += (text.empty() ? "" : " or ") + name;
    return text;
}

}  // namespace mw
