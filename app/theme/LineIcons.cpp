/*
 * Turns an icon number into a pixmap or a two-resolution icon. Most icons go from the shape table
 * to IconShapes; Translate alone is painted here, through render() and strokeWith(). iconOf() asks
 * its callback for each resolution, so the larger picture is drawn afresh and not scaled up.
 */
#include "app/theme/LineIcons.h"

#include <QPainter>

#include <cmath>
#include <iterator>

namespace mw {

// Indexed directly by Icon, so a new entry must take the same position in both lists.
const char* const LineIcons::shapes[] = {
    // Person
    "C 12 8 4 4  A 4 14 16 14 0 180",
    // Lock
    "R 5 11 14 10 2 2  A 8 4 8 10 0 180  L 8 9 8 11  L 16 9 16 11",
    // Eye
    "m 2 12  q 12 2 22 12  q 12 22 2 12  S  C 12 12 3 3",
    // EyeOff
    "m 2 12  q 12 2 22 12  q 12 22 2 12  S  C 12 12 3 3  L 4 4 20 20",
    // Bolt
    "G 13 2 5 13 11 13 10 22 19 10 13 10",
    // Box
    "G 12 3 20 7 20 17 12 21 4 17 4 7  P 4 7 12 11 20 7  L 12 11 12 21",
    // Chart
    "L 4 20 20 20  L 7 17 7 12  L 12 17 12 6  L 17 17 17 10",
    // Translate: drawn below
    nullptr,
    // Basket
    "G 3 10 21 10 18 20 6 20  L 8 10 11 4  L 16 10 13 4  L 9 13 9 17  L 15 13 15 17",
    // Restaurant
    "L 7 3 7 21  L 4 3 4 8  L 10 3 10 8  A 4 4 6 7 180 180  L 17 13 17 21  H 14 3 6 12 90 180  "
    "L 17 3 17 13",
    // FastFood
    "A 3 5 18 12 0 180  L 3 11 21 11  L 3 14 21 14  R 3 16 18 4 2 2",
    // Storefront
    "P 3 9 5 4 19 4 21 9  L 3 9 21 9  B 5 9 14 11  B 10 14 4 6",
    // Error
    "C 12 12 9.5 9.5  L 12 7 12 13  N  F  C 12 16.5 1.3 1.3",
    // Bin
    "L 4 6.5 20 6.5  L 9.5 6.5 10 3.5  L 10 3.5 14 3.5  L 14 3.5 14.5 6.5  "
    "m 6 6.5  l 7.2 20.5  l 16.8 20.5  l 18 6.5  S  L 10 10 10.3 17  L 14 10 13.7 17",
};
// Catches a missing or extra entry, but not two in the wrong order; Bin must stay the last
// enumerator.
static_assert(std::size(LineIcons::shapes) == LineIcons::Bin + 1);

namespace {

// The language mark: a Latin and a Devanagari letter, each in its own box.
void drawTranslate(QPainter& p) {
    QFont f = p.font();
    // Pixels here are grid units, so the letters scale with the icon.
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawRoundedRect(QRectF(2, 3, 12, 12), 2, 2);
    p.drawText(QRectF(2, 3, 12, 12), Qt::AlignCenter, QStringLiteral("A"));
    // The boxes overlap between (10, 9) and (14, 15); with no brush set, both outlines stay
    // visible there.
    p.drawRoundedRect(QRectF(10, 9, 12, 12), 2, 2);
    p.drawText(QRectF(10, 9, 12, 12), Qt::AlignCenter, QString(QChar(0x0905)));
}

}  // namespace

QPixmap LineIcons::render(int size, qreal devicePixelRatio, const std::function<void(QPainter&)>& draw) {
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded up so a fractional size is not cut off: size 20 at ratio 1.5 gives 30 pixels, and
    // one grid unit covers 1.25 of them.
    QPixmap pm(static_cast<int>(std::ceil(size * dpr)), static_cast<int>(std::ceil(size * dpr)));
    // Set before the painter opens, so it works in logical units and the scale below needs only
    // the size.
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

void LineIcons::strokeWith(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

QIcon LineIcons::stroked(int size, const QColor& colour, const std::function<void(QPainter&)>& draw) {
    return iconOf([=](qreal dpr) {
        return render(size, dpr, [&](QPainter& p) {
            // Set before draw runs, so the callback may still change the pen or brush.
            strokeWith(p, colour);
            draw(p);
        });
    });
}

QPixmap LineIcons::pixmap(Icon icon, int size, const QColor& colour, qreal devicePixelRatio) {
    // Translate's table entry is null and must not reach IconShapes.
    if (icon != Translate)
        return IconShapes::pixmap(shapes[icon], size, colour, devicePixelRatio);
    return render(size, devicePixelRatio, [&](QPainter& p) {
        strokeWith(p, colour);
        drawTranslate(p);
    });
}

QIcon LineIcons::icon(Icon icon, int size, const QColor& colour) {
    return iconOf([&](qreal dpr) { return pixmap(icon, size, colour, dpr); });
}

}  // namespace mw
