/*
 * Turns the replies of the two list calls into members and roles, and picks the roles a user may
 * hand out. A required field that is missing or of another type throws std::invalid_argument. One
 * bad entry therefore rejects the whole load, and old members are never mixed with new roles.
 */
#include "screens/settings/staff/StaffScreenState.h"

#include "screens/settings/staff/RolesScreenState.h"

#include <stdexcept>

namespace mw {

namespace {

// Answers a reference into the reply, which must outlive its use. An empty "data" array is
// accepted and gives an empty list.
const Json& staffListOf(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
        throw std::invalid_argument("The list has an unexpected form.");
    return reply["data"];
}

// The object test comes first because value() itself throws on other types. A missing key becomes
// null and fails the text test below.
QString staffTextOf(const Json& map, const char* key) {
    const Json value = map.is_object() ? map.value(key, Json()) : Json();
    if (!value.is_string())
        throw std::invalid_argument("The list has an unexpected form.");
    return QString::fromStdString(value.get<std::string>());
}

}  // namespace

RoleOption RoleOption::fromJson(const Json& role) {
    const auto id = roleIdOf(role);
    if (!id)
        throw std::invalid_argument("The list has an unexpected form.");
    return RoleOption{*id, staffTextOf(role, "name"), isOwnerRoleMap(role)};
}

StaffMember StaffMember::fromJson(const Json& user) {
    const Json id = user.is_object() ? user.value("id", Json()) : Json();
    if (!id.is_number_integer())
        throw std::invalid_argument("The list has an unexpected form.");
    StaffMember member;
    member.id = id.get<std::int64_t>();
    member.name = staffTextOf(user, "name");
    member.username = staffTextOf(user, "username");
    // A missing key, or a value other than true, counts as no PIN and is not an error.
    member.hasPin = user.value("has_pin", Json()) == Json(true);
    // A missing role and a null one both mean no role, but a role that is present must parse or
    // the member is rejected.
    const Json role = user.value("role", Json());
    if (!role.is_null())
        member.role = RoleOption::fromJson(role);
    return member;
}

void StaffScreenState::take(const Json& usersReply, const Json& rolesReply) {
    std::vector<StaffMember> newMembers;
    for (const Json& user : staffListOf(usersReply))
        newMembers.push_back(StaffMember::fromJson(user));
    std::vector<RoleOption> newRoles;
    for (const Json& role : staffListOf(rolesReply))
        newRoles.push_back(RoleOption::fromJson(role));
    // Both lists are complete by now, and moving them in cannot fail halfway.
    members = std::move(newMembers);
    roles = std::move(newRoles);
}

std::vector<RoleOption> StaffScreenState::offeredRoles(bool holdsEverything) const {
    std::vector<RoleOption> out;
    for (const RoleOption& role : roles)
        if (holdsEverything || !role.owner)
            out.push_back(role);
    return out;
}

QString staffAvatarLetter(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("?");
    // A letter outside the basic plane is two UTF-16 units.
    const int length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

}  // namespace mw
