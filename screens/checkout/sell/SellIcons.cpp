#include "screens/checkout/sell/SellIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace mw {

namespace {

// Every icon is drawn on a 24 x 24 grid.
void drawIcon(QPainter& p, SellIcons::Icon icon, const QColor& c) {
    QPen pen(c, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case SellIcons::Scanner:
            p.drawPolyline(QPolygonF({{3, 8}, {3, 4}, {7, 4}}));
            p.drawPolyline(QPolygonF({{17, 4}, {21, 4}, {21, 8}}));
            p.drawPolyline(QPolygonF({{21, 16}, {21, 20}, {17, 20}}));
            p.drawPolyline(QPolygonF({{7, 20}, {3, 20}, {3, 16}}));
            for (qreal x : {7.0, 10.0, 12.5, 16.0})
                p.drawLine(QPointF(x, 8), QPointF(x, 16));
            break;
        case SellIcons::Grid:
        case SellIcons::GridFilled:
            if (icon == SellIcons::GridFilled)
                p.setBrush(c);
            for (qreal x : {4.0, 13.0})
                for (qreal y : {4.0, 13.0})
                    p.drawRoundedRect(QRectF(x, y, 7, 7), 1.5, 1.5);
            break;
        case SellIcons::Basket: {
            p.drawPolyline(QPolygonF({{3, 10}, {21, 10}, {19, 20}, {5, 20}, {3, 10}}));
            p.drawLine(QPointF(8, 10), QPointF(11, 4));
            p.drawLine(QPointF(16, 10), QPointF(13, 4));
            p.drawLine(QPointF(9, 14), QPointF(9.5, 17));
            p.drawLine(QPointF(15, 14), QPointF(14.5, 17));
            break;
        }
        case SellIcons::PersonAdd:
            p.drawEllipse(QRectF(5, 4, 7, 7));
            p.drawArc(QRectF(2, 13, 13, 12), 0, 180 * 16);
            p.drawLine(QPointF(19, 8), QPointF(19, 14));
            p.drawLine(QPointF(16, 11), QPointF(22, 11));
            break;
        case SellIcons::Close:
            p.drawLine(QPointF(6, 6), QPointF(18, 18));
            p.drawLine(QPointF(18, 6), QPointF(6, 18));
            break;
        case SellIcons::Pause:
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.drawLine(QPointF(10, 8.5), QPointF(10, 15.5));
            p.drawLine(QPointF(14, 8.5), QPointF(14, 15.5));
            break;
        case SellIcons::History:
            p.drawArc(QRectF(3.5, 3.5, 17, 17), 200 * 16, -300 * 16);
            p.drawPolyline(QPolygonF({{2.5, 9}, {4.2, 12.5}, {7.5, 10.5}}));
            p.drawPolyline(QPolygonF({{12, 7.5}, {12, 12}, {15, 14}}));
            break;
        case SellIcons::PriceTag: {
            QPainterPath tag;
            tag.moveTo(3, 12);
            tag.lineTo(11, 4);
            tag.lineTo(20, 4);
            tag.lineTo(20, 13);
            tag.lineTo(12, 21);
            tag.closeSubpath();
            p.drawPath(tag);
            p.drawEllipse(QRectF(14.5, 7.5, 2.5, 2.5));
            break;
        }
        case SellIcons::Split:
            p.drawLine(QPointF(12, 21), QPointF(12, 13));
            p.drawPolyline(QPolygonF({{12, 13}, {5, 5}}));
            p.drawPolyline(QPolygonF({{12, 13}, {19, 5}}));
            p.drawPolyline(QPolygonF({{5, 10}, {5, 5}, {10, 5}}));
            p.drawPolyline(QPolygonF({{14, 5}, {19, 5}, {19, 10}}));
            break;
        case SellIcons::Quote:
            p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
            p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
            p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
            p.drawLine(QPointF(8.5, 16), QPointF(12.5, 16));
            break;
        case SellIcons::Table:
            p.drawLine(QPointF(3, 9), QPointF(21, 9));
            p.drawLine(QPointF(6, 9), QPointF(5, 20));
            p.drawLine(QPointF(18, 9), QPointF(19, 20));
            p.drawLine(QPointF(6, 14), QPointF(18, 14));
            break;
        case SellIcons::Kitchen:
            p.drawArc(QRectF(5, 3, 14, 9), 0, 180 * 16);
            p.drawLine(QPointF(5, 7.5), QPointF(5, 13));
            p.drawLine(QPointF(19, 7.5), QPointF(19, 13));
            p.drawRect(QRectF(6, 13, 12, 7));
            break;
        case SellIcons::Exit:
            p.drawPolyline(QPolygonF({{10, 4}, {4, 4}, {4, 20}, {10, 20}}));
            p.drawLine(QPointF(9, 12), QPointF(20, 12));
            p.drawPolyline(QPolygonF({{16, 8}, {20, 12}, {16, 16}}));
            break;
    }
}

}  // namespace

QPixmap SellIcons::pixmap(Icon icon, int size, const QColor& colour, qreal dpr) {
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    drawIcon(p, icon, colour);
    return pm;
}

QIcon SellIcons::icon(Icon icon, int size, const QColor& colour) {
    QIcon out(pixmap(icon, size, colour, 1.0));
    out.addPixmap(pixmap(icon, size, colour, 2.0));
    return out;
}

}  // namespace mw
