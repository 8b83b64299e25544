/*
 * Checks the backend's replies and translates between the permission keys a role stores and what
 * the interface shows of them. take() is the one method that writes the state; the others read
 * what it accepted and can therefore rely on its checks. For a role's card, grants() first expands
 * module-wide keys into action keys, summaryEntries() folds complete modules back into one entry,
 * and permissionSummary() puts each entry into words. Nothing here touches widgets or the network.
 */
#include "screens/settings/staff/RolesScreenState.h"

#include "core/values/NumberText.h"
#include "i18n/MoneyFormat.h"
#include "i18n/RoleName.h"
#include "i18n/Translation.h"

#include <algorithm>
#include <stdexcept>

namespace mw {

namespace {

// A map that is no object, a missing key and a value that is no string all give an empty text, so
// callers can compare the result without a check of their own.
QString textOf(const Json& map, const char* key) {
    const Json value = map.is_object() ? map.value(key, Json()) : Json();
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The result refers into the reply, which must outlive it. The key is tested first because [] on a
// const Json does not check for a missing key.
const Json& dataOf(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data"))
        throw std::invalid_argument("The reply has an unexpected form.");
    return reply["data"];
}

// An empty list passes. Each item is tested for being an object before value() is called on it,
// since value() throws an error of its own on other types.
void requireTexts(const Json& list, std::initializer_list<const char*> keys) {
    if (!list.is_array())
        throw std::invalid_argument("The reply has an unexpected form.");
    for (const Json& item : list)
        for (const char* key : keys)
            if (!item.is_object() || !item.value(key, Json()).is_string())
                throw std::invalid_argument("The reply has an unexpected form.");
}

void addOnce(QStringList& set, const QString& key) {
    if (!set.contains(key))
        set << key;
}

}  // namespace

// Only an entry that is exactly "*" counts; a module-wide key such as "catalog.*" does not make an
// owner. Missing permissions give false.
bool isOwnerRoleMap(const Json& role) {
    const Json permissions = role.is_object() ? role.value("permissions", Json()) : Json();
    return permissions.is_array() && std::any_of(permissions.begin(), permissions.end(), [](const Json& p) {
               return p.is_string() && p.get<std::string>() == "*";
           });
}

// The number 7 gives 7, while the text "7" and the fraction 7.5 give none.
std::optional<std::int64_t> roleIdOf(const Json& role) {
    const Json id = role.is_object() ? role.value("id", Json()) : Json();
    if (!id.is_number_integer())
        return std::nullopt;
    return id.get<std::int64_t>();
}

QString storedRoleNameOf(const Json& role) {
    return textOf(role, "name");
}

QString roleNameOf(const Json& role) {
    return roleDisplayName(storedRoleNameOf(role));
}

void RolesScreenState::take(const Json& rolesReply, const Json& matrixReply) {
    const Json& roleList = dataOf(rolesReply);
    if (!roleList.is_array())
        throw std::invalid_argument("The reply has an unexpected form.");
    for (const Json& role : roleList) {
        const Json permissions = role.is_object() ? role.value("permissions", Json()) : Json();
        // roleIdOf() comes first because it gives none for anything but an object, which keeps
        // role.value() from running on one. Missing or null permissions are accepted and later
        // read as no grants.
        if (!roleIdOf(role) || !role.value("name", Json()).is_string() ||
            !(permissions.is_null() || permissions.is_array()))
            throw std::invalid_argument("The reply has an unexpected form.");
    }
    const Json& matrix = dataOf(matrixReply);
    if (!matrix.is_object())
        throw std::invalid_argument("The reply has an unexpected form.");
    const Json newSingles = matrix.value("singles", Json());
    const Json newGrid = matrix.value("grid", Json());
    const Json newActions = matrix.value("actions", Json());
    const Json percent = matrix.value("default_discount_percent", Json());
    requireTexts(newSingles, {"key", "label", "group"});
    requireTexts(newGrid, {"module", "label"});
    if (!newActions.is_array() || !percent.is_number())
        throw std::invalid_argument("The reply has an unexpected form.");
    QStringList actionKeys;
    for (const Json& a : newActions) {
        if (!a.is_string())
            throw std::invalid_argument("The reply has an unexpected form.");
        actionKeys << QString::fromStdString(a.get<std::string>());
    }
    // The members are assigned only from here on, after the last check that can refuse a reply;
    // moving an assignment up would let a bad reply leave new roles beside an old matrix.
    roles = roleList;
    singles = newSingles;
    grid = newGrid;
    actions = actionKeys;
    defaultDiscountPercent = percent;
}

// The pointer refers into grid, so it is valid only until the next take().
const Json* RolesScreenState::gridModule(const QString& module) const {
    for (const Json& m : grid)
        if (textOf(m, "module") == module)
            return &m;
    return nullptr;
}

// Expanded keys are added at the end and not where the module-wide key stood. With the four
// default actions, "catalog.manage", "catalog.view", "x.y" becomes "catalog.view", "x.y",
// "catalog.create", "catalog.edit", "catalog.delete"; the view key already there is not doubled.
QStringList RolesScreenState::grants(const Json& permissions) const {
    QStringList set;
    if (permissions.is_array())
        for (const Json& key : permissions)
            if (key.is_string())
                addOnce(set, QString::fromStdString(key.get<std::string>()));
    for (const Json& m : grid) {
        const QString module = textOf(m, "module");
        // Both removals are separate statements so that both run: joined by || the second would be
        // skipped after a hit, and a role holding both keys would keep "catalog.*" in the result.
        const bool manage = set.removeAll(module + QStringLiteral(".manage")) > 0;
        const bool star = set.removeAll(module + QStringLiteral(".*")) > 0;
        if (manage || star)
            for (const QString& action : actions)
                addOnce(set, module + QLatin1Char('.') + action);
    }
    return set;
}

QStringList RolesScreenState::summaryEntries(const Json& role) const {
    QStringList sorted = grants(role.is_object() ? role.value("permissions", Json()) : Json());
    std::sort(sorted.begin(), sorted.end());
    QStringList entries;
    for (const QString& key : sorted) {
        const QStringList parts = key.split(QLatin1Char('.'));
        // A key is folded only when its module is in the grid and all actions of that module are
        // granted. With all four catalog keys, "catalog.view" matches actions.front() and adds
        // "catalog.manage" in its place, and the other three add nothing. With one of them
        // missing, the remaining three are listed as themselves.
        const bool gridKey = parts.size() == 2 && gridModule(parts[0]) && actions.contains(parts[1]) &&
                             std::all_of(actions.begin(), actions.end(), [&](const QString& action) {
                                 return sorted.contains(parts[0] + QLatin1Char('.') + action);
                             });
        if (!gridKey)
            entries << key;
        else if (!actions.isEmpty() && parts[1] == actions.front())
            entries << parts[0] + QStringLiteral(".manage");
    }
    return entries;
}

QString RolesScreenState::permissionSummary(const QString& entry) const {
    // Single permissions are searched first, so a key listed there shows its own label even if the
    // part before the dot is also a grid module.
    for (const Json& single : singles) {
        if (textOf(single, "key") != entry)
            continue;
        // The backend's English label, shown in the interface language.
        const QString label = textOf(single, "label");
        return mw::tr(label);
    }
    const QStringList parts = entry.split(QLatin1Char('.'));
    // split() gives at least one part even for an empty entry, so front() is valid. An entry of no
    // known module falls through and is shown as its raw key.
    if (const Json* module = gridModule(parts.front())) {
        const QString moduleLabel = textOf(*module, "label");
        const QString label = mw::tr(moduleLabel);
        if (parts.size() == 2 && parts[1] == QLatin1String("manage"))
            return label + QStringLiteral(": ") + mw::tr("everything");
        return label + QStringLiteral(": ") + mw::tr(parts.back());
    }
    return entry;
}

std::vector<std::pair<QString, std::vector<Json>>> RolesScreenState::singleGroups() const {
    // A vector searched in order, not a map, since a map would sort the groups by name and lose
    // the order of the matrix.
    std::vector<std::pair<QString, std::vector<Json>>> groups;
    for (const Json& single : singles) {
        const QString group = textOf(single, "group");
        auto found =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == group; });
        if (found == groups.end()) {
            groups.emplace_back(group, std::vector<Json>{});
            // emplace_back() may move the vector's storage and invalidate the iterator, so it is
            // taken again.
            found = groups.end() - 1;
        }
        found->second.push_back(single);
    }
    return groups;
}

std::vector<Json> RolesScreenState::copySources(std::optional<std::int64_t> editedId) const {
    std::vector<Json> out;
    // Without an edited id, as for a new role, only the Owner role is left out; with id 3, role 3
    // is skipped too.
    for (const Json& role : roles)
        if (!isOwnerRoleMap(role) && (!editedId || roleIdOf(role) != editedId))
            out.push_back(role);
    return out;
}

QString RolesScreenState::defaultDiscountText() const {
    // take() accepts only a number here and the initial value is 10, so get() does not meet
    // another type.
    return formatDecimal(defaultDiscountPercent.get<double>(), 4);
}

}  // namespace mw
