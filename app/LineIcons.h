#pragma once
// The few line icons of the sign-in, setup and start-up screens, drawn with the painter so
// they take any colour and size.
#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace mw {

class LineIcons {
public:
    enum Icon { Person, Lock, Eye, EyeOff, Bolt, Box, Chart, Translate, Basket, Restaurant, FastFood, Storefront, Error };

    static QPixmap pixmap(Icon icon, int size, const QColor& colour, qreal devicePixelRatio = 1.0);
    static QIcon icon(Icon icon, int size, const QColor& colour);
};

}  // namespace mw
