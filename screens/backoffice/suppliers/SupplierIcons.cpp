#include "screens/backoffice/suppliers/SupplierIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace mw {

QIcon SupplierIcons::truck(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRect(QRectF(2.5, 6, 11, 10));
        const QPointF cab[] = {{13.5, 9}, {18, 9}, {21.5, 12.5}, {21.5, 16}, {13.5, 16}};
        p.drawPolygon(cab, 5);
        p.drawEllipse(QPointF(7, 18), 2, 2);
        p.drawEllipse(QPointF(17, 18), 2, 2);
    });
}

QIcon SupplierIcons::payments(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(3, 6, 18, 12), 2, 2);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        p.drawLine(QPointF(6, 9.5), QPointF(6, 9.5));
        p.drawLine(QPointF(18, 14.5), QPointF(18, 14.5));
    });
}

QIcon SupplierIcons::undo(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        QPainterPath path(QPointF(5, 10));
        path.lineTo(15, 10);
        path.cubicTo(QPointF(22, 10), QPointF(22, 19), QPointF(15, 19));
        path.lineTo(9, 19);
        p.drawPath(path);
        p.drawLine(QPointF(5, 10), QPointF(9, 6));
        p.drawLine(QPointF(5, 10), QPointF(9, 14));
    });
}

QIcon SupplierIcons::arrowUp(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawLine(QPointF(12, 20), QPointF(12, 5));
        p.drawLine(QPointF(12, 5), QPointF(6, 11));
        p.drawLine(QPointF(12, 5), QPointF(18, 11));
    });
}

QIcon SupplierIcons::arrowDown(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawLine(QPointF(12, 4), QPointF(12, 19));
        p.drawLine(QPointF(12, 19), QPointF(6, 13));
        p.drawLine(QPointF(12, 19), QPointF(18, 13));
    });
}

}  // namespace mw
