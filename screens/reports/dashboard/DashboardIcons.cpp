#include "screens/reports/dashboard/DashboardIcons.h"

#include "app/frame/NavIcons.h"
#include "app/theme/LineIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace mw {

namespace {

// On the 24 by 24 grid of LineIcons::stroked, with its 2-unit round pen.
void draw(QPainter& p, DashboardIcons::Icon icon, const QColor& c) {
    switch (icon) {
        case DashboardIcons::Payments:
            p.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
            p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
            p.drawLine(QPointF(5.5, 9.5), QPointF(5.5, 9.5));
            p.drawLine(QPointF(18.5, 14.5), QPointF(18.5, 14.5));
            break;
        case DashboardIcons::Receipt:
            p.drawPolyline(
                QPolygonF{{5, 3}, {5, 21}, {8, 19}, {10.5, 21}, {13.5, 19}, {16, 21}, {19, 19}, {19, 3}});
            p.drawLine(QPointF(5, 3), QPointF(19, 3));
            p.drawLine(QPointF(9, 8), QPointF(15, 8));
            p.drawLine(QPointF(9, 12), QPointF(15, 12));
            break;
        case DashboardIcons::TrendingUp:
            p.drawPolyline(QPolygonF{{3, 17}, {9, 11}, {13, 15}, {21, 7}});
            p.drawPolyline(QPolygonF{{15, 7}, {21, 7}, {21, 13}});
            break;
        case DashboardIcons::Warning:
            p.drawPolygon(QPolygonF{{12, 3}, {22, 20}, {2, 20}});
            p.drawLine(QPointF(12, 9), QPointF(12, 14));
            p.drawPoint(QPointF(12, 17));
            break;
        case DashboardIcons::Hourglass:
            p.drawLine(QPointF(6, 3), QPointF(18, 3));
            p.drawLine(QPointF(6, 21), QPointF(18, 21));
            p.drawPolyline(QPolygonF{{7, 3}, {7, 7}, {12, 12}, {7, 17}, {7, 21}});
            p.drawPolyline(QPolygonF{{17, 3}, {17, 7}, {12, 12}, {17, 17}, {17, 21}});
            break;
        case DashboardIcons::Chevron:
            p.drawPolyline(QPolygonF{{9, 6}, {15, 12}, {9, 18}});
            break;
        case DashboardIcons::CheckCircle:
            p.drawEllipse(QPointF(12, 12), 9, 9);
            p.drawPolyline(QPolygonF{{8, 12.5}, {11, 15.5}, {16.5, 9}});
            break;
        case DashboardIcons::BarChart:
            p.drawLine(QPointF(6, 20), QPointF(6, 12));
            p.drawLine(QPointF(12, 20), QPointF(12, 5));
            p.drawLine(QPointF(18, 20), QPointF(18, 9));
            break;
        case DashboardIcons::ArrowUp:
            p.drawLine(QPointF(12, 20), QPointF(12, 4));
            p.drawPolyline(QPolygonF{{6, 10}, {12, 4}, {18, 10}});
            break;
        case DashboardIcons::ArrowDown:
            p.drawLine(QPointF(12, 4), QPointF(12, 20));
            p.drawPolyline(QPolygonF{{6, 14}, {12, 20}, {18, 14}});
            break;
        case DashboardIcons::Undo: {
            QPainterPath path(QPointF(5, 10));
            path.lineTo(15, 10);
            path.cubicTo(QPointF(21, 10), QPointF(21, 19), QPointF(15, 19));
            path.lineTo(9, 19);
            p.drawPath(path);
            p.drawPolyline(QPolygonF{{9, 6}, {5, 10}, {9, 14}});
            break;
        }
        case DashboardIcons::LockOpen:
            p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
            p.drawArc(QRectF(7, 2, 8, 9), 0, 180 * 16);
            p.drawLine(QPointF(15, 6.5), QPointF(15, 8));
            p.drawLine(QPointF(7, 6.5), QPointF(7, 11));
            break;
        case DashboardIcons::LockClosed:
            p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
            p.drawArc(QRectF(8, 3, 8, 10), 0, 180 * 16);
            p.drawLine(QPointF(8, 8), QPointF(8, 11));
            p.drawLine(QPointF(16, 8), QPointF(16, 11));
            break;
        case DashboardIcons::ArrowDownLeft:
            p.drawLine(QPointF(18, 6), QPointF(6, 18));
            p.drawPolyline(QPolygonF{{6, 10}, {6, 18}, {14, 18}});
            break;
        case DashboardIcons::ArrowUpRight:
            p.drawLine(QPointF(6, 18), QPointF(18, 6));
            p.drawPolyline(QPolygonF{{10, 6}, {18, 6}, {18, 14}});
            break;
        case DashboardIcons::Sliders:
            p.drawLine(QPointF(4, 7), QPointF(20, 7));
            p.drawLine(QPointF(4, 17), QPointF(20, 17));
            p.setBrush(c);
            p.drawEllipse(QPointF(9, 7), 2.2, 2.2);
            p.drawEllipse(QPointF(15, 17), 2.2, 2.2);
            break;
        case DashboardIcons::History:
            p.drawArc(QRectF(3, 3, 18, 18), 200 * 16, -320 * 16);
            p.drawPolyline(QPolygonF{{2.5, 6.5}, {3.6, 10.2}, {7.2, 9.2}});
            p.drawPolyline(QPolygonF{{12, 7}, {12, 12}, {15.5, 14}});
            break;
        case DashboardIcons::Inventory:
        case DashboardIcons::Truck:
        case DashboardIcons::PointOfSale:
            break;
    }
}

}  // namespace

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
            return LineIcons::stroked(size, colour, [icon, colour](QPainter& p) { draw(p, icon, colour); });
    }
}

}  // namespace mw
