#pragma once
// What the roles tab knows after a load: the shop's roles and the permission matrix the
// backend offers (single permissions, the grid of modules and actions, the default discount
// limit), and how a role's stored keys read as ticks and as summary chips.
#include "core/values/Json.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace mw {

struct RolesScreenState {
    Json roles = Json::array();    // role maps as GET /roles gives them, by name
    Json singles = Json::array();  // {"key", "label", "group"}
    Json grid = Json::array();     // {"module", "label"}
    QStringList actions{QStringLiteral("view"), QStringLiteral("create"), QStringLiteral("edit"),
                        QStringLiteral("delete")};
    Json defaultDiscountPercent = 10;

    // Takes in the replies of GET /roles and GET /roles/matrix; throws when either has another
    // form, leaving the state as it was.
    void take(const Json& rolesReply, const Json& matrixReply);

    // The keys the permissions grant, in their order, with a grid module's module-wide key
    // ("catalog.manage", "catalog.*") replaced by the module's action keys.
    QStringList grants(const Json& permissions) const;
    // The chips of a role's card: a grid module whose every action is granted shows once as
    // "<module>.manage", any other key as itself, in ascending key order.
    QStringList summaryEntries(const Json& role) const;
    // A chip's text, translated.
    QString permissionSummary(const QString& entry) const;

    // The single permissions by group: groups in the order they first occur.
    std::vector<std::pair<QString, std::vector<Json>>> singleGroups() const;
    // The roles another role may copy from: neither the Owner role nor the role itself.
    std::vector<Json> copySources(std::optional<std::int64_t> editedId) const;
    // The default discount limit as written ("10", "12.5").
    QString defaultDiscountText() const;

    const Json* gridModule(const QString& module) const;
};

// A role whose permissions hold "*": it may do everything and is never changed or deleted.
bool isOwnerRoleMap(const Json& role);
// The role's id, or none when the map has no integer id.
std::optional<std::int64_t> roleIdOf(const Json& role);
// The role's name as stored, and as the interface shows it.
QString storedRoleNameOf(const Json& role);
QString roleNameOf(const Json& role);

}  // namespace mw
