#pragma once
// The line icons of the frame, the palette and the manual, drawn with the painter so that
// they take any colour and size.
#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace mw {

class NavIcons {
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
        MissingPicture
    };

    static QPixmap pixmap(Icon icon, int size, const QColor& colour, qreal devicePixelRatio = 1.0);
    static QIcon icon(Icon icon, int size, const QColor& colour);
};

}  // namespace mw
