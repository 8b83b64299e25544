#include "screens/settings/pages/menuoptions/MenuOptionsScreen.h"

namespace mw {

MenuOptionsScreen::MenuOptionsScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MenuOptionsScreen"));
}

}  // namespace mw
