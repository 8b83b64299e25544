#pragma once
// The staff tab's view of the shop's sign-in accounts and of the roles they can be given.
#include "core/values/Json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace mw {

struct RoleOption {
    std::int64_t id = 0;
    QString name;
    bool owner = false;  // its permissions hold "*"

    // Throws when the map has no integer "id" or no text "name".
    static RoleOption fromJson(const Json& role);
};

struct StaffMember {
    std::int64_t id = 0;
    QString name;
    QString username;
    bool hasPin = false;
    std::optional<RoleOption> role;

    // Throws when "id" is not an integer or "name" or "username" is not a text.
    static StaffMember fromJson(const Json& user);
};

struct StaffScreenState {
    std::vector<StaffMember> members;  // the active accounts, by name
    std::vector<RoleOption> roles;     // by name

    // Takes in the replies of GET /users and GET /roles; throws when either has another form,
    // leaving the state as it was.
    void take(const Json& usersReply, const Json& rolesReply);
    // The roles a user may hand out: the Owner role only by one who holds everything, as the
    // backend allows.
    std::vector<RoleOption> offeredRoles(bool holdsEverything) const;
};

// The first character of the name in upper case; "?" for an empty name.
QString staffAvatarLetter(const QString& name);

}  // namespace mw
