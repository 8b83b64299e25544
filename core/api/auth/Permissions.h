#pragma once
#include <string>
#include <vector>

namespace mw {

// "*", the name itself, or its area followed by ".*".
bool permissionMatches(const std::vector<std::string>& permissions, const std::string& name);
// permissionMatches, plus the ".manage" rule: POST needs .create, PUT/PATCH .edit, DELETE
// .delete, and any other method one of .view/.create/.edit/.delete.
bool permits(const std::vector<std::string>& permissions, const std::string& required,
             const std::string& method);
// permits for at least one of the required names.
bool permitsAny(const std::vector<std::string>& permissions, const std::vector<std::string>& anyOf,
                const std::string& method);
// The names as a refusal states them: "pos.sell", or "pos.sell or catalog.manage".
std::string permissionsText(const std::vector<std::string>& anyOf);

}  // namespace mw
