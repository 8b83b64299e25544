#pragma once
// The signed-in shop's profile (its features, country, language, money format) and its name.
// changed() tells a new profile or name; nothing else.
#include "core/values/Json.h"

#include <QObject>
#include <QString>

#include <optional>

namespace mw {

class ShopState : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    const Json& shopProfile() const { return shopProfile_; }
    // A shop profile a write has answered with (the features saved); notifies.
    void setShopProfile(Json profile) {
        shopProfile_ = std::move(profile);
        emit changed();
    }
    std::optional<QString> shopName() const { return shopName_; }
    bool hasModule(const QString& key) const;

    // Quiet writes of the app state, which notifies once it has done the rest of the step.
    void keepProfile(Json profile) { shopProfile_ = std::move(profile); }
    void keepName(std::optional<QString> name) { shopName_ = std::move(name); }
    void notifyChanged() { emit changed(); }

  signals:
    void changed();

  private:
    Json shopProfile_ = Json::object();
    std::optional<QString> shopName_;
};

}  // namespace mw
