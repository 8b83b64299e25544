#include "screens/backoffice/suppliers/SuppliersScreen.h"

namespace mw {

SuppliersScreen::SuppliersScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SuppliersScreen"));
}

}  // namespace mw
