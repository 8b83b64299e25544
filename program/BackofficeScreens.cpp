/*
 * Hands ScreenRegistry a factory under each back-office screen's name. A factory makes a new
 * screen at every call and keeps no pointer to it.
 */
#include "program/BackofficeScreens.h"

#include "app/frame/ScreenRegistry.h"
#include "screens/backoffice/lists/InventoryPage.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"
#include "screens/backoffice/suppliers/SuppliersScreen.h"

namespace mw {

void registerBackofficeScreens() {
    ScreenRegistry::setFactory(QStringLiteral("Inventory"), [] { return new InventoryPage; });
    ScreenRegistry::setFactory(QStringLiteral("Purchasing"), [] { return new PurchaseOrdersScreen; });
    ScreenRegistry::setFactory(QStringLiteral("Suppliers"), [] { return new SuppliersScreen; });
}

}  // namespace mw
