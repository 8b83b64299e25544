#include "screens/checkout/customers/CustomerIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace mw {

QIcon CustomerIcons::wallet(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(3, 6, 18, 14), 2.5, 2.5);
        p.drawLine(QPointF(6, 6), QPointF(16, 3.5));
        p.drawRoundedRect(QRectF(14, 11, 7, 4), 1.5, 1.5);
    });
}

QIcon CustomerIcons::pencil(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        QPainterPath body;
        body.moveTo(4, 20);
        body.lineTo(5, 15.5);
        body.lineTo(15.5, 5);
        body.lineTo(19, 8.5);
        body.lineTo(8.5, 19);
        body.closeSubpath();
        p.drawPath(body);
        p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
    });
}

}  // namespace mw
