#include "screens/settings/hub/SettingsScreen.h"

namespace mw {

SettingsScreen::SettingsScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SettingsScreen"));
}

}  // namespace mw
