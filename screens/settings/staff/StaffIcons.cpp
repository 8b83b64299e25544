#include "screens/settings/staff/StaffIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace mw {

namespace {

void drawStaffPerson(QPainter& p) {
    p.drawEllipse(QRectF(6, 3.5, 7, 7));
    p.drawArc(QRectF(2.5, 13.5, 14, 12), 0, 180 * 16);
}

}  // namespace

QIcon StaffIcons::personAdd(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        drawStaffPerson(p);
        p.drawLine(QPointF(19, 8), QPointF(19, 14));
        p.drawLine(QPointF(16, 11), QPointF(22, 11));
    });
}

QIcon StaffIcons::personOff(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        drawStaffPerson(p);
        p.drawLine(QPointF(16.5, 8.5), QPointF(21.5, 13.5));
        p.drawLine(QPointF(21.5, 8.5), QPointF(16.5, 13.5));
    });
}

QIcon StaffIcons::badge(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(3.5, 6, 17, 14), 2, 2);
        p.drawLine(QPointF(10, 3), QPointF(10, 8));
        p.drawLine(QPointF(14, 3), QPointF(14, 8));
        p.drawEllipse(QRectF(7, 10, 4, 4));
        p.drawLine(QPointF(6.5, 17), QPointF(11.5, 17));
        p.drawLine(QPointF(14, 11.5), QPointF(17.5, 11.5));
        p.drawLine(QPointF(14, 15), QPointF(17.5, 15));
    });
}

QIcon StaffIcons::sparkle(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        QPainterPath star;
        star.moveTo(10, 3);
        star.quadTo(10, 11, 17, 11);
        star.quadTo(10, 11, 10, 19);
        star.quadTo(10, 11, 3, 11);
        star.quadTo(10, 11, 10, 3);
        p.drawPath(star);
        p.drawLine(QPointF(18, 3), QPointF(18, 7));
        p.drawLine(QPointF(16, 5), QPointF(20, 5));
        p.drawLine(QPointF(18, 17), QPointF(18, 21));
        p.drawLine(QPointF(16, 19), QPointF(20, 19));
    });
}

QIcon StaffIcons::bin(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(10, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawLine(QPointF(14, 3.5), QPointF(14.5, 6.5));
        const QPointF can[] = {{6, 6.5}, {7, 20.5}, {17, 20.5}, {18, 6.5}};
        p.drawPolyline(can, 4);
        p.drawLine(QPointF(10, 10.5), QPointF(10, 16.5));
        p.drawLine(QPointF(14, 10.5), QPointF(14, 16.5));
    });
}

QIcon StaffIcons::copy(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(8.5, 8.5, 12, 12), 2, 2);
        const QPointF back[] = {{5.5, 15.5}, {3.5, 15.5}, {3.5, 3.5}, {15.5, 3.5}, {15.5, 5.5}};
        p.drawPolyline(back, 5);
    });
}

}  // namespace mw
