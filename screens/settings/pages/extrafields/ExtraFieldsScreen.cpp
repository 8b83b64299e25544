#include "screens/settings/pages/extrafields/ExtraFieldsScreen.h"

namespace mw {

ExtraFieldsScreen::ExtraFieldsScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExtraFieldsScreen"));
}

}  // namespace mw
