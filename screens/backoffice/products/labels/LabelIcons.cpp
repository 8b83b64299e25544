#include "screens/backoffice/products/labels/LabelIcons.h"

#include "app/theme/LineIcons.h"

#include <QPainter>

namespace mw {

QIcon LabelIcons::printer(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawPolyline(QPolygonF({{7, 9}, {7, 3.5}, {17, 3.5}, {17, 9}}));
        p.drawRoundedRect(QRectF(3.5, 9, 17, 8), 1.5, 1.5);
        p.drawRect(QRectF(7, 14, 10, 6.5));
    });
}

QIcon LabelIcons::minusCircle(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
    });
}

QIcon LabelIcons::plusCircle(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
    });
}

}  // namespace mw
