/*
 * Paints line icons on transparent pixmaps from coordinates given as fractions of the icon's side,
 * so one drawing serves any size. The draw helper prepares the pixmap and painter and hands them
 * to a lambda, which picks its pen through penOf and strokes the shape. The pencil instead comes
 * from IconShapes, and badge recolours an icon it is given.
 */
#include "app/theme/ViewIcons.h"

#include "app/widgets/pictures/IconShapes.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace mw {

namespace {

QPixmap draw(int size, qreal dpr, const std::function<void(QPainter&, qreal)>& body) {
    // The pixmap holds size times dpr device pixels, but the ratio set next lets body draw in
    // logical units: size 18 at 2.0 gives 36 by 36 pixels, and s is still 18.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    body(p, size);
    return pm;
}

QPen penOf(const QColor& colour, qreal s) {
    // The stroke is a twelfth of the side but at least 1.5: side 48 gives 4, and side 12 gives 1.5
    // instead of 1.
    QPen pen(colour, qMax<qreal>(1.5, s / 12.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

}  // namespace

QIcon ViewIcons::plus(int size, const QColor& colour) {
    return QIcon(draw(size, 2.0, [&](QPainter& p, qreal s) {
        p.setPen(penOf(colour, s));
        p.drawLine(QPointF(s / 2, s * 0.2), QPointF(s / 2, s * 0.8));
        p.drawLine(QPointF(s * 0.2, s / 2), QPointF(s * 0.8, s / 2));
    }));
}

QIcon ViewIcons::refresh(int size, const QColor& colour) {
    return QIcon(draw(size, 2.0, [&](QPainter& p, qreal s) {
        p.setPen(penOf(colour, s));
        const QRectF r(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc runs from 60 to 340 degrees, and the arrow head sits by its start at 60.
        p.drawArc(r, 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(s * 0.62, s * 0.12);
        head.lineTo(s * 0.66, s * 0.27);
        head.lineTo(s * 0.50, s * 0.30);
        p.drawPath(head);
    }));
}

QIcon ViewIcons::search(int size, const QColor& colour) {
    return QIcon(draw(size, 2.0, [&](QPainter& p, qreal s) {
        p.setPen(penOf(colour, s));
        p.drawEllipse(QRectF(s * 0.18, s * 0.18, s * 0.48, s * 0.48));
        p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s * 0.82, s * 0.82));
    }));
}

QPixmap ViewIcons::cloudOff(int size, const QColor& colour, qreal dpr) {
    return draw(size, dpr, [&](QPainter& p, qreal s) {
        p.setPen(penOf(colour, s));
        QPainterPath cloud;
        cloud.moveTo(s * 0.28, s * 0.72);
        // Negative sweeps run clockwise, so the three arcs form the left, top and right bumps,
        // with arcTo joining each to the last by a straight line. The outer two end at 0.72 of the
        // height, where closeSubpath draws the flat base.
        cloud.arcTo(QRectF(s * 0.10, s * 0.44, s * 0.28, s * 0.28), 270, -180);
        cloud.arcTo(QRectF(s * 0.24, s * 0.26, s * 0.40, s * 0.40), 160, -140);
        cloud.arcTo(QRectF(s * 0.56, s * 0.42, s * 0.30, s * 0.30), 90, -180);
        cloud.closeSubpath();
        p.drawPath(cloud);
        p.drawLine(QPointF(s * 0.14, s * 0.16), QPointF(s * 0.86, s * 0.86));
    });
}

QPixmap ViewIcons::badge(const QIcon& icon, int size, const QColor& colour, qreal dpr) {
    return draw(size, dpr, [&](QPainter& p, qreal s) {
        QColor fill = colour;
        fill.setAlphaF(0.10);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(0, 0, s, s));
        if (!icon.isNull()) {
            // Both values are cut to whole pixels: side 48 gives an inner side of 21 and an offset
            // of 13.
            const int inner = static_cast<int>(s * 0.45);
            const QRect r(static_cast<int>((s - inner) / 2), static_cast<int>((s - inner) / 2), inner, inner);
            // Tint the icon: its shape in the colour.
            QPixmap shape = icon.pixmap(QSize(inner, inner), dpr);
            QPainter tint(&shape);
            // SourceIn keeps the icon's alpha and replaces its colours, so the fill below shows
            // only where the icon has pixels.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(shape.rect(), colour);
            tint.end();
            p.drawPixmap(r, shape);
        }
    });
}

QIcon ViewIcons::pencil(int size, const QColor& colour) {
    return IconShapes::icon("m 4 20  l 5 15.5  l 15.5 5  l 19 8.5  l 8.5 19  z  S  L 13 7.5 16.5 11", size,
                            colour);
}

}  // namespace mw
