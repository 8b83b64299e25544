#include "screens/reports/dashboard/DashboardIcons.h"

#include "app/frame/NavIcons.h"
#include "app/widgets/pictures/IconShapes.h"

#include <iterator>

namespace mw {

const char* const DashboardIcons::shapes[] = {
    // Payments
    "R 2 6 20 12 2 2  C 12 12 2.5 2.5  L 5.5 9.5 5.5 9.5  L 18.5 14.5 18.5 14.5",
    // Receipt
    "P 5 3 5 21 8 19 10.5 21 13.5 19 16 21 19 19 19 3  L 5 3 19 3  L 9 8 15 8  L 9 12 15 12",
    // TrendingUp
    "P 3 17 9 11 13 15 21 7  P 15 7 21 7 21 13",
    // Inventory: drawn by the frame
    nullptr,
    // Warning
    "G 12 3 22 20 2 20  L 12 9 12 14  D 12 17",
    // Hourglass
    "L 6 3 18 3  L 6 21 18 21  P 7 3 7 7 12 12 7 17 7 21  P 17 3 17 7 12 12 17 17 17 21",
    // Truck: drawn by the frame
    nullptr,
    // Chevron
    "P 9 6 15 12 9 18",
    // CheckCircle
    "C 12 12 9 9  P 8 12.5 11 15.5 16.5 9",
    // BarChart
    "L 6 20 6 12  L 12 20 12 5  L 18 20 18 9",
    // ArrowUp
    "L 12 20 12 4  P 6 10 12 4 18 10",
    // ArrowDown
    "L 12 4 12 20  P 6 14 12 20 18 14",
    // Undo
    "m 5 10  l 15 10  c 21 10 21 19 15 19  l 9 19  S  P 9 6 5 10 9 14",
    // LockOpen
    "R 5 11 14 10 2 2  A 7 2 8 9 0 180  L 15 6.5 15 8  L 7 6.5 7 11",
    // LockClosed
    "R 5 11 14 10 2 2  A 8 3 8 10 0 180  L 8 8 8 11  L 16 8 16 11",
    // ArrowDownLeft
    "L 18 6 6 18  P 6 10 6 18 14 18",
    // ArrowUpRight
    "L 6 18 18 6  P 10 6 18 6 18 14",
    // Sliders
    "L 4 7 20 7  L 4 17 20 17  F  C 9 7 2.2 2.2  C 15 17 2.2 2.2",
    // History
    "A 3 3 18 18 200 -320  P 2.5 6.5 3.6 10.2 7.2 9.2  P 12 7 12 12 15.5 14",
    // PointOfSale: drawn by the frame
    nullptr,
};
static_assert(std::size(DashboardIcons::shapes) == DashboardIcons::PointOfSale + 1);

QIcon DashboardIcons::icon(Icon icon, int size, const QColor& colour) {
    // The frame's own drawings of the sections these lead to.
    switch (icon) {
        case Inventory:
            return NavIcons::icon(NavIcons::InventoryBox, size, colour);
        case Truck:
            return NavIcons::icon(NavIcons::DeliveryTruck, size, colour);
        case PointOfSale:
            return NavIcons::icon(NavIcons::PointOfSale, size, colour);
        default:
            return IconShapes::icon(shapes[icon], size, colour);
    }
}

}  // namespace mw
