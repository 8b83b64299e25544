#include "screens/reports/ranges/ReportIcons.h"

#include "app/theme/LineIcons.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace mw {

namespace {

// The report pages build their cards again on every range change, so each icon is drawn once
// for each size and colour and kept until the program ends.
QIcon strokedOnce(const char* name, int size, const QColor& colour,
                  const std::function<void(QPainter&)>& draw) {
    static QHash<QString, QIcon>* icons = [] {
        auto* made = new QHash<QString, QIcon>;
        qAddPostRoutine([] { icons->clear(); });
        return made;
    }();
    const QString key =
        QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(size).arg(colour.name(QColor::HexArgb));
    auto found = icons->constFind(key);
    if (found == icons->constEnd())
        found = icons->insert(key, LineIcons::stroked(size, colour, draw));
    return *found;
}

// A calendar page with its two rings, which the date icons draw their marks on.
void calendarFrame(QPainter& p) {
    p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
    p.drawLine(QPointF(4, 10), QPointF(20, 10));
    p.drawLine(QPointF(8.5, 3.5), QPointF(8.5, 7));
    p.drawLine(QPointF(15.5, 3.5), QPointF(15.5, 7));
}

}  // namespace

QIcon ReportIcons::download(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        p.drawLine(QPointF(12, 4), QPointF(12, 15));
        p.drawPolyline(QPolygonF({QPointF(7.5, 10.5), QPointF(12, 15), QPointF(16.5, 10.5)}));
        p.drawPolyline(QPolygonF({QPointF(5, 15), QPointF(5, 19), QPointF(19, 19), QPointF(19, 15)}));
    });
}

QIcon ReportIcons::dateRange(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        calendarFrame(p);
        p.drawLine(QPointF(8, 14.5), QPointF(16, 14.5));
    });
}

QIcon ReportIcons::calendar(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        calendarFrame(p);
        p.drawPoint(QPointF(8.5, 14.5));
        p.drawPoint(QPointF(12, 14.5));
        p.drawPoint(QPointF(15.5, 14.5));
    });
}

QIcon ReportIcons::bin(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        p.drawLine(QPointF(4.5, 6.5), QPointF(19.5, 6.5));
        p.drawPolyline(QPolygonF({QPointF(9, 6.5), QPointF(9.5, 4), QPointF(14.5, 4), QPointF(15, 6.5)}));
        p.drawPolyline(
            QPolygonF({QPointF(6.5, 6.5), QPointF(7.5, 20), QPointF(16.5, 20), QPointF(17.5, 6.5)}));
        p.drawLine(QPointF(10.5, 10), QPointF(10.5, 16.5));
        p.drawLine(QPointF(13.5, 10), QPointF(13.5, 16.5));
    });
}

QIcon ReportIcons::warning(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        QPainterPath sign;
        sign.moveTo(12, 3.5);
        sign.lineTo(21, 19.5);
        sign.lineTo(3, 19.5);
        sign.closeSubpath();
        p.drawPath(sign);
        p.drawLine(QPointF(12, 9.5), QPointF(12, 13.5));
        p.drawPoint(QPointF(12, 16.8));
    });
}

QIcon ReportIcons::hourglass(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        p.drawLine(QPointF(6, 3.5), QPointF(18, 3.5));
        p.drawLine(QPointF(6, 20.5), QPointF(18, 20.5));
        p.drawPolyline(QPolygonF(
            {QPointF(7.5, 3.5), QPointF(7.5, 7), QPointF(12, 12), QPointF(7.5, 17), QPointF(7.5, 20.5)}));
        p.drawPolyline(QPolygonF(
            {QPointF(16.5, 3.5), QPointF(16.5, 7), QPointF(12, 12), QPointF(16.5, 17), QPointF(16.5, 20.5)}));
    });
}

QIcon ReportIcons::wallet(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(3.5, 6.5, 17, 13), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(5, 6.5), QPointF(15.5, 3.5), QPointF(16.5, 6.5)}));
        p.drawRoundedRect(QRectF(14, 11, 6.5, 4), 1.5, 1.5);
    });
}

QIcon ReportIcons::payments(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(2.5, 6.5, 16, 10), 1.5, 1.5);
        p.drawEllipse(QPointF(10.5, 11.5), 2.2, 2.2);
        p.drawPolyline(QPolygonF({QPointF(5.5, 19.5), QPointF(21.5, 19.5), QPointF(21.5, 9.5)}));
    });
}

QIcon ReportIcons::bag(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        p.drawPolygon(QPolygonF({QPointF(5, 8), QPointF(19, 8), QPointF(20, 20.5), QPointF(4, 20.5)}));
        p.drawArc(QRectF(8.5, 3.5, 7, 8), 0, 180 * 16);
    });
}

QIcon ReportIcons::trendingUp(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        p.drawPolyline(QPolygonF({QPointF(3, 17.5), QPointF(9.5, 11), QPointF(13.5, 15), QPointF(21, 7.5)}));
        p.drawPolyline(QPolygonF({QPointF(15.5, 7.5), QPointF(21, 7.5), QPointF(21, 13)}));
    });
}

QIcon ReportIcons::insights(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        p.drawLine(QPointF(5, 20), QPointF(5, 13));
        p.drawLine(QPointF(10, 20), QPointF(10, 8));
        p.drawLine(QPointF(15, 20), QPointF(15, 11));
        p.drawLine(QPointF(20, 20), QPointF(20, 4.5));
    });
}

QIcon ReportIcons::factory(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        p.drawPolygon(
            QPolygonF({QPointF(3.5, 20.5), QPointF(3.5, 10), QPointF(9, 13.5), QPointF(9, 10),
                       QPointF(14.5, 13.5), QPointF(14.5, 4), QPointF(20.5, 4), QPointF(20.5, 20.5)}));
        p.drawLine(QPointF(7, 17), QPointF(8.5, 17));
        p.drawLine(QPointF(12, 17), QPointF(13.5, 17));
    });
}

QIcon ReportIcons::receipt(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        p.drawPolygon(
            QPolygonF({QPointF(5.5, 3.5), QPointF(18.5, 3.5), QPointF(18.5, 20.5), QPointF(16, 19),
                       QPointF(13.5, 20.5), QPointF(10.5, 19), QPointF(8, 20.5), QPointF(5.5, 19)}));
        p.drawLine(QPointF(9, 8.5), QPointF(15, 8.5));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
        p.drawLine(QPointF(9, 15.5), QPointF(12.5, 15.5));
    });
}

QIcon ReportIcons::eventAvailable(int size, const QColor& colour) {
    return strokedOnce(__func__, size, colour, [](QPainter& p) {
        calendarFrame(p);
        p.drawPolyline(QPolygonF({QPointF(9, 14.5), QPointF(11, 16.5), QPointF(15, 12.5)}));
    });
}

}  // namespace mw
