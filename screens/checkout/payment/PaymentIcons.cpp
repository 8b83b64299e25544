#include "screens/checkout/payment/PaymentIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>

namespace mw {

QIcon PaymentIcons::banknotes(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        // A note with a coin-like mark in its middle, a second note showing behind it.
        p.drawRoundedRect(QRectF(2, 7, 17, 11), 2, 2);
        p.drawEllipse(QPointF(10.5, 12.5), 2.5, 2.5);
        p.drawLine(QPointF(5, 4), QPointF(20, 4));
        p.drawLine(QPointF(22, 6.5), QPointF(22, 15));
    });
}

QIcon PaymentIcons::card(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(2.5, 5, 19, 14), 2, 2);
        p.drawLine(QPointF(2.5, 9.5), QPointF(21.5, 9.5));
        p.drawLine(QPointF(6, 15), QPointF(10, 15));
    });
}

QIcon PaymentIcons::phone(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2.5, 2.5);
        p.drawLine(QPointF(10.5, 18), QPointF(13.5, 18));
    });
}

QIcon PaymentIcons::giftCard(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRect(QRectF(4, 10, 16, 10));
        p.drawRect(QRectF(3, 7, 18, 3));
        p.drawLine(QPointF(12, 7), QPointF(12, 20));
        // The bow.
        p.drawArc(QRectF(7, 3, 5, 4), 0, 180 * 16);
        p.drawArc(QRectF(12, 3, 5, 4), 0, 180 * 16);
    });
}

}  // namespace mw
