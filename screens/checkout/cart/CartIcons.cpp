#include "screens/checkout/cart/CartIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace mw {

namespace {

QIcon drawn(int size, const QColor& colour, const std::function<void(QPainter&)>& body) {
    return LineIcons::iconOf([=](qreal dpr) {
        return LineIcons::render(size, dpr, [&](QPainter& p) {
            QPen pen(colour, 2.0);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            body(p);
        });
    });
}

}  // namespace

QIcon CartIcons::minus(int size, const QColor& colour) {
    return drawn(size, colour, [](QPainter& p) {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
    });
}

QIcon CartIcons::plus(int size, const QColor& colour) {
    return drawn(size, colour, [](QPainter& p) {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
    });
}

QIcon CartIcons::remove(int size, const QColor& colour) {
    return drawn(size, colour, [](QPainter& p) {
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(10, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawLine(QPointF(14, 3.5), QPointF(14.5, 6.5));
        QPainterPath bin;
        bin.moveTo(6, 6.5);
        bin.lineTo(7.2, 20.5);
        bin.lineTo(16.8, 20.5);
        bin.lineTo(18, 6.5);
        p.drawPath(bin);
        p.drawLine(QPointF(10, 10), QPointF(10.3, 17));
        p.drawLine(QPointF(14, 10), QPointF(13.7, 17));
    });
}

QIcon CartIcons::note(int size, const QColor& colour) {
    return drawn(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
        p.drawLine(QPointF(8, 8.5), QPointF(16, 8.5));
        p.drawLine(QPointF(8, 12.5), QPointF(16, 12.5));
        p.drawLine(QPointF(8, 16.5), QPointF(13, 16.5));
    });
}

}  // namespace mw
