/*
 * Holds the fixed lists of permissions, modules, actions and starter roles. allPermissionKeys
 * builds its flat list from the first three, so a key added to one of them turns up there too.
 * Each list is made on the first call and lives until the program ends, so the returned references
 * stay valid.
 */
#include "core/api/auth/PermissionCatalogue.h"

namespace mw {

// Role rows store these keys as text, as setup does with "pos.sell" for the Cashier, so renaming
// one here leaves stored roles with the old key.
const std::vector<PermissionEntry>& permissionCatalogue() {
    static const std::vector<PermissionEntry> entries{
        {"pos.sell", "Sell at the till", "Till"},
        {"pos.return", "Process returns (needs manager PIN)", "Till"},
        {"pos.return.unrestricted", "Approve returns and refunds", "Till"},
        {"pos.discount.unlimited", "Give discounts above the cashier limit", "Till"},
        {"pos.price_override", "Change item prices at the till", "Till"},
        {"catalog.manage", "Manage products, categories, suppliers, stock", "Back office"},
        {"purchasing.manage", "Purchase orders and receiving stock", "Back office"},
        {"customers.manage", "Manage customers and store credit", "Back office"},
        {"reports.view", "See reports, profit and the activity log", "Management"},
        {"users.manage", "Manage staff and roles", "Management"},
        {"settings.manage", "Change shop settings, backups", "Management"},
    };
    return entries;
}

// Each module added here brings four more keys, one for each grid action.
const std::vector<MatrixModule>& matrixModules() {
    static const std::vector<MatrixModule> modules{
        {"catalog", "Products, categories, units, stock"},
        {"purchasing", "Purchase orders and suppliers"},
        {"customers", "Customers and store credit"},
        {"expenses", "Expenses"},
    };
    return modules;
}

const std::vector<std::string>& gridActions() {
    static const std::vector<std::string> actions{"view", "create", "edit", "delete"};
    return actions;
}

const std::vector<std::string>& allPermissionKeys() {
    // Eleven catalogue keys, "expenses.manage" and four modules times four actions make 28, in
    // that order.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (const auto& entry : permissionCatalogue())
            out.push_back(entry.key);
        // Added by itself because the catalogue has no entry for it; Manager and Accountant below
        // use it.
        out.push_back("expenses.manage");
        for (const auto& m : matrixModules()) {
            for (const auto& action : gridActions())
                out.push_back(m.module + "." + action);
        }
        return out;
    }();
    return keys;
}

// Keys must be spelled as allPermissionKeys lists them. Owner and Cashier are not here, as
// AuthController::setup inserts them itself.
const std::vector<StarterRole>& starterRoles() {
    static const std::vector<StarterRole> roles{
        {"Manager",
         {"pos.sell", "pos.return", "pos.return.unrestricted", "pos.discount.unlimited", "pos.price_override",
          "catalog.manage", "purchasing.manage", "customers.manage", "expenses.manage", "reports.view"}},
        {"Stock keeper",
         {"catalog.view", "catalog.create", "catalog.edit", "purchasing.view", "purchasing.create",
          "purchasing.edit"}},
        {"Accountant",
         {"reports.view", "expenses.manage", "catalog.view", "purchasing.view", "customers.view"}},
        {"Waiter", {"pos.sell"}},
    };
    return roles;
}

}  // namespace mw
