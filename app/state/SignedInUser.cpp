/*
 * Turns the signed-in user's JSON map into typed fields and answers permission questions from the
 * resulting list of strings. take replaces each field, so a key that is absent or of another type
 * leaves its field empty rather than keeping the previous user's value. The checks then look for
 * exact names, an area's ".*" and the lone "*".
 */
#include "app/state/SignedInUser.h"

namespace mw {

namespace {

std::optional<std::int64_t> optionalInt(const Json& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<std::int64_t>();
}

std::optional<QString> optionalText(const Json& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// A permission that is not a string is kept as its JSON text, so the number 7 becomes "7".
QString permissionText(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

}  // namespace

void SignedInUser::take(const Json& user) {
    userId_ = optionalInt(user, "id");
    tenantId_ = optionalInt(user, "tenant_id");
    userName_ = optionalText(user, "name");
    roleName_ = optionalText(user, "role");
    permissions_.clear();
    if (auto it = user.find("permissions"); it != user.end() && it->is_array()) {
        for (const auto& p : *it)
            permissions_ << permissionText(p);
    }
}

void SignedInUser::clear() {
    userId_.reset();
    tenantId_.reset();
    userName_.reset();
    roleName_.reset();
    permissions_.clear();
}

bool SignedInUser::hasPermission(const QString& permission) const {
    if (permissions_.contains(QStringLiteral("*")) || permissions_.contains(permission))
        return true;
    // The area ends at the first dot, so "sales.refund.own" is also granted by "sales.*"; a name
    // without a dot is its own area.
    const auto dot = permission.indexOf(QLatin1Char('.'));
    const QString area = dot < 0 ? permission : permission.left(dot);
    return permissions_.contains(area + QStringLiteral(".*"));
}

// The area's ".manage" stands in for any action: can("sales", "edit") holds with "sales.manage"
// alone.
bool SignedInUser::can(const QString& area, const QString& action) const {
    return hasPermission(area + QLatin1Char('.') + action) || hasPermission(area + QStringLiteral(".manage"));
}

bool SignedInUser::canOpen(const QString& area) const {
    if (permissions_.contains(QStringLiteral("*")))
        return true;
    // The dot keeps the area "sale" from matching "sales.view".
    const QString prefix = area + QLatin1Char('.');
    for (const auto& p : permissions_) {
        if (p.startsWith(prefix))
            return true;
    }
    return false;
}

}  // namespace mw
