#pragma once
// The few line icons of the sign-in, setup and start-up screens, drawn with the painter so
// they take any colour and size.
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <functional>

class QPainter;

namespace mw {

class LineIcons {
  public:
    enum Icon {
        Person,
        Lock,
        Eye,
        EyeOff,
        Bolt,
        Box,
        Chart,
        Translate,
        Basket,
        Restaurant,
        FastFood,
        Storefront,
        Error,
        Bin
    };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes'); none for
    // Translate, whose letters are text.
    static const char* const shapes[];

    static QPixmap pixmap(Icon icon, int size, const QColor& colour, qreal devicePixelRatio = 1.0);
    static QIcon icon(Icon icon, int size, const QColor& colour);

    // Shared by every icon set: a transparent pixmap of size x size at the given pixel ratio,
    // with the painter scaled to a 24 x 24 drawing grid; and an icon of the 1x and 2x pixmaps.
    static QPixmap render(int size, qreal devicePixelRatio, const std::function<void(QPainter&)>& draw);
    static QIcon iconOf(const std::function<QPixmap(qreal devicePixelRatio)>& pixmapAt);
    // An icon drawn on that grid with a round-capped 2-unit pen of the colour and no fill.
    static QIcon stroked(int size, const QColor& colour, const std::function<void(QPainter&)>& draw);
    // Sets the painter up as stroked does.
    static void strokeWith(QPainter& p, const QColor& colour);
    // The waste bin of every "remove" and "delete" button.
    static QIcon bin(int size, const QColor& colour) { return icon(Bin, size, colour); }
};

}  // namespace mw
