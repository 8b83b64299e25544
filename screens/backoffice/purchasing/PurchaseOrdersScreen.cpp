#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"

namespace mw {

PurchaseOrdersScreen::PurchaseOrdersScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PurchaseOrdersScreen"));
}

}  // namespace mw
