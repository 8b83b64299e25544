/*
 * Draws the line icons as vector strokes in a given colour. icon hands LineIcons a function that
 * makes a pixmap for a device pixel ratio; that function is pixmap, which in turn has draw paint
 * the shape. The colour becomes part of the picture, so a caller that changes colours has to ask
 * for a new icon.
 */
#include "app/frame/NavIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace mw {

namespace {

// Each icon is drawn on a 24 by 24 grid with a 2-pixel round pen.
void draw(QPainter& p, NavIcons::Icon icon, const QColor& c) {
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shapes are outlines; the one filled spot, in Warning, sets its own brush.
    p.setBrush(Qt::NoBrush);
    // There is no default branch: a value without a case would leave the picture empty.
    switch (icon) {
        case NavIcons::Dashboard:
            // Four tiles with gaps of 2 between their outlines: the columns span 3 to 11 and 13 to
            // 21, and the left one splits at 13 and 15, the right one at 9 and 11.
            p.drawRoundedRect(QRectF(3, 3, 8, 10), 2, 2);
            p.drawRoundedRect(QRectF(13, 3, 8, 6), 2, 2);
            p.drawRoundedRect(QRectF(3, 15, 8, 6), 2, 2);
            p.drawRoundedRect(QRectF(13, 11, 8, 10), 2, 2);
            break;
        case NavIcons::PointOfSale:
            p.drawRoundedRect(QRectF(4, 10, 16, 11), 2, 2);
            p.drawRect(QRectF(7, 3, 10, 7));
            p.drawLine(QPointF(8, 14), QPointF(10, 14));
            p.drawLine(QPointF(14, 14), QPointF(16, 14));
            p.drawLine(QPointF(8, 17.5), QPointF(16, 17.5));
            break;
        case NavIcons::InventoryBox:
            p.drawRect(QRectF(3, 4, 18, 5));
            // The body below is left open at the top, because the lower edge of this lid, at y = 4
            // + 5 = 9, closes it.
            p.drawPolyline(QPolygonF{{5, 9}, {5, 20}, {19, 20}, {19, 9}});
            p.drawLine(QPointF(10, 13), QPointF(14, 13));
            break;
        case NavIcons::DeliveryTruck:
            p.drawRect(QRectF(2, 6, 12, 10));
            // The cab has no line of its own at the back: it starts and ends at x = 14, the right
            // edge of the load box (2 + 12). The wheels, centred at y = 18 with radius 2, touch
            // the floor at 16.
            p.drawPolyline(QPolygonF{{14, 9}, {18, 9}, {22, 13}, {22, 16}, {14, 16}});
            p.drawEllipse(QPointF(7, 18), 2, 2);
            p.drawEllipse(QPointF(18, 18), 2, 2);
            break;
        case NavIcons::ShopFront:
            p.drawPolyline(QPolygonF{{3, 9}, {5, 4}, {19, 4}, {21, 9}});
            p.drawLine(QPointF(3, 9), QPointF(21, 9));
            p.drawRect(QRectF(5, 9, 14, 11));
            p.drawRect(QRectF(10, 14, 4, 6));
            break;
        case NavIcons::People:
            p.drawEllipse(QPointF(9, 8), 3.5, 3.5);
            // Arc angles are in sixteenths of a degree, counter-clockwise from three o'clock, so 0
            // to 180 * 16 is the upper half. The rectangle reaches down to y = 26, beyond the
            // grid, but the drawn half ends at its middle, y = 20.
            p.drawArc(QRectF(2, 14, 14, 12), 0, 180 * 16);
            p.drawEllipse(QPointF(17, 9), 2.5, 2.5);
            p.drawArc(QRectF(14, 15, 8, 8), 0, 180 * 16);
            break;
        case NavIcons::InsightsChart:
            p.drawPolyline(QPolygonF{{3, 17}, {9, 11}, {13, 15}, {21, 6}});
            p.drawPolyline(QPolygonF{{16, 6}, {21, 6}, {21, 11}});
            p.drawLine(QPointF(3, 21), QPointF(21, 21));
            break;
        case NavIcons::AdminShield: {
            QPainterPath shield;
            shield.moveTo(12, 2.5);
            shield.lineTo(20, 5.5);
            shield.lineTo(20, 11);
            // The two curves mirror each other about x = 12 and meet in the tip at (12, 21.5); a
            // change to one side needs the same on the other.
            shield.cubicTo(20, 16, 16.5, 19.5, 12, 21.5);
            shield.cubicTo(7.5, 19.5, 4, 16, 4, 11);
            shield.lineTo(4, 5.5);
            // Draws the last edge, from (4, 5.5) back to the top at (12, 2.5).
            shield.closeSubpath();
            p.drawPath(shield);
            p.drawPolyline(QPolygonF{{8.5, 12}, {11, 14.5}, {15.5, 9.5}});
            break;
        }
        case NavIcons::Gear: {
            p.drawEllipse(QPointF(12, 12), 3, 3);
            // Eight teeth, 45 degrees apart, run from radius 6 to 9 and so cross the ring of
            // radius 6.5 drawn after them. For i = 0 the tooth goes from (18, 12) to (21, 12).
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                p.drawLine(QPointF(12 + 6 * std::cos(a), 12 + 6 * std::sin(a)),
                           QPointF(12 + 9 * std::cos(a), 12 + 9 * std::sin(a)));
            }
            p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
            break;
        }
        case NavIcons::OpenBook:
            // The pages are mirrored about x = 12 and share the spine from (12, 6) to (12, 20).
            p.drawPolygon(QPolygonF{{2, 5}, {8, 4}, {12, 6}, {12, 20}, {8, 18.5}, {2, 19.5}});
            p.drawPolygon(QPolygonF{{22, 5}, {16, 4}, {12, 6}, {12, 20}, {16, 18.5}, {22, 19.5}});
            break;
        case NavIcons::Search:
            p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
            // The handle starts just outside the lens, whose edge lies near (15.1, 15.1) on the
            // diagonal; the pen's width closes the gap.
            p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
            break;
        case NavIcons::Logout:
            p.drawPolyline(QPolygonF{{10, 4}, {4, 4}, {4, 20}, {10, 20}});
            p.drawLine(QPointF(9, 12), QPointF(21, 12));
            p.drawPolyline(QPolygonF{{17, 8}, {21, 12}, {17, 16}});
            break;
        case NavIcons::LightMode:
            p.drawEllipse(QPointF(12, 12), 4, 4);
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                // The rays start at radius 7, which leaves a gap of 3 to the disc of radius 4. For
                // i = 0 the ray goes from (19, 12) to (21.5, 12).
                p.drawLine(QPointF(12 + 7 * std::cos(a), 12 + 7 * std::sin(a)),
                           QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)));
            }
            break;
        case NavIcons::DarkMode: {
            QPainterPath moon;
            moon.addEllipse(QPointF(12, 12), 8.5, 8.5);
            QPainterPath bite;
            bite.addEllipse(QPointF(17, 8), 7, 7);
            // Subtracting the second circle leaves a crescent as one closed path, so its outline
            // has no lines crossing inside it.
            p.drawPath(moon.subtracted(bite));
            break;
        }
        case NavIcons::LightBulb:
            // Starts at -30 degrees and sweeps 240, ending at 210: this leaves the lowest 120
            // degrees of the bulb open towards the socket lines below.
            p.drawArc(QRectF(5, 2, 14, 14), -30 * 16, 240 * 16);
            p.drawLine(QPointF(9, 15), QPointF(9, 18));
            p.drawLine(QPointF(15, 15), QPointF(15, 18));
            p.drawLine(QPointF(9, 18), QPointF(15, 18));
            p.drawLine(QPointF(10, 21), QPointF(14, 21));
            break;
        case NavIcons::Warning:
            p.drawPolygon(QPolygonF{{12, 3}, {22, 20}, {2, 20}});
            p.drawLine(QPointF(12, 9), QPointF(12, 14));
            // The dot is filled without an outline, since the 2-pixel pen would widen its radius
            // from 1.2 to 2.2. Pen and brush stay changed afterwards, so strokes added to this
            // icon belong before this line.
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(12, 17), 1.2, 1.2);
            break;
        case NavIcons::MissingPicture:
            p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
            p.drawPolyline(QPolygonF{{3, 17}, {9, 11}, {13, 15}});
            p.drawEllipse(QPointF(16, 9), 1.6, 1.6);
            p.drawLine(QPointF(2, 2), QPointF(22, 22));
            break;
    }
}

}  // namespace

QPixmap NavIcons::pixmap(Icon icon, int size, const QColor& colour, qreal devicePixelRatio) {
    // The lambda refers to the arguments of this call, so it may run only before the call returns.
    return LineIcons::render(size, devicePixelRatio, [&](QPainter& p) { draw(p, icon, colour); });
}

QIcon NavIcons::icon(Icon icon, int size, const QColor& colour) {
    return LineIcons::iconOf([&](qreal dpr) { return pixmap(icon, size, colour, dpr); });
}

}  // namespace mw
