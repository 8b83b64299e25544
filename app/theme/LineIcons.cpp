#include "app/theme/LineIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace mw {

namespace {

// Each icon is drawn on a 24 by 24 grid.
void draw(QPainter& p, LineIcons::Icon icon, const QColor& c) {
    QPen pen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        case LineIcons::Person:
            p.drawEllipse(QPointF(12, 8), 4, 4);
            p.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
            break;
        case LineIcons::Lock:
            p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
            p.drawArc(QRectF(8, 4, 8, 10), 0, 180 * 16);
            p.drawLine(QPointF(8, 9), QPointF(8, 11));
            p.drawLine(QPointF(16, 9), QPointF(16, 11));
            break;
        case LineIcons::Eye:
        case LineIcons::EyeOff: {
            QPainterPath eye;
            eye.moveTo(2, 12);
            eye.quadTo(12, 2, 22, 12);
            eye.quadTo(12, 22, 2, 12);
            p.drawPath(eye);
            p.drawEllipse(QPointF(12, 12), 3, 3);
            if (icon == LineIcons::EyeOff)
                p.drawLine(QPointF(4, 4), QPointF(20, 20));
            break;
        }
        case LineIcons::Bolt: {
            QPolygonF bolt{{13, 2}, {5, 13}, {11, 13}, {10, 22}, {19, 10}, {13, 10}};
            p.drawPolygon(bolt);
            break;
        }
        case LineIcons::Box:
            p.drawPolygon(QPolygonF{{12, 3}, {20, 7}, {20, 17}, {12, 21}, {4, 17}, {4, 7}});
            p.drawPolyline(QPolygonF{{4, 7}, {12, 11}, {20, 7}});
            p.drawLine(QPointF(12, 11), QPointF(12, 21));
            break;
        case LineIcons::Chart:
            p.drawLine(QPointF(4, 20), QPointF(20, 20));
            p.drawLine(QPointF(7, 17), QPointF(7, 12));
            p.drawLine(QPointF(12, 17), QPointF(12, 6));
            p.drawLine(QPointF(17, 17), QPointF(17, 10));
            break;
        case LineIcons::Translate: {
            QFont f = p.font();
            f.setPixelSize(10);
            f.setBold(true);
            p.setFont(f);
            p.drawRoundedRect(QRectF(2, 3, 12, 12), 2, 2);
            p.drawText(QRectF(2, 3, 12, 12), Qt::AlignCenter, QStringLiteral("A"));
            p.drawRoundedRect(QRectF(10, 9, 12, 12), 2, 2);
            p.drawText(QRectF(10, 9, 12, 12), Qt::AlignCenter, QString(QChar(0x0905)));
            break;
        }
        case LineIcons::Basket:
            p.drawPolygon(QPolygonF{{3, 10}, {21, 10}, {18, 20}, {6, 20}});
            p.drawLine(QPointF(8, 10), QPointF(11, 4));
            p.drawLine(QPointF(16, 10), QPointF(13, 4));
            p.drawLine(QPointF(9, 13), QPointF(9, 17));
            p.drawLine(QPointF(15, 13), QPointF(15, 17));
            break;
        case LineIcons::Restaurant:
            p.drawLine(QPointF(7, 3), QPointF(7, 21));
            p.drawLine(QPointF(4, 3), QPointF(4, 8));
            p.drawLine(QPointF(10, 3), QPointF(10, 8));
            p.drawArc(QRectF(4, 4, 6, 7), 180 * 16, 180 * 16);
            p.drawLine(QPointF(17, 13), QPointF(17, 21));
            p.drawChord(QRectF(14, 3, 6, 12), 90 * 16, 180 * 16);
            p.drawLine(QPointF(17, 3), QPointF(17, 13));
            break;
        case LineIcons::FastFood:
            p.drawArc(QRectF(3, 5, 18, 12), 0, 180 * 16);
            p.drawLine(QPointF(3, 11), QPointF(21, 11));
            p.drawLine(QPointF(3, 14), QPointF(21, 14));
            p.drawRoundedRect(QRectF(3, 16, 18, 4), 2, 2);
            break;
        case LineIcons::Storefront:
            p.drawPolyline(QPolygonF{{3, 9}, {5, 4}, {19, 4}, {21, 9}});
            p.drawLine(QPointF(3, 9), QPointF(21, 9));
            p.drawRect(QRectF(5, 9, 14, 11));
            p.drawRect(QRectF(10, 14, 4, 6));
            break;
        case LineIcons::Error:
            p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
            p.drawLine(QPointF(12, 7), QPointF(12, 13));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(12, 16.5), 1.3, 1.3);
            break;
    }
}

}  // namespace

QPixmap LineIcons::render(int size, qreal devicePixelRatio, const std::function<void(QPainter&)>& draw) {
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap pm(static_cast<int>(std::ceil(size * dpr)), static_cast<int>(std::ceil(size * dpr)));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    draw(p);
    return pm;
}

QIcon LineIcons::iconOf(const std::function<QPixmap(qreal devicePixelRatio)>& pixmapAt) {
    QIcon result;
    result.addPixmap(pixmapAt(1.0));
    result.addPixmap(pixmapAt(2.0));
    return result;
}

QIcon LineIcons::stroked(int size, const QColor& colour, const std::function<void(QPainter&)>& draw) {
    return iconOf([=](qreal dpr) {
        return render(size, dpr, [&](QPainter& p) {
            p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            draw(p);
        });
    });
}

QIcon LineIcons::bin(int size, const QColor& colour) {
    return stroked(size, colour, [](QPainter& p) {
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(10, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawLine(QPointF(14, 3.5), QPointF(14.5, 6.5));
        QPainterPath can;
        can.moveTo(6, 6.5);
        can.lineTo(7.2, 20.5);
        can.lineTo(16.8, 20.5);
        can.lineTo(18, 6.5);
        p.drawPath(can);
        p.drawLine(QPointF(10, 10), QPointF(10.3, 17));
        p.drawLine(QPointF(14, 10), QPointF(13.7, 17));
    });
}

QPixmap LineIcons::pixmap(Icon icon, int size, const QColor& colour, qreal devicePixelRatio) {
    return render(size, devicePixelRatio, [&](QPainter& p) { draw(p, icon, colour); });
}

QIcon LineIcons::icon(Icon icon, int size, const QColor& colour) {
    return iconOf([&](qreal dpr) { return pixmap(icon, size, colour, dpr); });
}

}  // namespace mw
