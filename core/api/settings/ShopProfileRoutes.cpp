#include "core/api/CoreRoutes.h"

#include "core/api/Route.h"
#include "core/api/settings/AppSettingController.h"
#include "core/api/settings/CustomFieldController.h"
#include "core/api/settings/CustomValueController.h"
#include "core/api/settings/ShopProfileController.h"
#include "core/api/settings/UomMetaController.h"

namespace mw {

// Shop profile, app settings, custom fields and their values; matched in this order.
void registerShopProfileRoutes(RouteTable& t) {
    const std::string perm = "settings.manage";
    t.add("GET", "/shop-profile", ShopProfileController::show);
    t.add("PUT", "/shop-profile", ShopProfileController::update, perm);
    t.add("POST", "/shop-profile/apply-preset", ShopProfileController::applyPreset, perm);
    // Any signed-in user may switch the shop language.
    t.add("PUT", "/shop-profile/language", ShopProfileController::setLanguage);
    t.add("PUT", "/shop-profile/features", ShopProfileController::setFeatures, perm);
    t.add("GET", "/uom-meta", UomMetaController::index);
    t.add("GET", "/app-settings", AppSettingController::index);
    t.add("PUT", "/app-settings", AppSettingController::update, perm);
    t.add("GET", "/custom-fields", CustomFieldController::index);
    t.add("POST", "/custom-fields", CustomFieldController::store, perm);
    t.add("PUT", "/custom-fields/{field}", CustomFieldController::update, perm);
    t.add("DELETE", "/custom-fields/{field}", CustomFieldController::destroy, perm);
    // Writing values checks the entity's own permission in the handler.
    t.add("GET", "/custom-values/{entity}/{id}", CustomValueController::show);
    t.add("PUT", "/custom-values/{entity}/{id}", CustomValueController::update);
}

}  // namespace mw
