#include "screens/backoffice/purchasing/PurchasingIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>

namespace mw {

QIcon PurchasingIcons::shippingVan(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRect(QRectF(2.5, 6, 11, 10));
        const QPointF cab[] = {{13.5, 9}, {18, 9}, {21.5, 12.5}, {21.5, 16}, {13.5, 16}};
        p.drawPolyline(cab, 5);
        p.drawEllipse(QRectF(5, 15, 4, 4));
        p.drawEllipse(QRectF(15, 15, 4, 4));
    });
}

QIcon PurchasingIcons::checklist(int size, const QColor& colour) {
    // Kept inside the grid's middle, so a button's text does not touch it.
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        const QPointF tick1[] = {{4, 7.5}, {6, 9.5}, {9.5, 5.5}};
        const QPointF tick2[] = {{4, 16.5}, {6, 18.5}, {9.5, 14.5}};
        p.drawPolyline(tick1, 3);
        p.drawPolyline(tick2, 3);
        p.drawLine(QPointF(12.5, 7.5), QPointF(19.5, 7.5));
        p.drawLine(QPointF(12.5, 16.5), QPointF(19.5, 16.5));
    });
}

QIcon PurchasingIcons::receipt(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        const QPointF outline[] = {{5, 3},     {19, 3},  {19, 21},    {16.5, 19.5}, {14, 21},
                                   {12, 19.5}, {10, 21}, {7.5, 19.5}, {5, 21}};
        p.drawPolygon(outline, 9);
        p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        p.drawLine(QPointF(8.5, 16), QPointF(12.5, 16));
    });
}

QIcon PurchasingIcons::inbox(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        const QPointF tray[] = {{3, 13}, {8, 13}, {9.5, 16}, {14.5, 16}, {16, 13}, {21, 13}};
        p.drawPolyline(tray, 6);
    });
}

QIcon PurchasingIcons::addCircle(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
    });
}

QIcon PurchasingIcons::calendar(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15), 2, 2);
        p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
    });
}

}  // namespace mw
