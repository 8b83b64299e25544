#pragma once
// The line icons of the frame, the palette and the manual, drawn with the painter so that
// they take any colour and size.
#include "app/widgets/pictures/IconShapes.h"

namespace mw {

class NavIcons : public IconTable<NavIcons> {
  public:
    enum Icon {
        Dashboard,
        PointOfSale,
        InventoryBox,
        DeliveryTruck,
        ShopFront,
        People,
        InsightsChart,
        AdminShield,
        Gear,
        OpenBook,
        Search,
        Logout,
        LightMode,
        DarkMode,
        LightBulb,
        Warning,
        Menu,
        MissingPicture
    };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
};

}  // namespace mw
