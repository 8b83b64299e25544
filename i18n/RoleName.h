#pragma once
// The name of a role as the interface shows it. The roles the program creates itself are stored
// under their English names; those are shown in the interface language, while a name the shop
// gave a role is shown as typed.
#include <QString>

namespace mw {

QString roleDisplayName(const QString& storedName);
// The name to store for what the role name field holds: the shown name of a built-in role left
// as it was keeps the stored English name.
QString roleNameToStore(const QString& typed, const QString& storedName);

}  // namespace mw
