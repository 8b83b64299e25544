/*
 * Registers the factory that makes a new InventoryPage under the section name "Inventory".
 */
#include "screens/backoffice/BackofficeScreens.h"

#include "app/frame/ScreenRegistry.h"
#include "screens/backoffice/lists/InventoryPage.h"

namespace mw {

void registerBackofficeScreens() {
    ScreenRegistry::setFactory(QStringLiteral("Inventory"), [] { return new InventoryPage; });
}

}  // namespace mw
