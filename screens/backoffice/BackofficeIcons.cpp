#include "screens/backoffice/BackofficeIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>

namespace mw {

QIcon BackofficeIcons::category(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(3.5, 3.5, 7, 7), 1.5, 1.5);
        p.drawEllipse(QRectF(13.5, 3.5, 7, 7));
        p.drawRoundedRect(QRectF(3.5, 13.5, 7, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13.5, 13.5, 7, 7), 1.5, 1.5);
    });
}

QIcon BackofficeIcons::factory(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        const QPointF outline[] = {{3, 20},  {3, 10},  {8, 13}, {8, 10}, {13, 13},
                                   {13, 10}, {18, 13}, {18, 4}, {21, 4}, {21, 20}};
        p.drawPolygon(outline, 10);
        p.drawLine(QPointF(7, 17), QPointF(9, 17));
        p.drawLine(QPointF(12, 17), QPointF(14, 17));
    });
}

QIcon BackofficeIcons::inventory(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(3, 4, 18, 5), 1.5, 1.5);
        p.drawRect(QRectF(4.5, 9, 15, 11));
        p.drawLine(QPointF(10, 13), QPointF(14, 13));
    });
}

QIcon BackofficeIcons::searchOff(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawEllipse(QRectF(4, 4, 12, 12));
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        p.drawLine(QPointF(7.5, 7.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 7.5), QPointF(7.5, 12.5));
    });
}

QIcon BackofficeIcons::tune(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawLine(QPointF(3, 6), QPointF(21, 6));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        p.drawLine(QPointF(3, 18), QPointF(21, 18));
        p.drawEllipse(QPointF(8, 6), 2, 2);
        p.drawEllipse(QPointF(16, 12), 2, 2);
        p.drawEllipse(QPointF(10, 18), 2, 2);
    });
}

QIcon BackofficeIcons::grid(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRect(QRectF(4, 4, 16, 16));
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
    });
}

QIcon BackofficeIcons::qrCode(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRect(QRectF(3.5, 3.5, 6, 6));
        p.drawRect(QRectF(14.5, 3.5, 6, 6));
        p.drawRect(QRectF(3.5, 14.5, 6, 6));
        p.drawLine(QPointF(14.5, 14.5), QPointF(14.5, 20.5));
        p.drawLine(QPointF(17.5, 17.5), QPointF(20.5, 17.5));
        p.drawLine(QPointF(20.5, 14.5), QPointF(20.5, 14.6));
        p.drawLine(QPointF(17.5, 20.5), QPointF(20.5, 20.5));
    });
}

QIcon BackofficeIcons::minus(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) { p.drawLine(QPointF(5, 12), QPointF(19, 12)); });
}

QIcon BackofficeIcons::cross(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

QIcon BackofficeIcons::book(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
        p.drawLine(QPointF(9, 3), QPointF(9, 21));
        p.drawLine(QPointF(12, 8), QPointF(16, 8));
    });
}

}  // namespace mw
