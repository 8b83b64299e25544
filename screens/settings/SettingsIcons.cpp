#include "screens/settings/SettingsIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace mw {

namespace {

void drawPrinter(QPainter& p) {
    p.drawRect(QRectF(7, 3.5, 10, 5));
    p.drawRoundedRect(QRectF(3.5, 8.5, 17, 8), 1.5, 1.5);
    p.drawRect(QRectF(7, 13.5, 10, 7));
}

void drawArrowCircle(QPainter& p) {
    p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
    p.drawLine(QPointF(16, 3), QPointF(16.5, 7.5));
    p.drawLine(QPointF(16.5, 7.5), QPointF(12, 7.5));
}

void drawCard(QPainter& p, SettingsIcons::Card card) {
    switch (card) {
        case SettingsIcons::Shop:
            p.drawLine(QPointF(4, 10), QPointF(4, 20.5));
            p.drawLine(QPointF(20, 10), QPointF(20, 20.5));
            p.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
            p.drawPolygon(QPolygonF({{3, 9}, {5, 3.5}, {19, 3.5}, {21, 9}}));
            p.drawRect(QRectF(9, 14, 6, 6.5));
            break;
        case SettingsIcons::Globe:
            p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
            p.drawEllipse(QRectF(8.5, 3.5, 7, 17));
            p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
            break;
        case SettingsIcons::Rules:
            p.drawPolygon(QPolygonF({{3.5, 6}, {9, 6}, {11, 8}, {20.5, 8}, {20.5, 19.5}, {3.5, 19.5}}));
            p.drawLine(QPointF(7.5, 12.5), QPointF(16.5, 12.5));
            p.drawLine(QPointF(7.5, 16), QPointF(13.5, 16));
            break;
        case SettingsIcons::Category:
            p.drawRoundedRect(QRectF(3.5, 3.5, 7, 7), 1.5, 1.5);
            p.drawEllipse(QRectF(13.5, 3.5, 7, 7));
            p.drawRoundedRect(QRectF(3.5, 13.5, 7, 7), 1.5, 1.5);
            p.drawRoundedRect(QRectF(13.5, 13.5, 7, 7), 1.5, 1.5);
            break;
        case SettingsIcons::Toggle:
            p.drawRoundedRect(QRectF(2.5, 7, 19, 10), 5, 5);
            p.drawEllipse(QRectF(13, 9, 6, 6));
            break;
        case SettingsIcons::Receipt:
            p.drawPolyline(QPolygonF({{5, 20.5},
                                      {5, 3.5},
                                      {19, 3.5},
                                      {19, 20.5},
                                      {16.5, 19},
                                      {14, 20.5},
                                      {11.5, 19},
                                      {9, 20.5},
                                      {7, 19},
                                      {5, 20.5}}));
            p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
            p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
            break;
        case SettingsIcons::Printer:
            drawPrinter(p);
            break;
        case SettingsIcons::Menu:
            p.drawLine(QPointF(7, 3.5), QPointF(7, 20.5));
            p.drawArc(QRectF(4, 3.5, 6, 8), 180 * 16, 180 * 16);
            p.drawLine(QPointF(17, 13), QPointF(17, 20.5));
            p.drawEllipse(QRectF(14, 3.5, 6, 9.5));
            break;
        case SettingsIcons::Kitchen:
            p.drawRoundedRect(QRectF(4, 10, 16, 10.5), 2, 2);
            p.drawLine(QPointF(2.5, 10), QPointF(21.5, 10));
            p.drawArc(QRectF(8, 3.5, 8, 6), 0, 180 * 16);
            break;
        case SettingsIcons::Schedule:
            p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
            p.drawLine(QPointF(12, 7.5), QPointF(12, 12));
            p.drawLine(QPointF(12, 12), QPointF(15.5, 14));
            break;
        case SettingsIcons::Backup:
            p.drawArc(QRectF(3, 7, 9, 9), 90 * 16, 180 * 16);
            p.drawArc(QRectF(7, 3.5, 11, 11), 20 * 16, 160 * 16);
            p.drawArc(QRectF(12, 8, 9, 8), 270 * 16, 180 * 16);
            p.drawLine(QPointF(7.5, 16), QPointF(16.5, 16));
            p.drawLine(QPointF(12, 20.5), QPointF(12, 11));
            p.drawLine(QPointF(9.5, 13.5), QPointF(12, 11));
            p.drawLine(QPointF(14.5, 13.5), QPointF(12, 11));
            break;
    }
}

}  // namespace

QIcon SettingsIcons::card(Card card, int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [card](QPainter& p) { drawCard(p, card); });
}

QIcon SettingsIcons::save(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawPolygon(QPolygonF({{3.5, 3.5}, {17, 3.5}, {20.5, 7}, {20.5, 20.5}, {3.5, 20.5}}));
        p.drawRect(QRectF(7.5, 3.5, 8, 5));
        p.drawRect(QRectF(7, 13, 10, 7.5));
    });
}

QIcon SettingsIcons::refresh(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) { drawArrowCircle(p); });
}

QIcon SettingsIcons::percent(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawLine(QPointF(18.5, 5.5), QPointF(5.5, 18.5));
        p.drawEllipse(QRectF(4.5, 4.5, 5, 5));
        p.drawEllipse(QRectF(14.5, 14.5, 5, 5));
    });
}

QIcon SettingsIcons::tag(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawPolygon(QPolygonF({{3.5, 3.5}, {11.5, 3.5}, {20.5, 12.5}, {12.5, 20.5}, {3.5, 11.5}}));
        p.drawEllipse(QRectF(7, 7, 2.5, 2.5));
    });
}

QIcon SettingsIcons::reset(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -280 * 16);
        p.drawLine(QPointF(4.5, 5), QPointF(4.6, 9.5));
        p.drawLine(QPointF(4.6, 9.5), QPointF(9, 9.5));
    });
}

QIcon SettingsIcons::file(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawPolygon(QPolygonF({{5.5, 3.5}, {14, 3.5}, {18.5, 8}, {18.5, 20.5}, {5.5, 20.5}}));
        p.drawPolyline(QPolygonF({{14, 3.5}, {14, 8}, {18.5, 8}}));
    });
}

}  // namespace mw
