#pragma once
// Who is signed in: the user, the shop (tenant) and the role's permissions. changed() tells a
// sign-in, a sign-out or a new user map; nothing else.
#include "core/values/Json.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace mw {

class SignedInUser : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    std::optional<std::int64_t> userId() const { return userId_; }
    std::optional<std::int64_t> tenantId() const { return tenantId_; }
    std::optional<QString> userName() const { return userName_; }
    std::optional<QString> roleName() const { return roleName_; }
    const QStringList& permissions() const { return permissions_; }
    bool signedIn() const { return userId_.has_value(); }

    bool hasPermission(const QString& permission) const;
    bool can(const QString& area, const QString& action) const;
    bool canOpen(const QString& area) const;

    // Keeps the user map of /auth/login, /auth/me or /setup, or forgets the user; both quiet,
    // the app state notifies once it has done the rest of the step.
    void take(const Json& user);
    void clear();
    void notifyChanged() { emit changed(); }

  signals:
    void changed();

  private:
    std::optional<std::int64_t> userId_;
    std::optional<std::int64_t> tenantId_;
    std::optional<QString> userName_;
    std::optional<QString> roleName_;
    QStringList permissions_;
};

}  // namespace mw
