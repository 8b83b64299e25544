/*
 * Registers with ScreenRegistry, under each of two section names, a factory that makes a new
 * screen at every call.
 */
#include "program/SettingsScreens.h"

#include "app/frame/ScreenRegistry.h"
#include "screens/settings/hub/SettingsScreen.h"
#include "screens/settings/staff/UsersPage.h"

namespace mw {

void registerSettingsScreens() {
    ScreenRegistry::setFactory(QStringLiteral("Users"), [] { return new UsersPage; });
    ScreenRegistry::setFactory(QStringLiteral("Settings"), [] { return new SettingsScreen; });
}

}  // namespace mw
