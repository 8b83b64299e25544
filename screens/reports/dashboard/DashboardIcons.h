#pragma once
// The line icons of the dashboard and of the activity and tills pages, drawn with the painter
// so that they take any colour and size.
#include <QColor>
#include <QIcon>

namespace mw {

class DashboardIcons {
  public:
    enum Icon {
        Payments,
        Receipt,
        TrendingUp,
        Inventory,
        Warning,
        Hourglass,
        Truck,
        Chevron,  // points to the trailing side; the caller mirrors it right to left
        CheckCircle,
        BarChart,
        ArrowUp,
        ArrowDown,
        Undo,
        LockOpen,
        LockClosed,
        ArrowDownLeft,
        ArrowUpRight,
        Sliders,
        History,
        PointOfSale
    };

    // The shapes of each icon, in the order of Icon (the letters are IconShapes'); none for those
    // the frame draws.
    static const char* const shapes[];
    static QIcon icon(Icon icon, int size, const QColor& colour);
};

}  // namespace mw
