#include "screens/checkout/till/TillIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>

namespace mw {

QIcon TillIcons::openLock(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        // The shackle lifted out on one side.
        p.drawArc(QRectF(8, 3, 8, 9), 0, 180 * 16);
        p.drawLine(QPointF(8, 7.5), QPointF(8, 11));
        p.drawPoint(QPointF(12, 16));
    });
}

QIcon TillIcons::play(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [&](QPainter& p) {
        p.setBrush(colour);
        p.drawPolygon(QPolygonF{{8, 5}, {19, 12}, {8, 19}});
    });
}

QIcon TillIcons::arrowUpRight(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawLine(QPointF(6, 18), QPointF(18, 6));
        p.drawPolyline(QPolygonF{{9, 6}, {18, 6}, {18, 15}});
    });
}

QIcon TillIcons::arrowDownLeft(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        p.drawPolyline(QPolygonF{{6, 9}, {6, 18}, {15, 18}});
    });
}

}  // namespace mw
