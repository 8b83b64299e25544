#include "screens/checkout/cart/CartIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>

#include <functional>

namespace mw {

namespace {

QIcon drawn(int size, const QColor& colour, const std::function<void(QPainter&)>& body) {
    return LineIcons::stroked(size, colour, body);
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
    return LineIcons::bin(size, colour);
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
