#include "screens/checkout/customers/CustomerIcons.h"

#include "app/theme/LineIcons.h"
#include "app/theme/ViewIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace mw {

QIcon CustomerIcons::wallet(int size, const QColor& colour) {
    return LineIcons::stroked(size, colour, [](QPainter& p) {
        p.drawRoundedRect(QRectF(3, 6, 18, 14), 2.5, 2.5);
        p.drawLine(QPointF(6, 6), QPointF(16, 3.5));
        p.drawRoundedRect(QRectF(14, 11, 7, 4), 1.5, 1.5);
    });
}

QIcon CustomerIcons::pencil(int size, const QColor& colour) { return ViewIcons::pencil(size, colour); }

}  // namespace mw
