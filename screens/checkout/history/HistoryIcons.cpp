#include "screens/checkout/history/HistoryIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace mw {

QIcon HistoryIcons::receipt(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        // A paper strip with a torn foot and three printed lines.
        QPainterPath paper;
        paper.moveTo(5, 3);
        paper.lineTo(19, 3);
        paper.lineTo(19, 21);
        paper.lineTo(16.7, 19.5);
        paper.lineTo(14.3, 21);
        paper.lineTo(12, 19.5);
        paper.lineTo(9.7, 21);
        paper.lineTo(7.3, 19.5);
        paper.lineTo(5, 21);
        paper.closeSubpath();
        p.drawPath(paper);
        p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
        p.drawLine(QPointF(8.5, 11.5), QPointF(15.5, 11.5));
        p.drawLine(QPointF(8.5, 15), QPointF(12.5, 15));
    });
}

QIcon HistoryIcons::undo(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        QPainterPath arc;
        arc.moveTo(5, 10);
        arc.lineTo(14.5, 10);
        arc.cubicTo(QPointF(21.5, 10), QPointF(21.5, 20), QPointF(14.5, 20));
        arc.lineTo(9, 20);
        p.drawPath(arc);
        p.drawLine(QPointF(5, 10), QPointF(9, 6));
        p.drawLine(QPointF(5, 10), QPointF(9, 14));
    });
}

}  // namespace mw
