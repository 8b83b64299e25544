#pragma once
// The permission names a role may hold, as the staff and roles screens offer them, and the
// starter roles a new shop can add in one step.
#include <string>
#include <vector>

namespace mw {

struct PermissionEntry {
    std::string key;
    std::string label;
    std::string group;
};

// One row of the module grid: each cell is module + "." + action ("catalog.edit").
struct MatrixModule {
    std::string module;
    std::string label;
};

struct StarterRole {
    std::string name;
    std::vector<std::string> permissions;
};

// The single permissions, in the order the editors show them.
const std::vector<PermissionEntry>& permissionCatalogue();
const std::vector<MatrixModule>& matrixModules();
// "view", "create", "edit", "delete".
const std::vector<std::string>& gridActions();
// Every name a role may be given: the catalogue keys, "expenses.manage", then every grid cell
// module by module (28 names).
const std::vector<std::string>& allPermissionKeys();
const std::vector<StarterRole>& starterRoles();

}  // namespace mw
